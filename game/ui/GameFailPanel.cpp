/*
 * Runs the screen of a lost run and its three ways on: retry, second chance and skip. After
 * Initialize has bound the buttons, the end-panel controller shows the screen, then calls
 * ShowReason and SetUIData, which choose the offers by whether the run reached the finish. Second
 * chance and skip go through a rewarded video, and the screens are hidden once it starts. An
 * unpaid skip brings this screen back, while an unpaid second chance goes on as a retry. Retry
 * gives up the run's battle pass points and restarts the level, after an interstitial if that
 * setting is on.
 */
#include "game/ui/GameFailPanel.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/GameEndPanelController.h"
#include "game/ui/LevelEndInterstitial.h"
#include "game/ui/SkipLevelButtonController.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The revive event lives with the player.
#include "game/runner/player/PlayerController.h"

namespace StudioZorvik {

namespace {

// Grows the object from nothing to full size in 0.35 seconds, going a little past 1 before it
// settles. The running tween is killed first, as two would fight over the scale; SetTarget is what
// lets the next KillTarget find this one.
void PopIn(engine::Transform* t) {
    if (t == nullptr) return;
    engine::Tween::KillTarget(t);
    t->SetLocalScale({0, 0, 0});
    engine::TransformTweens::Scale(t, 1.0f, 0.35f)
        .SetEase(engine::Ease::OutBack, 3.0f)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetTarget(t);
}

} // namespace

void GameFailPanel::Initialize(UIManager* uiManager, ZorvikPanelController* panelController) {
    ZorvikPanel::Initialize(uiManager, panelController);
    _gameEndPanelController = dynamic_cast<GameEndPanelController*>(panelController);
    // A repeated call still refreshes the controller pointer but stops here. Binding again would
    // make one tap run its handler twice.
    if (_bound) return;
    _bound = true;
    if (_skipLevelButton != nullptr) {
        _skipLevelButton->OnClick().AddListener([this] { OnSkipLevelButtonClicked(); });
        // The skip controller sits on the skip button's own object. Without that button it stays
        // null, and the skip offer is left out everywhere below.
        _skipLevelButtonController =
            _skipLevelButton->GetSceneObject()->GetComponent<SkipLevelButtonController>();
    }
    if (_secondChanceButton != nullptr)
        _secondChanceButton->OnClick().AddListener([this] { OnSecondChanceButtonClicked(); });
    if (_retryButton != nullptr) _retryButton->OnClick().AddListener([this] { OnRetryButtonClicked(); });
    if (_gameEndPanelController != nullptr)
        uiManager->OnResetUI += ZORVIK_METHOD(_gameEndPanelController, &GameEndPanelController::HidePanel);
    // A retry asked for through the UI manager takes the same path as the button, with its events
    // and its interstitial.
    uiManager->OnRetryButton += ZORVIK_METHOD(this, &GameFailPanel::OnRetryButtonClicked);
    if (_skipLevelButtonController != nullptr)
        uiManager->OnSkipLevel +=
            ZORVIK_METHOD(_skipLevelButtonController, &SkipLevelButtonController::SkipLevel);
}

// The second chance button is not popped in here, because SetUIData decides only afterwards
// whether it is offered.
void GameFailPanel::OnShown() {
    ZorvikPanel::OnShown();
    if (_headerText != nullptr) PopIn(_headerText->GetTransform());
    if (_retryButton != nullptr) PopIn(_retryButton->GetTransform());
}

// A result without a text of its own blanks the line, so the reason of an earlier run does not
// stay on it.
void GameFailPanel::ShowReason(GameResult result) {
    if (_reasonText == nullptr) return;
    _reasonText->SetText(result == GameResult::PitFallFail    ? _fallReason
                         : result == GameResult::ObstacleFail ? _obstacleReason
                         : result == GameResult::LevelEndFail ? _hairReason
                                                              : std::string());
}

// Sets out the offers. A run that failed at the finish has nothing to revive into, so second
// chance is hidden and skip moves to its place; otherwise second chance pops in and skip opens
// with 0, 0 and true.
void GameFailPanel::SetUIData(bool isLevelEnd) {
    // Kept for ShowAgain, which runs from an advert callback that knows nothing of the result.
    _lastIsLevelEnd = isLevelEnd;
    if (_secondChanceButton != nullptr) _secondChanceButton->GetSceneObject()->SetActive(!isLevelEnd);
    if (_skipLevelButtonController == nullptr) return;
    if (isLevelEnd) {
        // Stays at 0, 0 when there is no second chance button or it has no RectTransform.
        engine::Vector2 at{0, 0};
        if (_secondChanceButton != nullptr)
            if (auto* rect = _secondChanceButton->GetSceneObject()->GetComponent<engine::RectTransform>())
                at = rect->AnchoredPosition();
        _skipLevelButtonController->OpenSkipLevelButton(at.x, at.y, false);
    } else {
        if (_secondChanceButton != nullptr) PopIn(_secondChanceButton->GetTransform());
        _skipLevelButtonController->OpenSkipLevelButton(0, 0, true);
    }
}

void GameFailPanel::ShowAgain() {
    // Back to the screen the ad was started from, with the same offers (the skip counter is kept).
    Show();
    if (_secondChanceButton != nullptr) _secondChanceButton->GetSceneObject()->SetActive(!_lastIsLevelEnd);
    if (_skipLevelButtonController != nullptr) {
        _skipLevelButtonController->GetSceneObject()->SetActive(true);
        _skipLevelButtonController->SkipLevelButtonEnable();
    }
}

// Offers the next level for a rewarded video. The button is switched off before the request, and
// notPaid is what switches it on again.
void GameFailPanel::OnSkipLevelButtonClicked() {
    if (_skipLevelButtonController == nullptr) return;
    _skipLevelButtonController->SkipLevelButtonDisable();
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr) return;
    // The callbacks can arrive after this panel is gone, so each one tests the reference before it
    // touches a member.
    engine::Ref<GameFailPanel> self(this);
    // Serves both a skipped and a failed video. If the video never started, the screen is still up
    // and only the button has to come back; if it did start, HidePanel has taken the screen away
    // and ShowAgain restores it.
    auto notPaid = [self] {
        if (!self) return;
        if (self->IsShown())
            self->_skipLevelButtonController->SkipLevelButtonEnable();
        else
            self->ShowAgain();
    };
    ads->ShowRewarded(
        "skip_level_button", _skipLevelButton->GetTransform(),
        [self] {
            if (self) self->_skipLevelButtonController->SkipLevel();
        },
        notPaid, notPaid,
        [self](bool started) {
            if (self && started && self->_gameEndPanelController != nullptr)
                self->_gameEndPanelController->HidePanel();
        });
}

