#pragma once
// Turns what happens in the game into daily-mission progress: once per app run it subscribes to the
// events of the game manager, the runner, the money store, the boosters, the win screen, the UI
// manager, fever mode and the ad controller, and forwards each to the panel as an amount of a type.

#include "game/core/records/BoosterType.h"
#include "game/core/records/ShopTypes.h"
#include "game/meta/DailyMissionTypes.h"

#include "engine/core/Component.h"

namespace StudioZorvik::DailyMissions {

class DailyMissionsScreen;

class DailyMissionsTrackerManager : public engine::Component {
public:
    /// The screen that receives the progress (the live layout unless the older one is chosen).
    DailyMissionsScreen* DailyMissionsPanel = nullptr;
    bool isInitialized = false;

    /// Subscribes once (later calls return at once) and counts the login mission.
    void Initialize();
    void OnDestroy() override;
    /// Counts the login mission; the panels call it after every initialisation of the day's data.
    void DayChanged();

    void OnGameResultDetermined(bool win);
    void OnSuccessFullyCollectedBooster(int n);
    void OnSuccessFullyCollectedHairWithMagnetBooster(int n);
    void OnSuccessFullyCollectedHairWithx2Booster(int n);
    void OnSuccessFullyCollectedKeys(int n);
    void OnSuccessFullyCollectedMegaHair(int n);
    void OnSuccessFullyCollectedNormalHair(int n);
    void OnSuccessFullyCollectedPlayerTouchedSwing(int n);
    void OnSuccessFullyLostHair(int lost);
    void OnPlayerMadeNewHighScore();
    void OnPlayerLostHair(int hairBefore, int lost);
    void OnLeaderboardFullScreenOpened();
    void OnLeaderboardNameChanged();
    void OnPlayerAddedHairScore(int score);
    void OnPlayerEarnedDiamond(int amount);
    void OnPlayerSpendDiamond(int amount);
    void OnBoosterUpgraded(BoosterSystem::BoosterType type);
    void OnDynamicRewardedSuccesfullyMultipliedBy5();
    void OnStartLongerActivated();
    void OnFeverActivated();
    void OnAnyRewardedCompleted();
    void OnPlayerChangedItem(ShopType type);
    void OnShopItemUnlocked(ShopType type);
    void OnLoginToTressvale();
    void CountHairStyleLevel();

private:
    void Add(DailyMissionType type, int amount);
};

} // namespace StudioZorvik::DailyMissions
