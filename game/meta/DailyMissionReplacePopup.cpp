/*
 * Confirms the swap of one mission and takes the payment for it. Initialize wires the buttons and
 * picks the diamond or the ad layout; Show stores the mission and price that the handlers use
 * later. A diamond tap pays and calls ReplaceMission directly, while an ad tap gets there through
 * the controller's static completed event. ReplaceMission then hands the mission to the
 * OnDailyMissionReplaced listeners and hides the popup.
 */
#include "game/meta/DailyMissionReplacePopup.h"

#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/DailyMissionsPrefManager.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace StudioZorvik::DailyMissions {

void DailyMissionReplacePopup::Initialize(int price) {
    SetDiamond(price);
    SetContent();
    SetButtonFuncs();
    // One handler however often the panel initialises: one ad replaces one mission.
    if (!_subscribed) {
        _subscribed = true;
        DailyMissionsPanelController::DailyMission_ReplaceRewardedCompleted +=
            ZORVIK_METHOD(this, &DailyMissionReplacePopup::ReplaceMission);
    }
}

// The event is static and outlives the popup, so the handler has to be taken off before the object
// is gone.
DailyMissionReplacePopup::~DailyMissionReplacePopup() {
    if (_subscribed)
        DailyMissionsPanelController::DailyMission_ReplaceRewardedCompleted -=
            ZORVIK_METHOD(this, &DailyMissionReplacePopup::ReplaceMission);
}

void DailyMissionReplacePopup::SetDiamond(int price) {
    replaceDiamondAmount = price;
    if (ReplaceWithDiamondText != nullptr) ReplaceWithDiamondText->SetText(std::to_string(price));
}

// The remote switch is read here, on Initialize, and not on each Show, so a changed switch appears
// only after the panel initialises again.
void DailyMissionReplacePopup::SetContent() {
    const bool diamonds = RemoteValues::DailyMissionReplaceDiamondActive();
    if (ReplaceWithDiamondContent != nullptr) ReplaceWithDiamondContent->SetActive(diamonds);
    if (ReplaceWithRewardedContent != nullptr) ReplaceWithRewardedContent->SetActive(!diamonds);
}

void DailyMissionReplacePopup::SetButtonFuncs() {
    auto bind = [](ZorvikButton* b, auto fn) {
        if (b == nullptr) return;
        // Cleared first, so a second Initialize does not leave a button with two handlers and a
        // tap that pays twice.
        b->OnClick().RemoveAllListeners();
        b->OnClick().AddListener(fn);
    };
    bind(ReplaceWithDiamondButton, [this] { ReplaceWithDiamondButtonOnClick(); });
    bind(ReplaceWithRewardedButton, [this] { OnReplaceWithRewardedButtonClicked(); });
    bind(NoButton, [this] { NoButtonOnClick(); });
}

void DailyMissionReplacePopup::Show(const DailyMission& m, int price) {
    // The price goes in before IsDiamondReplacable is asked below, since that compares the balance
    // with replaceDiamondAmount: with a price of 200, a balance of 200 enables the button and 199
    // does not.
    SetDiamond(price);
    mission = m;
    GetSceneObject()->SetActive(true);
    if (ReplaceRemainingText != nullptr)
        ReplaceRemainingText->SetText(std::to_string(DailyMissionsPrefManager::kMaxReplacesPerDay -
                                                     DailyMissionsPrefManager::ReplaceAmount()));
    if (ReplaceWithRewardedButton != nullptr) ReplaceWithRewardedButton->SetInteractable(true);
    if (ReplaceWithDiamondButton != nullptr) ReplaceWithDiamondButton->SetInteractable(IsDiamondReplacable());
}

void DailyMissionReplacePopup::Hide() {
    GetSceneObject()->SetActive(false);
}

bool DailyMissionReplacePopup::IsDiamondReplacable() const {
    return PrefManager::GetMoney() >= replaceDiamondAmount;
}

void DailyMissionReplacePopup::ReplaceMission() {
    OnDailyMissionReplaced.Invoke(mission);
    Hide();
}

// The daily limit is tested before the charge because the panel drops a replacement at the limit,
// when the diamonds would already be spent.
void DailyMissionReplacePopup::ReplaceWithDiamondButtonOnClick() {
    // The balance is checked again at the tap: it may have changed since the popup was shown.
    if (!IsDiamondReplacable() ||
        DailyMissionsPrefManager::ReplaceAmount() >= DailyMissionsPrefManager::kMaxReplacesPerDay)
        return;
    const int price = replaceDiamondAmount;
    PrefManager::ChangeMoney(-price, 0.3f, 0);
    ReplaceMission();
    // Sent after ReplaceMission, so once the panel has handled the swap ReplaceAmount counts it
    // and the day's first one is reported as mission_replace1.
    if (AnalyticsManager* a = AnalyticsManager::Instance()) {
        a->SendTransaction(PrefManager::GetLevel(), "diamond", -price, PrefManager::GetMoney(),
                           "mission_replace" + std::to_string(DailyMissionsPrefManager::ReplaceAmount()));
        a->SendButtonTapped(PrefManager::GetLevel(), "daily_missions_replace_diamond_button",
                            {{"mission_type", EnumNames::ToString(mission.DailyMissionType)}},
                            EventSource::Undefined);
    }
    // Off until the next Show, which sets it again from the balance.
    if (ReplaceWithDiamondButton != nullptr) ReplaceWithDiamondButton->SetInteractable(false);
}

void DailyMissionReplacePopup::OnReplaceWithRewardedButtonClicked() {
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendButtonTapped(PrefManager::GetLevel(), "daily_missions_replace_rewarded_button",
                            {{"mission_type", EnumNames::ToString(mission.DailyMissionType)}},
                            EventSource::Undefined);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr) return;
    const std::string name = ReplaceWithRewardedButton != nullptr ? ReplaceWithRewardedButton->EventName
                                                                  : "daily_missions_replace_rewarded";
    // The outcome is raised as static events. ReplaceMission listens to the completed one alone,
    // so a skipped or failed ad swaps nothing.
    ads->ShowRewarded(
        name, ReplaceWithRewardedButton != nullptr ? ReplaceWithRewardedButton->GetTransform() : nullptr,
        [] { DailyMissionsPanelController::DailyMission_ReplaceRewardedCompleted.Invoke(); },
        [] { DailyMissionsPanelController::DailyMission_ReplaceRewardedSkippedOrFailed.Invoke(); },
        [] { DailyMissionsPanelController::DailyMission_ReplaceRewardedSkippedOrFailed.Invoke(); },
        [this](bool) {
            if (ReplaceWithRewardedButton != nullptr) ReplaceWithRewardedButton->SetInteractable(false);
        });
}

} // namespace StudioZorvik::DailyMissions
