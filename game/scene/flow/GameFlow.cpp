/*
 * Moves the game between normal levels, bonus levels and the story area by setting a level or
 * starting the area, changing the manager's status and raising events for listeners. Install
 * stores these functions in GameFlowLinks, which is how callers reach them. Listen covers the
 * opposite direction: a Listening object subscribes to the features' events and turns them into
 * calls on one GameManager. The functions hold no state of their own; they work on the manager,
 * the saved preferences and the static events.
 */
#include "game/scene/flow/GameFlow.h"

#include "game/core/DeviceQualityManager.h"
#include "game/core/GameFlowLinks.h"
#include "game/core/GameManager.h"
#include "game/core/MusicManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/StoryEvents.h"
#include "game/core/UIEvents.h"
#include "game/framework/EnumNames.h"
#include "game/framework/ZorvikConstants.h"
#include "game/meta/BonusLevelEvents.h"
#include "game/runner/level/LevelFunnel.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OneSignalManager.h"
#include "game/services/PublisherEvents.h"
#include "game/story/DialogPanelController.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaPrefManager.h"

#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

#include <memory>

namespace StudioZorvik {

namespace {

// The saved level number moves before SetLevel is called, and the events come last, so their
// listeners run with the new level set and the status already stored as MainPanel.
void NextLevel(GameManager& game, bool incrementLevel) {
    game.IsBonusLevel = false;
    if (incrementLevel) {
        PrefManager::IncrementLevel();
        PrefManager::IncrementStartLongerPurchaseArrayIndex();
    } else {
        // Without an increment the level number stays as it is and only this flag is cleared.
        PrefManager::IsPreIncrementedLevel = false;
    }
    game.LevelManager()->SetLevel();
    game.StoreStatus(GameStatus::MainPanel);
    // The bus is a pointer that can be null, unlike the static events below, so it is tested
    // before its listeners are counted.
    if (UIEvents* ui = UIEvents::bus; ui && ui->OnLeaderboardCheckLeaderboardReward.Count() > 0)
        ui->OnLeaderboardCheckLeaderboardReward.Invoke(false);
    if (UIEvents::OnPanelChanged.Count() > 0) UIEvents::OnPanelChanged.Invoke();
    if (GameManager::OnNextLevelLoaded.Count() > 0) GameManager::OnNextLevelLoaded.Invoke();
}

// Leaves the saved level number alone and raises none of the events that NextLevel raises.
void RestartLevel(GameManager& game) {
    if (game.QZLevelManager) game.QZLevelManager->PassedLevelCount -= 1;
    game.LevelManager()->SetLevel();
    game.StoreStatus(GameStatus::MainPanel);
}

// The level is picked by id rather than by the player's progress. NextLevel clears IsBonusLevel
// again.
void BonusLevelStart(GameManager& game, int levelId) {
    game.IsBonusLevel = true;
    if (game.QZLevelManager) game.LevelManager()->SetLevel(game.QZLevelManager->GetLevel(levelId));
    if (UIEvents::OnPanelChanged.Count() > 0) UIEvents::OnPanelChanged.Invoke();
    if (UIEvents* ui = UIEvents::bus; ui && ui->OnBonusLevelStarted.Count() > 0)
        ui->OnBonusLevelStarted.Invoke();
    // Comes after both events, so their listeners run before this change to InGame.
    game.ActiveStatus(GameStatus::InGame);
    AnalyticsManager::Instance()->SendBonusLevelEvent(PrefManager::GetLevel(), "started",
                                                      {{"LevelID", levelId}});
}

// Takes its level from a fixed id and sets a flag of its own; IsBonusLevel is not touched.
void SetDirectSalesBonusLevel(GameManager& game) {
    game.IsDirectSalesBonusLevel = true;
    if (game.QZLevelManager)
        game.LevelManager()->SetLevel(game.QZLevelManager->GetLevel(ZorvikConstants::BonusLevelID));
    if (UIEvents::OnPanelChanged.Count() > 0) UIEvents::OnPanelChanged.Invoke();
    if (UIEvents* ui = UIEvents::bus; ui && ui->OnDirectSalesBonusLevelStarted.Count() > 0)
        ui->OnDirectSalesBonusLevelStarted.Invoke();
    game.StoreStatus(GameStatus::InGame);
    // The campaign skin "Player37" is put on by the player's character changer once the runner exists.
    PublisherEvents::Send("ombrel_bonus_level_started", PrefManager::GetLevel());
}

void StartIdleArea(GameManager& game, UI::OpenType openingSource) {
    game.SetIdleAreaCameFrom(EnumNames::ToString(openingSource));
    // The finish ladder is hidden and the player re-dressed in "Player0" by the runner's parts.
    // The runner walks the area itself.
    PlayerController* player = PlayerController::instance;
    if (IdleStory::IdleAreaController* area = game.GetIdleAreaController())
        area->IdleAreaStart(player ? player->movementController : nullptr);
    // The manager may be destroyed during the two seconds before the call runs. The Ref then tests
    // false and the call does nothing, where a plain reference would dangle. The event bus is
    // likewise looked up when the call runs, not now.
    engine::Ref<GameManager> self(&game);
    engine::DelayedCall::Run(2.0f, [self] {
        if (!self) return;
        if (UIEvents* ui = UIEvents::bus; ui && ui->OnIdleAreaStart.Count() > 0) ui->OnIdleAreaStart.Invoke();
    });
    if (MusicManager* music = game.GetMusicManager()) music->SetBackgroundMusicVolume(0.0f);
    game.SetLights(false, false);
    // Reads back the name stored at the top of this function, so that store has to come first.
    AnalyticsManager::Instance()->SendIdleLevelEvent(PrefManager::GetLevel(), "started",
                                                     {{"open_type", game.IdleAreaCameFrom()}});
}

// Only asks the area to close. The status returns to MainPanel in OnIdleAreaFinished, when the
// area's finished event arrives.
void FinishIdleArea(GameManager& game) {
    if (!DeviceQualityManager::IsLowQuality) game.SetLights(true, false);
    if (IdleStory::IdleAreaController* area = game.GetIdleAreaController()) area->IdleAreaFinish();
}

void OnIdleAreaFinished(GameManager& game) {
    // Leaving the area partway through the story skips this call, as it depends on the saved
    // finished flag.
    if (IdleStory::IdleAreaPrefManager::GetIdleAreaStoryFinished() && UIEvents::bus)
        UIEvents::bus->IdleAreaDialogStoryFinish();
    // The runner's visuals put the equipped skin back on (their own handler of this event).
    if (IdleStory::IdleAreaController* area = game.GetIdleAreaController()) area->IsIdleAreaStarted = false;
    game.AppClosedLocation = AppClosedLocation::idle_level_end;
    if (!DeviceQualityManager::IsLowQuality) game.SetLights(true, false);
    game.ActiveStatus(GameStatus::MainPanel);
}

void SetIdleCameraState(GameManager& game, DialogSystem::DialogCameraState cameraState) {
    IdleStory::IdleAreaController* area = game.GetIdleAreaController();
    if (!area) return;
    switch (cameraState) {
    case DialogSystem::DialogCameraState::Normal:
        area->SetCameraNormalState();
        break;
    case DialogSystem::DialogCameraState::CloseUp:
        area->SetCameraCloseUpState();
        break;
    case DialogSystem::DialogCameraState::Choice:
        area->SetCameraChoiceState();
        break;
    // Other states leave the camera as it is.
    default:
        break;
    }
}

/// The features' events the game manager follows, for as long as it listens.
struct Listening {
    // The handlers keep a reference to the game, so this object must not outlive it. They are
    // stored as members because the destructor has to remove the very handlers that were added
    // here. The bonus level handler goes through the manager's own BonusLevelStart, not the
    // function above.
    explicit Listening(GameManager& game)
        : directSales([&game] { SetDirectSalesBonusLevel(game); }, "SetDirectSalesBonusLevel"),
          cameraState([&game](DialogSystem::DialogCameraState state) { SetIdleCameraState(game, state); },
                      "SetIdleCameraState"),
          dialogFinish(
              [&game](int currentId, int nextId) {
                  if (IdleStory::IdleAreaController* area = game.GetIdleAreaController())
                      area->NextInteraction(currentId, nextId);
              },
              "OnDialogFinish"),
          areaFinished([&game] { OnIdleAreaFinished(game); }, "OnIdleAreaFinished"),
          bonusLevel([&game](int levelId) { game.BonusLevelStart(levelId); }, "BonusLevelStart") {
        DirectSalesPanelController::OnDirectSalesBonusLevelStart += directSales;
        DialogSystem::DialogPanelController::OnSetCameraState += cameraState;
        DialogSystem::DialogPanelController::OnDialogFinish += dialogFinish;
        StoryEvents::OnIdleAreaFinished += areaFinished;
        BonusLevelPopupPanel::OnBonusLevelStart += bonusLevel;
    }
    // Without this the static events would go on calling handlers whose game may be gone.
    ~Listening() {
        DirectSalesPanelController::OnDirectSalesBonusLevelStart -= directSales;
        DialogSystem::DialogPanelController::OnSetCameraState -= cameraState;
        DialogSystem::DialogPanelController::OnDialogFinish -= dialogFinish;
        StoryEvents::OnIdleAreaFinished -= areaFinished;
        BonusLevelPopupPanel::OnBonusLevelStart -= bonusLevel;
    }
    // A copy's destructor would remove handlers that the first object still needs.
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

