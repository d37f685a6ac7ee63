/*
 * Keeps the pass's progress in PlayerPrefs and caches nothing here, so the getters go back to the
 * store on each call. Claims are stored per track as comma-separated tier indexes. The unclaimed
 * counts treat banked points as if they were already turned into tiers, so they can include
 * rewards that are within reach but not unlocked yet. The number setters store what they are
 * given; limits are the callers' job.
 */
#include "game/meta/BattlePassPrefManager.h"

#include "game/core/BattlePassValues.h"

#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"

#include <algorithm>
#include <charconv>

namespace StudioZorvik::BattlePass {

using engine::PlayerPrefs;

namespace {

const char* StatusKey(bool isPremium) {
    return isPremium ? BattlePassPrefManager::PremiumRewardsStatusKey
                     : BattlePassPrefManager::FreeRewardsStatusKey;
}

// Commas plus one matches the controller's Split: "a,b,c" gives 3, and an empty list gives 1.
int TierCount() {
    const std::string list = BattlePassValues::BattlePassFreeFunnelRewards();
    return static_cast<int>(std::count(list.begin(), list.end(), ',')) + 1;
}

/// The highest tier the banked points reach, within the pass.
int ReachedTier(int points) {
    // With L = 3, K = 100 and 250 points the result is 3 + 2 = 5, or 4 in a pass of 5 tiers. The
    // sum is made in long long so that it cannot overflow when the stored L is near the int limit.
    const int k = BattlePassValues::BattlePassTierUnlockCurrencyCount();
    const long long reached =
        static_cast<long long>(BattlePassPrefManager::GetLastUnlockedTier()) + std::max(0, points) / k;
    return static_cast<int>(std::min<long long>(reached, TierCount() - 1));
}

int CountUnclaimed(bool isPremium, int lastTier) {
    // Tiers are looked up in this list, so stored entries above lastTier do not change the count.
    const std::vector<int> claimed = BattlePassPrefManager::ClaimedTiers(isPremium);
    int count = 0;
    for (int t = 1; t <= lastTier; ++t)
        if (std::find(claimed.begin(), claimed.end(), t) == claimed.end()) ++count;
    return count;
}

} // namespace

int BattlePassPrefManager::GetBattlePassPointCount() {
    return PlayerPrefs::GetInt(PointCountKey, 0, 0, engine::PreferenceStore::kIntLimit);
}
void BattlePassPrefManager::SetBattlePassPointCount(int value) {
    PlayerPrefs::SetInt(PointCountKey, value);
}
int BattlePassPrefManager::GetLastUnlockedTier() {
    return std::max(0, PlayerPrefs::GetInt(LastUnlockedTierKey, 0, 0, engine::PreferenceStore::kIntLimit));
}
void BattlePassPrefManager::SetLastUnlockedTier(int value) {
    PlayerPrefs::SetInt(LastUnlockedTierKey, value);
}
int BattlePassPrefManager::GetNextTier() {
    return GetLastUnlockedTier() + 1;
}
bool BattlePassPrefManager::GetPremiumActive() {
    // A stored value other than 1 reads as inactive.
    return PlayerPrefs::GetInt(PremiumActiveKey, 0, -engine::PreferenceStore::kIntLimit,
                               engine::PreferenceStore::kIntLimit) == 1;
}
void BattlePassPrefManager::SetPremiumActive(bool value) {
    PlayerPrefs::SetInt(PremiumActiveKey, value ? 1 : 0);
}
int BattlePassPrefManager::GetPremiumUnlockRwCount() {
    return PlayerPrefs::GetInt(PremiumUnlockRwCountKey, 0, 0, engine::PreferenceStore::kIntLimit);
}
void BattlePassPrefManager::SetPremiumUnlockRwCount(int value) {
    PlayerPrefs::SetInt(PremiumUnlockRwCountKey, value);
}
bool BattlePassPrefManager::GetAllTiersUnlocked() {
    return PlayerPrefs::GetInt(AllTiersUnlockedKey, 0, -engine::PreferenceStore::kIntLimit,
                               engine::PreferenceStore::kIntLimit) == 1;
}
void BattlePassPrefManager::SetAllTiersUnlocked(bool value) {
    PlayerPrefs::SetInt(AllTiersUnlockedKey, value ? 1 : 0);
}

std::vector<int> BattlePassPrefManager::ClaimedTiers(bool isPremium) {
    const std::string text = PlayerPrefs::GetString(StatusKey(isPremium), "");
    std::vector<int> tiers;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        int value = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, value);
        // Takes a part when the whole of it is an int: "1,,3x,4" yields 1 and 4. Empty parts and
        // numbers too large for an int are skipped without a log.
        if (ec == std::errc() && ptr == last && first != last) tiers.push_back(value);
        start = end + 1;
    }
    return tiers;
}

bool BattlePassPrefManager::GetTierRewardClaimStatus(int tierIndex, bool isPremium) {
    const std::vector<int> tiers = ClaimedTiers(isPremium);
    return std::find(tiers.begin(), tiers.end(), tierIndex) != tiers.end();
}

void BattlePassPrefManager::SetTierRewardClaimStatus(int tierIndex, bool isPremium) {
    // Refusing a tier that is already stored avoids duplicates. New claims go to the end, so "0,2"
    // plus tier 5 becomes "0,2,5".
    if (tierIndex < 0 || GetTierRewardClaimStatus(tierIndex, isPremium)) return;
    const std::string text = PlayerPrefs::GetString(StatusKey(isPremium), "");
    PlayerPrefs::SetString(StatusKey(isPremium),
                           text.empty() ? std::to_string(tierIndex) : text + "," + std::to_string(tierIndex));
}

int BattlePassPrefManager::GetUnclaimedPrizeCount(bool isPremiumFunnel) {
    return CountUnclaimed(isPremiumFunnel, ReachedTier(GetBattlePassPointCount()));
}

int BattlePassPrefManager::GetUnclaimedPrizeCount() {
    return GetUnclaimedPrizeCountWithPoints(GetBattlePassPointCount());
}

// The argument is the full balance to assume, not an amount added to the stored one. With 2 free
// and 3 premium rewards open the result is 5 while premium is active and 2 otherwise.
int BattlePassPrefManager::GetUnclaimedPrizeCountWithPoints(int points) {
    const int last = ReachedTier(points);
    return CountUnclaimed(false, last) + (GetPremiumActive() ? CountUnclaimed(true, last) : 0);
}

} // namespace StudioZorvik::BattlePass
