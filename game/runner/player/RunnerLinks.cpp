#include "game/runner/player/RunnerLinks.h"

namespace StudioZorvik {

void RunnerLinks::Reset() {
    FindLowerLimit = {};
    LevelBorder = {};
    PlayerPoint = {};
    GetPlayerZPositions = {};
    RespawnPoints = {};
    ForceCheckTrackObjects = {};
    PressActivaterButton = {};
    SetSwingSpeeds = {};
    PlayerIsInMovingRoad = true;
    LevelEditorActive = {};
    CreativeModeActive = {};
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
    VisualsInit = {};
    VisualsAddHair = {};
    TotalCutCount = {};
    CollectedTotalHairCount = {};
    SetSaveHairShieldActive = {};
    RedressForLowQuality = {};
    ActivateBoosterFromPickup = {};
    OnGameEnd = {};
    SwipeToPlayControl = {};
    ConfettiShow = {};
    ShowChestPanel = {};
    BattlePassEventTheme = {};
}

} // namespace StudioZorvik
