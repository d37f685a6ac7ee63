#include "game/runner/player/RunnerLinks.h"

namespace StudioZorvik {

void RunnerLinks::Reset() {
    FindLowerLimit = {};
    LevelBorder = {};
    PlayerPoint = {};
    LevelId = {};
    GetPlayerZPositions = {};
    LevelParent = {};
    RespawnPoints = {};
    ForceCheckTrackObjects = {};
    PressActivaterButton = {};
    SetSwingSpeeds = {};
    PlayerIsInMovingRoad = true;
    LevelEditorActive = {};
    CreativeModeActive = {};
    ResetRoadFaders = {};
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
    FindHairSet = {};
    CarriesHairSet = {};
    PrepareSpringKit = {};
    LongestHairCount = {};
    GetSpringParameters = {};
    SetSpringParameters = {};
    PrepareLevelEndSpringKit = {};
    CloseHair = {};
    StartHairTween = {};
    ActivateTapAndOpenHair = {};
    MakeLongHair = {};
    HairStrands = {};
    VisualsInit = {};
    VisualsAddHair = {};
    TotalCutCount = {};
    CollectedTotalHairCount = {};
    SetSaveHairShieldActive = {};
    RedressForLowQuality = {};
    ActivateBoosterFromPickup = {};
    OnGameEnd = {};
    SwipeToPlayControl = {};
    FirstClickControl = {};
    ConfettiShow = {};
    TapAndHoldTutorial = {};
    ShowChestPanel = {};
    SetPitFallLocation = {};
    SendEvent = {};
    SendLevelFailed = {};
    SendHairLoss = {};
    SendBattlePassEvent = {};
    SendHighScore = {};
    BattlePassEventTheme = {};
}

} // namespace StudioZorvik
