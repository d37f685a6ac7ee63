#pragma once
// The season pass's controller: builds the tiers from the two remote reward lists once per start, banks
// the points of a run, turns points into tiers, claims rewards (RewardManager grants them through
// OnGiveTierReward) and opens the info page and the skip popup. Letters: N tiers, L the last unlocked
// tier, P the banked points, K the points per tier.

#include "game/framework/ZorvikAction.h"
#include "game/meta/BattlePassData.h"
#include "game/services/AnalyticsParameters.h"
#include "game/ui/ZorvikPanelController.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace StudioZorvik::BattlePass {

class BattlePassPanel;
class BattlePassSkipTierPopupPanel;
class BattlePassInfoPanel;

class BattlePassPanelController : public ZorvikPanelController {
public:
    /// The claim button's rectangle (where reward flights start), the tier's reward token
    /// ("diamond_500", "Player38_1", ...) and a callback that closes the pass panel (may be empty).
    static inline ZorvikAction<const engine::Transform*, std::string, std::function<void()>> OnGiveTierReward;
    /// The last tier was unlocked (the pass tokens on the track hide themselves).
    static inline ZorvikAction<> OnAllTiersUnlocked;
    /// Points were banked.
    static inline ZorvikAction<int> OnAddBattlePassPoint;

    ZorvikAction<> OnPremiumActivated;
    ZorvikAction<> OnSkipTier;
    ZorvikAction<> OnScrollerScrolled;

    BattlePassSkipTierPopupPanel* _skipTierPopupPanel = nullptr;
    BattlePassInfoPanel* _infoPanel = nullptr;
    /// The reward list asset (icons and descriptions by token).
    std::string _passRewardList = "Data/BattlePassRewards.json";

    static BattlePassPanelController* Instance() { return instance_; }

    void Initialize(UIManager* uiManager, int activeIndex) override;
    void OnDestroy() override;
    ~BattlePassPanelController() override;

    int TierCount() const { return static_cast<int>(_tierDatas.size()); }
    std::vector<BattlePassTierData>& TierDatas() { return _tierDatas; }
    BattlePassPanel* Panel() const { return _battlePassPanel; }

    /// The tiers of the two lists (N = the free list's tokens); the claim statuses come from the store.
    static std::vector<BattlePassTierData> BuildTiers(const std::string& freeList,
                                                      const std::string& premiumList,
                                                      const BattlePassRewardList& rewardList);
    /// Splits a token into its record (name before the last "_", the count after it; a count that does
    /// not parse is logged and becomes 1).
    static BattlePassRewardData MakeReward(const std::string& token, const BattlePassRewardList& rewardList);

    /// Banks n points: P + n is stored, OnAddBattlePassPoint and "currency_claimed" follow.
    static void AddBattlePassPoint(int battlePassPoint);
    /// Every whole tier's worth of banked points becomes tiers (L stops at the last tier); the remainder
    /// stays as P. Returns the tiers gained. With `tierCount` 0 the remote free list's length is used.
    static int TurnPointsIntoTiers(int tierCount = 0);
    /// Raises L by one (never past the last tier); P stays.
    static void SkipOneTier(int tierCount = 0);
    /// Once L + 1 reaches N: the stored flag, "all_tiers_unlocked" and OnAllTiersUnlocked (once).
    static bool CompleteIfLastTier(int tierCount = 0);
    /// The number of tiers the remote free list holds.
    static int RemoteTierCount();

    /// Claims one reward; the caller has stored the claim status first.
    void GiveReward(const engine::Transform* buttonRect, BattlePassRewardData& rewardData, int tierIndex,
                    bool isPremium);
    /// Stores the claim and grants it, as a row's claim button does; false when it is not claimable.
    bool ClaimReward(const engine::Transform* buttonRect, int tierIndex, bool isPremium);
    void OpenInfoPopupPanel(const std::string& cameFrom);
    void OpenSkipTierPopupPanel(const std::string& eventName, const engine::Transform* buttonRect,
                                std::function<void()> onFinished);

    /// Sends a pass event ("battle_pass_" + name) with "event_theme" and the parameters.
    static void SendPassEvent(const std::string& name, AnalyticsParameters parameters = {});

private:
    void HideTokensWhenComplete();

    static inline BattlePassPanelController* instance_ = nullptr;
    BattlePassPanel* _battlePassPanel = nullptr;
    std::vector<BattlePassTierData> _tierDatas;
    BattlePassRewardList _rewardList;
    bool _subscribed = false;
};

} // namespace StudioZorvik::BattlePass