    ZorvikHandler<> directSales;
    ZorvikHandler<DialogSystem::DialogCameraState> cameraState;
    ZorvikHandler<int, int> dialogFinish;
    ZorvikHandler<> areaFinished;
    ZorvikHandler<int> bonusLevel;
};

} // namespace

void GameFlow::Install() {
    GameFlowLinks::MakeLevelFunnel = [] { return std::make_shared<Felmora::Managers::LevelManager>(); };
    // Rewinds the opening dialog when the save has it at its fourth speech index or later while
    // the next interaction is still -1. A saved speech of 4 goes back to 0; a saved speech of 3 is
    // left alone.
    GameFlowLinks::RepairSavedStory = [] {
        using DialogSystem::DialogPrefManager;
        if (IdleStory::IdleAreaPrefManager::GetNextInteractionId() == -1 &&
            DialogPrefManager::GetNextDialogId(-1) == 0 && DialogPrefManager::GetNextSpeech(-1, 0) >= 4)
            DialogPrefManager::SetNextSpeech(-1, 0, 0);
    };
    // QZLevelManager must be set before this link is called.
    GameFlowLinks::InitializeLevelBuilder = [](GameManager& game) { game.QZLevelManager->Initialize(); };
    GameFlowLinks::InitializeLevelFunnel = [](GameManager& game) { game.LevelManager()->Initialize(); };
    GameFlowLinks::Launched = [] {
        OneSignalManager::CheckNotificationPermission();
        if (RemoteValues::PexaSalesActive())
            PublisherEvents::Send("PEXA_GameLaunched", PrefManager::GetLevel());
    };
    // Calling the returned function drops the Listening, whose destructor unsubscribes. It is held
    // by shared_ptr because std::function needs a copyable callable, and the lambda is mutable
    // because reset changes the captured pointer. Destroying the function without calling it also
    // ends the listening, once no copy is left.
    GameFlowLinks::Listen = [](GameManager& game) -> std::function<void()> {
        auto listening = std::make_shared<Listening>(game);
        return [listening]() mutable { listening.reset(); };
    };
    GameFlowLinks::NextLevel = &NextLevel;
    GameFlowLinks::RestartLevel = &RestartLevel;
    GameFlowLinks::BonusLevelStart = &BonusLevelStart;
    GameFlowLinks::StartIdleArea = &StartIdleArea;
    GameFlowLinks::FinishIdleArea = &FinishIdleArea;
}

} // namespace StudioZorvik
