#pragma once
// What the mission rows and the tracker ask of a daily-missions screen, whichever layout it is: the
// live screen with its day carousel (NewDailyMissionPanel) or the older one with one stored day reward
// (DailyMissionsPanel).

#include "game/meta/DailyMissionTypes.h"
#include "game/meta/DailyMissionsPrefManager.h"

#include <algorithm>
#include <cstddef>

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {
namespace TimeSystem {
class RemainingTimeText;
}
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

/// Both layouts fill their rows the same way: the week day's missions (the last listed day past the
/// list's end), then the day's replacements in the rows that were replaced. Returns the day filled.
template <class Row, class SetRow>
DailyMissionDayInfo FillDayRows(const std::vector<DailyMissionDayInfo>& missionList,
                                const std::vector<Row*>& rows, SetRow setRow) {
    const int week = std::clamp(DailyMissionsPrefManager::CurrentWeekDay, 1, 7);
    DailyMissionDayInfo day =
        missionList[std::min<std::size_t>(static_cast<std::size_t>(week - 1), missionList.size() - 1)];
    const std::size_t shown = std::min(day.DayMissionIds.size(), rows.size());
    for (std::size_t i = 0; i < shown; ++i)
        if (rows[i] != nullptr) setRow(rows[i], static_cast<int>(i), day.DayMissionIds[i]);
    const std::vector<int> replaced = DailyMissionsPrefManager::ReplacedIndexList();
    for (std::size_t k = 0; k < replaced.size() && k < day.DayReplaceMissionIds.size(); ++k) {
        const int row = replaced[k];
        if (row < 0 || row >= static_cast<int>(rows.size()) || rows[static_cast<std::size_t>(row)] == nullptr)
            continue;
        setRow(rows[static_cast<std::size_t>(row)], row, day.DayReplaceMissionIds[k]);
    }
    return day;
}

/// What either layout does each time it is shown: the panel's analytics line, on the first showing its
/// countdown text handed to the panel timer, and the menu button usable again (the controller made it
/// non-interactable while opening the screen).
void AnnounceScreenShown(UIManager* uiManager, bool& firstTimeShown,
                         TimeSystem::RemainingTimeText* remaining);

} // namespace StudioZorvik::DailyMissions
