/*
 * Looks up the main camera once in Awake, disables it in OnEnable and enables it in OnDisable,
 * doing nothing if the reference is empty.
 */
#include "game/leaderboard/GameWinLeaderboardController.h"

#include "engine/render/Camera.h"

namespace StudioZorvik {

void GameWinLeaderboardController::Awake() {
    _gameplayCamera = engine::Camera::Main();
}

void GameWinLeaderboardController::OnEnable() {
    if (engine::Camera* camera = _gameplayCamera.Get()) camera->SetEnabled(false);
}

void GameWinLeaderboardController::OnDisable() {
    if (engine::Camera* camera = _gameplayCamera.Get()) camera->SetEnabled(true);
}

} // namespace StudioZorvik
