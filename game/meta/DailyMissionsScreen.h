#pragma once
// What the mission rows and the tracker ask of a daily-missions screen, whichever layout it is: the
// live screen with its day carousel (NewDailyMissionPanel) or the older one with one stored day reward
// (DailyMissionsPanel).

#include "game/meta/DailyMissionTypes.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {
class UIManager;
class ZorvikPanelController;
} // namespace StudioZorvik

namespace StudioZorvik::DailyMissions {

class DailyMissionsScreen {
public:
    virtual ~DailyMissionsScreen() = default;

    /// The tracker's sink: adds to the type's stored progress and refreshes the rows that show it.
    virtual void ProgressMadedOn(DailyMissionType type, int amount) = 0;
    virtual void SetClaimButtonText() = 0;
    virtual void CheckExclamationMark() = 0;
    virtual void OnGoButtonClicked(DailyMissionType type) = 0;
    virtual int ReplaceDiamondAmount() const = 0;
    virtual bool IsCompletedButNotDoneExist() const = 0;
    /// Whether one of today's rows shows a mission of this type and value.
    virtual bool ShowsMission(DailyMissionType type, int value) const = 0;
};

/// Where a claimed day reward is paid from: the screen's panel, its controller and the coin burst.
struct DailyRewardGrant {
    UIManager* ui = nullptr;
    ZorvikPanelController* controller = nullptr;
    engine::Transform* panel = nullptr;
    engine::SceneObject* coinPrefab = nullptr;
    engine::Transform* coinStart = nullptr;
    engine::Transform* coinTarget = nullptr;
};

/// Pays a day reward: diamonds (3000 when the amount does not read) with the money animation, the
/// transaction event and a coin burst; or the item, with its three ad counts, unlocked, equipped and
/// worn, the screen hidden and the shop opened at its kind and sub-tab. `day` (1-based) only names it
/// in the log when the item is unknown.
void GrantDailyReward(const std::string& reward, bool isDiamond, int day, const DailyRewardGrant& grant);

/// Reads the mission table and the mission texts (one per type) from an asset file.
bool LoadMissionTable(const std::string& path, std::vector<DailyMission>& missions,
                      std::vector<DailyMissionNameDetail>& names);

/// The go button's way out of the screen for a mission type (the shop, the leaderboard, the booster
/// upgrades or only closing the screen).
void RouteGoButton(DailyMissionType type, UIManager* ui, ZorvikPanelController* controller);

} // namespace StudioZorvik::DailyMissions
