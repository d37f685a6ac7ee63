/*
 * Turns the remote reward lists into tier records and carries the pass from banked points to
 * claimed rewards. Progress lives in BattlePassPrefManager, so the static methods work without a
 * controller, while the records for the panel belong to the instance. Banked points are converted
 * by TurnPointsIntoTiers, SkipOneTier bypasses them, and CompleteIfLastTier is the separate step
 * that announces a finished pass. Initialize has to run before a claim, because until then
 * TierCount() is 0 and ClaimReward refuses.
 */
#include "game/meta/BattlePassPanelController.h"

#include "game/core/BattlePassValues.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteStore.h"
#include "game/framework/ZorvikLogger.h"
#include "game/meta/BattlePassPanel.h"
#include "game/meta/BattlePassPopups.h"
#include "game/meta/BattlePassPrefManager.h"
#include "game/runner/level/BattlePassCurrency.h"
#include "game/services/AnalyticsManager.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace StudioZorvik::BattlePass {

namespace {

// Keeps empty parts, so positions stay equal to tier indexes: "a,,b" gives three parts and an
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

template <class Event, class... Args> void Raise(Event& event, Args&&... args) {
    if (event.Count() > 0) event.Invoke(std::forward<Args>(args)...);
}

int Level() {
    return PrefManager::GetLevel();
}

// Zero or a negative count means the caller has none, so the remote list is counted.
int Tiers(int tierCount) {
    return tierCount > 0 ? tierCount : BattlePassPanelController::RemoteTierCount();
}

// The static local gives += and -= the same handler object. It captures no controller, so it stays
// valid after one is destroyed. Raising the event again on level start hides the tokens of later
// levels too.
const ZorvikHandler<>& LevelInitializedHandler() {
    static const ZorvikHandler<> handler(
        [] {
            if (BattlePassPrefManager::GetAllTiersUnlocked())
                Raise(BattlePassPanelController::OnAllTiersUnlocked);
        },
        "BattlePassHideTokens");
    return handler;
}

} // namespace

void BattlePassPanelController::SendPassEvent(const std::string& name, AnalyticsParameters parameters) {
    AnalyticsParameters withTheme{{"event_theme", BattlePassValues::EventTheme}};
    for (const auto& [key, value] : parameters)
        withTheme.Set(key, value);
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->SendBattlePassEvent(Level(), name, withTheme);
}

int BattlePassPanelController::RemoteTierCount() {
    return static_cast<int>(Split(BattlePassValues::BattlePassFreeFunnelRewards(), ',').size());
}

// For "Player38_1" the name is "Player38" and the count 1; the icon and description are looked up
// by the whole token, count included.
BattlePassRewardData BattlePassPanelController::MakeReward(const std::string& token,
                                                           const BattlePassRewardList& rewardList) {
    BattlePassRewardData reward;
    reward.RewardId = token;
    // The count follows the last "_", as the reward grants read it, so an item id holding "_" keeps its name.
    const std::size_t sep = token.rfind('_');
    reward.Name = token.substr(0, sep);
    const std::string countText = sep == std::string::npos ? std::string() : token.substr(sep + 1);
    if (const std::optional<int> count = RemoteStore::ParseInt(countText)) {
        reward.Count = *count;
    } else {
        ZorvikLogger::ErrorLog(
            "ERROR! Wrong Reward Amount Type, Please check remote config value. \n Exception : "
            "\"" +
                countText + "\" in \"" + token + "\" is not a whole number",
            LogEnvironment::Development);
        reward.Count = 1;
    }
    reward.RewardImage = rewardList.GetRewardSprite(token);
    reward.Description = rewardList.GetRewardDescription(token);
    return reward;
}

// The free list sets the number of tiers: with 3 free and 5 premium tokens the last 2 premium ones
// are ignored. The index is also the key of the stored claims, so reordering the remote lists
// moves claims to other rewards.
std::vector<BattlePassTierData>
BattlePassPanelController::BuildTiers(const std::string& freeList, const std::string& premiumList,
                                      const BattlePassRewardList& rewardList) {
    const std::vector<std::string> free = Split(freeList, ',');
    const std::vector<std::string> premium = Split(premiumList, ',');
    if (premium.size() < free.size())
        ZorvikLogger::ErrorLog("BattlePass: the premium list holds " + std::to_string(premium.size()) +
                                   " rewards for " + std::to_string(free.size()) +
                                   " tiers; the tiers without one have no premium reward",
                               LogEnvironment::Production);
    std::vector<BattlePassTierData> tiers(free.size());
    for (std::size_t i = 0; i < free.size(); ++i) {
        BattlePassTierData& tier = tiers[i];
        tier.TierIndex = static_cast<int>(i);
        tier.FreeRewardData = MakeReward(free[i], rewardList);
        tier.FreeRewardData.IsCollected =
            BattlePassPrefManager::GetTierRewardClaimStatus(tier.TierIndex, false);
        if (i < premium.size()) {
            tier.PremiumRewardData = MakeReward(premium[i], rewardList);
        } else {
            tier.PremiumRewardData.RewardId.clear();
            tier.PremiumRewardData.Name.clear();
        }
        tier.PremiumRewardData.IsCollected =
            BattlePassPrefManager::GetTierRewardClaimStatus(tier.TierIndex, true);
    }
    return tiers;
}

