/*
 * Runs the skip offer, the info page and the invitation as separate panels that share no state.
 * The skip offer holds the ad event name, the button rectangle and a callback from ShowPopup until
 * the yes button requests a rewarded ad; a finished ad runs the callback, and no tier is raised
 * here directly. Initialize connects the buttons, so it has to come before a panel is used. The
 * invitation hides itself before it opens the pass panel.
 */
#include "game/meta/BattlePassPopups.h"

#include "game/core/BattlePassValues.h"
#include "game/core/PrefManager.h"
#include "game/meta/BattlePassPanelController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/PublisherEvents.h"
#include "game/services/RemainingTimeText.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace StudioZorvik::BattlePass {

namespace {

int Level() {
    return PrefManager::GetLevel();
}

} // namespace

// ---- Skip popup

void BattlePassSkipTierPopupPanel::Initialize(BattlePassPanelController* panelController) {
    _panelController = panelController;
    // A repeated Initialize refreshes the controller but must not add the listeners again, or one
    // tap would request the ad twice.
    if (_bound) return;
    _bound = true;
    if (_yesButton) _yesButton->OnClick().AddListener([this] { OnYesButtonClicked(); });
    if (_noButton) _noButton->OnClick().AddListener([this] { OnNoButtonClicked(); });
}

void BattlePassSkipTierPopupPanel::ShowPopup(const std::string& eventName,
                                             const engine::Transform* buttonRect,
                                             std::function<void()> onFinished) {
    GetSceneObject()->SetActive(true);
    _eventName = eventName;
    _buttonRect = buttonRect;
    // Drops the callback of an earlier show, so that a finished ad cannot run another row's
    // action.
    _onFinished = ZorvikAction<>();
    // An empty function is not added, which leaves Count() at 0 and makes OnSkipAdFinished skip
    // the call.
    if (onFinished) _onFinished += ZorvikHandler<>(std::move(onFinished), "BattlePassSkipFinished");
}

// Closing is left to OnSkipAdFinished. When the ad is skipped an event is sent and nothing else
// happens, so the popup stays open with its data for another try.
void BattlePassSkipTierPopupPanel::OnYesButtonClicked() {
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendButtonTapped(Level(), "rw_battle_pass_skip_tier", EventSource::battle_pass);
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr) return;
    // The ad answers later, so the callback tests Get() for null before touching the popup instead
    // of capturing this.
    engine::Ref<BattlePassSkipTierPopupPanel> self = this;
    ads->ShowRewarded(
        _eventName, _buttonRect,
        [self] {
            if (BattlePassSkipTierPopupPanel* popup = self.Get()) popup->OnSkipAdFinished();
        },
        [] { PublisherEvents::Send("rw_battle_pass_skip_tier_skipped", Level()); }, [] {});
}

void BattlePassSkipTierPopupPanel::OnSkipAdFinished() {
    PublisherEvents::Send("rw_battle_pass_skip_tier_completed", Level());
    if (_onFinished.Count() > 0) _onFinished.Invoke();
    GetSceneObject()->SetActive(false);
}

void BattlePassSkipTierPopupPanel::OnNoButtonClicked() {
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendPanelHide(Level(), "battle_pass_skip_tier_panel");
    GetSceneObject()->SetActive(false);
}

// ---- Info page

void BattlePassInfoPanel::Initialize() {
    if (_bound) return;
    _bound = true;
    if (_exitButton) _exitButton->OnClick().AddListener([this] { HidePopup(); });
}

void BattlePassInfoPanel::ShowPopup() {
    GetSceneObject()->SetActive(true);
}

void BattlePassInfoPanel::HidePopup() {
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendPanelHide(Level(), "battle_pass_info_panel");
    GetSceneObject()->SetActive(false);
}

// Activation through ShowPopup leads here. The fades are appended end to end, so three parts at
// 0.7 finish at 2.1, and a missing part is left out without a gap.
void BattlePassInfoPanel::OnEnable() {
    _sequence.Kill();
    _sequence = engine::Tween::NewSequence();
    for (engine::CanvasGroup* part : {_topContainer, _midContainer, _bottomContainer}) {
        if (part == nullptr) continue;
        part->SetAlpha(0);
        _sequence.Append(engine::UiTweens::Fade(part, 1.0f, 0.7f));
    }
    _sequence.SetTarget(this);
}

// Killing the sequence first stops a running fade from raising the alpha again after it is set to
// 0.
void BattlePassInfoPanel::OnDisable() {
    _sequence.Kill();
    for (engine::CanvasGroup* part : {_topContainer, _midContainer, _bottomContainer})
        if (part != nullptr) part->SetAlpha(0);
}

// ---- Invitation popup

void BattlePassPopupPanel::Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) {
    ZorvikPopupPanel::Initialize(uiManager, popupPanelController);
    if (_exitButton) {
        // Clearing first keeps one listener when Initialize runs again; it also removes listeners
        // added to the button elsewhere.
        _exitButton->OnClick().RemoveAllListeners();
        _exitButton->OnClick().AddListener([this] { OnExitButtonClicked(); });
    }
    if (_continueButton) {
        _continueButton->OnClick().RemoveAllListeners();
        _continueButton->OnClick().AddListener([this] { OnContinueButtonClicked(); });
    }
}

void BattlePassPopupPanel::OnShown() {
    ZorvikPopupPanel::OnShown();
    // Read on each show, so a changed end time takes effect the next time the popup opens.
    if (_timerText) _timerText->SetEndTime("BattlePassPopupPanel", BattlePassValues::BattlePassEndTime(), {});
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->SendPanelShown(Level(), EventName);
}

void BattlePassPopupPanel::OnExitButtonClicked() {
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->SendPanelHide(Level(), EventName);
    if (_popupPanelController != nullptr) _popupPanelController->HidePopup();
}

void BattlePassPopupPanel::OnContinueButtonClicked() {
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendButtonTapped(Level(),
                            _continueButton ? _continueButton->EventName : "battle_pass_popup_continue",
                            EventSource::battle_pass);
    if (_popupPanelController != nullptr) _popupPanelController->HidePopup();
    if (_uiManager != nullptr) _uiManager->ShowBattlePassPanel("self", 0);
}

} // namespace StudioZorvik::BattlePass
