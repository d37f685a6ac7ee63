/*
 * Takes a finished run to its result screen and from there to the next level. OnGameEnd records
 * the result and schedules ResultStep, which may request an interstitial and then opens the win or
 * the fail screen. Once the reward is paid, the UI manager's money-fly event comes in through
 * CallAfterMoneyFly, and NextButton settles the stored progress, sends the run's figures and asks
 * the game manager for the next level. IncrementLevel links the two halves: each game end sets it,
 * a win screen may clear it, and NextButton obeys it. Initialize must run first, because it finds
 * the screens and subscribes the events.
 */
#include "game/ui/GameEndPanelController.h"

#include "game/core/GameManager.h"
#include "game/core/LeaderboardWeek.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/records/LeaderboardLocalData.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/level/LevelController.h"
#include "game/runner/level/LevelManager.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/ChestKeyUI.h"
#include "game/ui/GameFailPanel.h"
#include "game/ui/GameWinPanel.h"
#include "game/ui/SkipLevelButtonController.h"
#include "game/ui/UIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace StudioZorvik {

// Gives "level_0" when there is no level manager or it has no level controller.
std::string GameEndPanelController::LevelIdParameter() {
    Felmora::LevelManager* levels = Felmora::LevelManager::Instance;
    const int id =
        levels != nullptr && levels->LevelController != nullptr ? levels->LevelController->LevelID() : 0;
    return "level_" + std::to_string(id);
}

// The index passed in is ignored: the leaderboard setting picks win screen 1 or 0. A cast that
// finds another panel type leaves a null pointer, which the later steps check before use.
void GameEndPanelController::Initialize(UIManager* uiManager, int) {
    ZorvikPanelController::Initialize(uiManager, RemoteValues::LeaderboardActive() ? 1 : 0);
    _gameWinPanel = dynamic_cast<GameWinPanel*>(_activePanel);
    _gameFailPanel = dynamic_cast<GameFailPanel*>(GetPanel(typeid(GameFailPanel)));
    if (_gameFailPanel != nullptr) _gameFailPanel->Initialize(uiManager, this);
    // Set up only while bonus levels are active; HidePanel tests the same condition before it
    // touches this screen.
    _bonusWinPanel = dynamic_cast<GameWinPanel*>(GetPanel(4));
    if (_bonusWinPanel != nullptr && RemoteValues::IsBonusLevelActive())
        _bonusWinPanel->Initialize(uiManager, this);

    uiManager->OnGameEnd += ZORVIK_METHOD(this, &GameEndPanelController::OnGameEnd);
    uiManager->OnCallAfterMoneyFly += ZORVIK_METHOD(this, &GameEndPanelController::CallAfterMoneyFly);
    // These two handlers only keep the latest figure. NextButton sends it later, and the initial
    // -1 means that nothing was reported yet.
    uiManager->OnCompletedScoreEvent +=
        ZorvikHandler<int>([this](int v) { completedScoreEvent = v; }, "OnCompletedScoreEvent");
    uiManager->OnCollectedDiamondEvent +=
        ZorvikHandler<int>([this](int v) { CollectedDiamondEvent = v; }, "OnCollectedDiamondEvent");
    uiManager->OnTapAndHoldTutorial += ZORVIK_METHOD(this, &GameEndPanelController::TapAndHoldTutorial);
}

// Besides the end of a reset, this runs when a rewarded video starts from the fail screen, so it
// also hides the fail and bonus screens, whichever of them is up.
void GameEndPanelController::HidePanel() {
    ZorvikPanelController::HidePanel();
    if (_gameFailPanel != nullptr) _gameFailPanel->Hide();
    if (_bonusWinPanel != nullptr && RemoteValues::IsBonusLevelActive()) _bonusWinPanel->Hide();
}

// The status, the result event and the fail count change at once; only the interstitial and the
// screen wait for the delay.
void GameEndPanelController::OnGameEnd(GameResult gameResult, float delay) {
    // Set again for each run, because the previous win screen may have cleared it.
    IncrementLevel = true;
    GameManager* gm = GameManager::instance();
    if (gm != nullptr) gm->ActiveStatus(GameStatus::GameEndPanel);
    const bool win = gameResult == GameResult::Win;
    if (GameManager::OnGameResultDetermined.Count() > 0) GameManager::OnGameResultDetermined.Invoke(win);
    // Any result other than Win counts as a fail, before the fail screen is up.
    if (!win) PrefManager::SetFailCount(PrefManager::FailCount() + 1);
    // A second game end inside the delay replaces the pending step, so the two do not open a
    // screen each.
    _resultStep.Kill();
    _resultStep = engine::DelayedCall::Run(delay, [this, gameResult] { ResultStep(gameResult); });
}