void BattlePassPanelController::Initialize(UIManager* uiManager, int) {
    instance_ = this;
    // The pass's panel is always the first.
    ZorvikPanelController::Initialize(uiManager, 0);
    _battlePassPanel = dynamic_cast<BattlePassPanel*>(_activePanel);
    // Loaded before the tiers, since BuildTiers takes the icons and descriptions from it.
    _rewardList = BattlePassRewardList::Load(_passRewardList);
    _tierDatas = BuildTiers(BattlePassValues::BattlePassFreeFunnelRewards(),
                            BattlePassValues::BattlePassPremiumFunnelRewards(), _rewardList);
    if (_battlePassPanel != nullptr) _battlePassPanel->SetData(&_tierDatas);
    if (_skipTierPopupPanel != nullptr) _skipTierPopupPanel->Initialize(this);
    if (_infoPanel != nullptr) _infoPanel->Initialize();
    if (!_subscribed) {
        _subscribed = true;
        // Removing first leaves a single registration even if an earlier controller was destroyed
        // without OnDestroy, because the destructor does not remove this handler.
        GameManager::OnLevelInitialized -= LevelInitializedHandler();
        GameManager::OnLevelInitialized += LevelInitializedHandler();
        OnAllTiersUnlocked += ZORVIK_METHOD(this, &BattlePassPanelController::HideTokensWhenComplete);
    }
}

void BattlePassPanelController::OnDestroy() {
    if (_subscribed) {
        GameManager::OnLevelInitialized -= LevelInitializedHandler();
        OnAllTiersUnlocked -= ZORVIK_METHOD(this, &BattlePassPanelController::HideTokensWhenComplete);
    }
    _subscribed = false;
    // A newer controller may already have taken the slot, and the old one must not clear it.
    if (instance_ == this) instance_ = nullptr;
}

// Covers a controller destroyed without OnDestroy: the static event would otherwise keep a handler
// bound to a dead object.
BattlePassPanelController::~BattlePassPanelController() {
    if (_subscribed)
        OnAllTiersUnlocked -= ZORVIK_METHOD(this, &BattlePassPanelController::HideTokensWhenComplete);
    if (instance_ == this) instance_ = nullptr;
}

void BattlePassPanelController::HideTokensWhenComplete() {
    for (BattlePassCurrency* token : engine::Object::FindObjectsOfType<BattlePassCurrency>())
        token->Hide();
}

// The sum is stored before the event, so a handler that reads the store sees the new balance. No
// tier is unlocked here.
void BattlePassPanelController::AddBattlePassPoint(int battlePassPoint) {
    BattlePassPrefManager::SetBattlePassPointCount(BattlePassPrefManager::GetBattlePassPointCount() +
                                                   battlePassPoint);
    Raise(OnAddBattlePassPoint, battlePassPoint);
    SendPassEvent("currency_claimed", AnalyticsParameters{{"currency_amount", battlePassPoint}});
}

// Does not announce completion; that is left to CompleteIfLastTier. Example with K = 100, N = 10,
// L = 7 and P = 350: the points pay for 3 tiers, 9 - 7 = 2 fit, so L becomes 9, P becomes 50 and 2
// is returned.
int BattlePassPanelController::TurnPointsIntoTiers(int tierCount) {
    const int n = Tiers(tierCount);
    const int k = BattlePassValues::BattlePassTierUnlockCurrencyCount();
    const int points = std::max(0, BattlePassPrefManager::GetBattlePassPointCount());
    const int last = BattlePassPrefManager::GetLastUnlockedTier();
    // L can exceed N - 1 when the remote list has become shorter. The inner max then keeps the
    // upper bound at 0, since std::clamp is undefined when the bounds are in the wrong order.
    const int gained = std::clamp(points / k, 0, std::max(0, n - 1 - last));
    if (gained > 0) BattlePassPrefManager::SetLastUnlockedTier(last + gained);
    // Whole tiers beyond the last one have nowhere to go; the remainder stays towards the next tier.
    BattlePassPrefManager::SetBattlePassPointCount(points % k);
    return gained;
}