// The location and the tap are recorded before the advert manager is looked up, so a tap counts
// even when no video can be asked for.
void GameFailPanel::OnSecondChanceButtonClicked() {
    if (GameManager* gm = GameManager::instance())
        gm->SetAppClosedLocation(AppClosedLocation::second_chance_rw);
    AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), "second_chance_button");
    AdvertisementManager* ads = AdvertisementManager::Instance();
    if (ads == nullptr || _secondChanceButton == nullptr) return;
    engine::Ref<GameFailPanel> self(this);
    ads->ShowRewarded(
        _secondChanceButton->EventName, _secondChanceButton->GetTransform(),
        [self] {
            if (self) self->OnSecondChanceRewardedFinished();
        },
        [self] {
            if (self) self->OnSecondChanceSkipedOrFailed();
        },
        [self] {
            if (self) self->OnSecondChanceSkipedOrFailed();
        },
        [self](bool started) {
            if (self && started && self->_gameEndPanelController != nullptr)
                self->_gameEndPanelController->HidePanel();
        });
}

// Only tells the player's side to revive the runner. The screens were already hidden when the
// video started.
void GameFailPanel::OnSecondChanceRewardedFinished() {
    if (PlayerController::OnPlayerGivenSecondChance.Count() > 0)
        PlayerController::OnPlayerGivenSecondChance.Invoke();
}

// Goes the whole retry way, so the level restarts, the battle pass points are given up and a
// retry_button tap is sent as well.
void GameFailPanel::OnSecondChanceSkipedOrFailed() {
    OnRetryButtonClicked();
}

void GameFailPanel::OnRetryButtonClicked() {
    GameManager* gm = GameManager::instance();
    const int level = PrefManager::GetLevel();
    // Sent before the points are cleared: with 40 points the event says 40, while the other order
    // would always report 0.
    AnalyticsManager::Instance()->SendBattlePassEvent(
        level, "currency_lost",
        AnalyticsParameters{{"currency_amount", gm != nullptr ? gm->GameBattlePassPoint() : 0}});
    if (gm != nullptr) gm->GameBattlePassPoint(0);
    AnalyticsManager::Instance()->SendButtonTapped(level, "retry_button");
    // The restart waits for the interstitial's callback, and the return keeps Retry from also
    // running at once.
    if (LevelEndInterstitial::OnButtons()) {
        engine::Ref<GameFailPanel> self(this);
        LevelEndInterstitial::ShowThen("level_failed", ADType::RetryButton, [self] {
            if (self) self->Retry();
        });
        return;
    }
    Retry();
}

void GameFailPanel::Retry() {
    // Stored before the restart. NextButton puts it back to 0 when the player moves on.
    PrefManager::SetForceQuit(1);
    if (GameManager* gm = GameManager::instance()) gm->RestartLevel();
}

} // namespace StudioZorvik