void GameEndPanelController::ResultStep(GameResult gameResult) {
    // With InterOnGameEnd on, no interstitial is requested here. The requests below pass no
    // callback, so the screen opens whatever comes of them.
    if (!RemoteValues::InterOnGameEnd()) {
        if (AdvertisementManager* ads = AdvertisementManager::Instance()) {
            GameManager* gm = GameManager::instance();
            if (RemoteValues::TembrixIntShowLogicActive())
                ads->ShowInter2(ADType::None);
            else if (gameResult == GameResult::Win)
                ads->ShowInterstitial(gm != nullptr && gm->IsBonusLevel ? "bonus_level_completed"
                                                                        : "level_completed");
            else
                ads->ShowInterstitial("level_failed");
        }
    }
    switch (gameResult) {
    case GameResult::Win:
        OpenWinPanel();
        break;
    // The three kinds of fail share one screen. Only LevelEndFail, a run that reached the finish,
    // passes true to SetUIData, which takes the second chance away.
    case GameResult::LevelEndFail:
    case GameResult::PitFallFail:
    case GameResult::ObstacleFail:
        if (_gameFailPanel != nullptr) {
            _gameFailPanel->Show();
            _gameFailPanel->ShowReason(gameResult);
            _gameFailPanel->SetUIData(gameResult == GameResult::LevelEndFail);
        }
        break;
    default:
        break;
    }
}

// Opens the bonus or the normal win screen and then books the win. With the leaderboard active the
// level is stored here, as soon as the screen opens, and not in NextButton.
void GameEndPanelController::OpenWinPanel() {
    GameManager* gm = GameManager::instance();
    const bool bonus = gm != nullptr && gm->IsBonusLevel;
    GameWinPanel* panel = bonus ? _bonusWinPanel : _gameWinPanel;
    if (panel != nullptr) panel->Show();
    if (RemoteValues::LeaderboardActive() && gm != nullptr) {
        if (!bonus) {
            // Bonus levels leave the stored level alone. For the others the leaderboard screen's
            // plain claim clears IncrementLevel, so NextButton does not advance a second time.
            PrefManager::IncrementLevel();
            PrefManager::IncrementStartLongerPurchaseArrayIndex();
            PrefManager::IsPreIncrementedLevel = true;
        }
        // The week's own row before this level's hair is added to it.
        const std::optional<LocalLbData>& week = LeaderboardLocalData::currentLbData;
        const bool ownRow = week.has_value() && week->playerData.has_value();
        // Copied before the score request below, since week is only a reference to the shared data
        // and would show any change made to it. With 120 stored and 30 of hair in this run, the
        // event further down reports 30 and a total of 150.
        const int ownBefore = ownRow ? week->playerData->score : 0;
        UIManager::Raise(_uiManager->OnLeaderboardSendScoreRequest, gm->GameHairLength, false);
        if (LeaderboardWeek::ShowOnLevelEnd || LeaderboardWeek::IsRewardTesting) {
            // Cleared before the popup is requested, so one setting of the flag gives one popup.
            // When the popup is requested, the leaderboard_score transaction is not sent.
            LeaderboardWeek::ShowOnLevelEnd = false;
            UIManager::Raise(_uiManager->OnLeaderboardCollectRewardPopupShow, gm->GameHairLength,
                             gm->GameWinMoney(), true);
        } else if (ownRow) {
            AnalyticsManager::Instance()->SendTransaction(PrefManager::GetLevel(), "leaderboard_score",
                                                          gm->GameHairLength, ownBefore + gm->GameHairLength,
                                                          "level_completed");
        }
    }
    // The item picked up on the track is offered in the prize showroom over the win screen.
    if (RemoteValues::IsItemOnLaneOn() && gm != nullptr && gm->TakedOnLaneItem) {
        UIManager::Raise(_uiManager->OnCharacterShowroomPopupPanelSetItem, gm->TakedOnLaneItem->ItemId,
                         false);
        _uiManager->ShowPopup("CharacterShowroomPopupPanel", UI::OpenType::self_open);
    }
    UIManager::Raise(_uiManager->OnControlShopWarningIcon, true);
    // Without the leaderboard this count is left to NextButton, and a bonus win counts its own
    // when its screen is shown.
    if (RemoteValues::LeaderboardActive() && !bonus) PrefManager::IncrementGiftProgress();
    // A win ends the series of fails that the skip button counts.
    if (_gameFailPanel != nullptr && _gameFailPanel->SkipController() != nullptr)
        _gameFailPanel->SkipController()->currentLevelSkipCounter = 0;
}