// Tier indexes start at 0, so with N = 10 the step from 8 to 9 is the last; at 9 nothing is
// stored.
void BattlePassPanelController::SkipOneTier(int tierCount) {
    const int n = Tiers(tierCount);
    const int last = BattlePassPrefManager::GetLastUnlockedTier();
    if (last + 1 < n) BattlePassPrefManager::SetLastUnlockedTier(last + 1);
}

bool BattlePassPanelController::CompleteIfLastTier(int tierCount) {
    const int n = Tiers(tierCount);
    if (BattlePassPrefManager::GetNextTier() < n || BattlePassPrefManager::GetAllTiersUnlocked())
        return false;
    // Stored before the events go out, so a nested call from a handler returns false and the
    // announcement is not repeated.
    BattlePassPrefManager::SetAllTiersUnlocked(true);
    SendPassEvent("all_tiers_unlocked",
                  AnalyticsParameters{
                      {"tier_type", BattlePassPrefManager::GetPremiumActive() ? "free, premium" : "free"}});
    Raise(OnAllTiersUnlocked);
    return true;
}

// Relies on the claim being stored already: otherwise the tier being claimed could still be
// counted as unclaimed below, and "all_tiers_claimed" would be missed.
void BattlePassPanelController::GiveReward(const engine::Transform* buttonRect,
                                           BattlePassRewardData& rewardData, int tierIndex, bool isPremium) {
    const int last = BattlePassPrefManager::GetLastUnlockedTier();
    // The tier difference is 1 for the newest tier and grows for older ones: with L = 5, claiming
    // tier 3 gives 3.
    SendPassEvent("reward_claimed", AnalyticsParameters{{"reward", rewardData.RewardId},
                                                        {"tier_order", tierIndex},
                                                        {"tier_difference", last - tierIndex + 1}});
    if (BattlePassPrefManager::GetUnclaimedPrizeCount(isPremium) == 0 && last + 1 >= TierCount())
        SendPassEvent("all_tiers_claimed",
                      AnalyticsParameters{{"tier_type", isPremium ? "premium" : "free"}});
    rewardData.IsCollected = true;
    // The callback captures this, so it may be called only while the controller exists.
    std::function<void()> hide = [this] { HidePanel(); };
    Raise(OnGiveTierReward, buttonRect, rewardData.RewardId, hide);
}

// The checks come before the first write, so a refused claim changes nothing, and a repeated tap
// fails on the stored status.
bool BattlePassPanelController::ClaimReward(const engine::Transform* buttonRect, int tierIndex,
                                            bool isPremium) {
    if (tierIndex < 0 || tierIndex >= TierCount() || tierIndex > BattlePassPrefManager::GetLastUnlockedTier())
        return false;
    if (isPremium && !BattlePassPrefManager::GetPremiumActive()) return false;
    if (BattlePassPrefManager::GetTierRewardClaimStatus(tierIndex, isPremium)) return false;
    BattlePassTierData& tier = _tierDatas[static_cast<std::size_t>(tierIndex)];
    // A reference, so the IsCollected set in GiveReward lands in the record the panel was given.
    BattlePassRewardData& reward = isPremium ? tier.PremiumRewardData : tier.FreeRewardData;
    BattlePassPrefManager::SetTierRewardClaimStatus(tierIndex, isPremium);
    GiveReward(buttonRect, reward, tierIndex, isPremium);
    return true;
}

void BattlePassPanelController::OpenInfoPopupPanel(const std::string& cameFrom) {
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendPanelShown(
            Level(), "battle_pass_info_panel",
            AnalyticsParameters{{"event_theme", BattlePassValues::EventTheme}, {"came_from", cameFrom}});
    if (_infoPanel != nullptr) _infoPanel->ShowPopup();
}

void BattlePassPanelController::OpenSkipTierPopupPanel(const std::string& eventName,
                                                       const engine::Transform* buttonRect,
                                                       std::function<void()> onFinished) {
    // Without a popup the callback is dropped and does not run.
    if (_skipTierPopupPanel != nullptr)
        _skipTierPopupPanel->ShowPopup(eventName, buttonRect, std::move(onFinished));
}

} // namespace StudioZorvik::BattlePass
