/*
 * Returns the runner's shared static hooks to their unset state one by one, so a hook added to the
 * struct needs its own line here or its old callable survives the reset.
 */
#include "game/runner/player/RunnerLinks.h"

namespace StudioZorvik {

void RunnerLinks::Reset() {
    FindLowerLimit = {};
    LowestRoadTop = {};
    LevelBorder = {};
    PlayerPoint = {};
    GetPlayerZPositions = {};
    RespawnPoints = {};
    ForceCheckTrackObjects = {};
    PressActivaterButton = {};
    SetSwingSpeeds = {};
    // The one plain value among the hooks; it returns to its declared initial value, true, not to
    // false.
    PlayerIsInMovingRoad = true;
    ChestKeyTaken = {};
    SetActiveFinishMultipliers = {};
    ActivateFinishMultipliers = {};
    ActivatePodyumLight = {};
    UpdateFinishMultiplierText = {};
    GetLastHighScoreMultiplier = {};
    SetLastHighScoreMultiplier = {};
    MultiplierIndex = {};
    IsHighScoreMultiplier = {};
    StepHeight = {};
    LastHighScoreStep = {};
    OnGameEnd = {};
    SwipeToPlayControl = {};
    ConfettiShow = {};
    ShowChestPanel = {};
}

} // namespace StudioZorvik