void GameEndPanelController::CallAfterMoneyFly(bool incrementLevel) {
    NextButton(incrementLevel);
}

// Leaves the result screen for the next level. The figures are sent before NextLevel, while the
// finished level is still the current one for LevelIdParameter and IsBonusLevel.
void GameEndPanelController::NextButton(bool incrementLevel) {
    // Retry on the fail screen stores 1 here instead.
    PrefManager::SetForceQuit(0);
    // The member can only veto. A request of true becomes false after a bonus win, while a request
    // of false stays false whatever the member holds.
    if (!IncrementLevel) incrementLevel = false;
    ZorvikLogger::SpecialLog(std::string("incrementLevel : ") + (incrementLevel ? "True" : "False"),
                             LogEnvironment::Development);
    if (incrementLevel) PrefManager::IncrementGiftProgress();
    // The run's chest key goes into the store (the result does not matter here).
    if (!PrefManager::IsFullKey())
        if (ChestKeyUI* keys = ChestKeyUI::instance()) keys->IncrementKey();
    const int level = PrefManager::GetLevel();
    GameManager* gm = GameManager::instance();
    const bool bonus = gm != nullptr && gm->IsBonusLevel;
    // The values as the last finish reported them (a skipped level sends those of the last finish).
    const std::string levelId = LevelIdParameter();
    // -1 means no score has been reported so far, so no event goes out. Bonus levels send theirs
    // with the level id, normal levels with the stored level number alone.
    if (completedScoreEvent != -1) {
        if (bonus) {
            AnalyticsParameters parameters;
            parameters.Set("LevelID", levelId);
            parameters.Set("score", completedScoreEvent);
            AnalyticsManager::Instance()->SendBonusLevelEvent(level, "completed_score", parameters);
        } else {
            AnalyticsManager::Instance()->SendLevelCompletedScore(level, completedScoreEvent);
        }
    }
    if (CollectedDiamondEvent != -1) {
        if (bonus) {
            AnalyticsParameters parameters;
            parameters.Set("LevelID", levelId);
            parameters.Set("diamond", CollectedDiamondEvent);
            AnalyticsManager::Instance()->SendBonusLevelEvent(level, "completed_diamond", parameters);
        } else {
            AnalyticsManager::Instance()->SendLevelCompletedDiamond(level, CollectedDiamondEvent);
        }
    }
    // Raised before the level change is asked for, so the blocker request comes ahead of anything
    // NextLevel does.
    UIManager::Raise(_uiManager->OnControlBlockerObject, true);
    if (gm != nullptr) gm->NextLevel(incrementLevel);
}

// The app-closed location is recorded for both opening and closing, even when there is no hint
// object to show.
void GameEndPanelController::TapAndHoldTutorial(bool open) {
    if (GameManager* gm = GameManager::instance()) gm->SetAppClosedLocation(AppClosedLocation::level_end);
    if (_tapAndHold == nullptr || _tapAndHold->GetTransform()->ChildCount() == 0) return;
    engine::Transform* hint = _tapAndHold->GetTransform()->GetChild(0);
    hint->GetSceneObject()->SetActive(open);
    // Scale and tween are reset on closing too, so the next opening starts at size 1 with a single
    // pulse. The pulse then runs between 1 and 1.15, half a second each way, until KillTarget
    // finds it through SetTarget.
    hint->SetLocalScale({1, 1, 1});
    engine::Tween::KillTarget(hint);
    if (open)
        engine::TransformTweens::Scale(hint, engine::Vector3{1.15f, 1.15f, 1.15f}, 0.5f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(engine::TweenClock::PhysicsStep, true)
            .SetTarget(hint);
}

} // namespace StudioZorvik
