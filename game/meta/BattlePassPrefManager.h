#pragma once
// The season pass's stored state: the banked points P, the last unlocked tier L (tier 0 is unlocked
// from the first start), the premium track and its ad count, the all-unlocked flag and, per track, the
// claimed tiers as decimal numbers joined by "," in claim order.

#include <string>
#include <vector>

namespace StudioZorvik::BattlePass {

class BattlePassPrefManager {
public:
    BattlePassPrefManager() = delete;

    static int GetBattlePassPointCount();
    static void SetBattlePassPointCount(int value);
    static int GetLastUnlockedTier();
    static void SetLastUnlockedTier(int value);
    /// L + 1.
    static int GetNextTier();
    static bool GetPremiumActive();
    static void SetPremiumActive(bool value);
    static int GetPremiumUnlockRwCount();
    static void SetPremiumUnlockRwCount(int value);
    static bool GetAllTiersUnlocked();
    static void SetAllTiersUnlocked(bool value);

    /// Whether the tier is in the track's claimed list (whole numbers: "12" holds neither 1 nor 2).
    static bool GetTierRewardClaimStatus(int tierIndex, bool isPremium);
    /// Adds the tier to the track's claimed list; a tier already listed changes nothing.
    static void SetTierRewardClaimStatus(int tierIndex, bool isPremium);
    /// The track's claimed tiers in claim order (unreadable pieces are skipped).
    static std::vector<int> ClaimedTiers(bool isPremium);

    /// Unclaimed rewards of the track over tiers 1 .. L + P / K (tier 0 is not counted).
    static int GetUnclaimedPrizeCount(bool isPremiumFunnel);
    /// Unclaimed free rewards, plus the premium ones while premium is on, over the same tiers.
    static int GetUnclaimedPrizeCount();
    /// The same count with `points` in place of P.
    static int GetUnclaimedPrizeCountWithPoints(int points);

    static constexpr const char* PointCountKey = "BattlePassPointCountKey";
    static constexpr const char* LastUnlockedTierKey = "BattlePassLastUnlockedTierKey";
    static constexpr const char* PremiumActiveKey = "BattlePassIsPremiumActiveKey";
    static constexpr const char* PremiumUnlockRwCountKey = "BattlePassPremiumUnlockRwCountKey";
    static constexpr const char* AllTiersUnlockedKey = "BattlePassAllTiersUnlockedKey";
    static constexpr const char* FreeRewardsStatusKey = "BattlePassTierFreeRewardsStatusKey";
    static constexpr const char* PremiumRewardsStatusKey = "BattlePassTierPremiumRewardsStatusKey";
};

} // namespace StudioZorvik::BattlePass
