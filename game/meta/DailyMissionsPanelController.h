#pragma once
// Hosts the daily-missions screen in the panel framework: opens it, runs the midnight countdowns of the
// screen and of the menu button, forwards day changes and reports the menu button's exclamation mark.

#include "game/core/records/ThemeType.h"
#include "game/framework/ZorvikAction.h"
#include "game/ui/ZorvikPanelController.h"

#include <map>
#include <string>

namespace StudioZorvik::TimeSystem {
class RemainingTimeText;
}

namespace StudioZorvik::DailyMissions {

class DailyMissionsPanel;
class DailyMissionsScreen;
class NewDailyMissionPanel;

class DailyMissionsPanelController : public ZorvikPanelController {
public:
    static inline ZorvikAction<> DailyMission_MissionRewardedCompleted;
    static inline ZorvikAction<> DailyMission_MissionRewardedSkippedOrFailed;
    static inline ZorvikAction<> DailyMission_ReplaceRewardedCompleted;
    static inline ZorvikAction<> DailyMission_ReplaceRewardedSkippedOrFailed;

    static constexpr const char* kPanelTimerId = "DailyMissionPanelRemainingTime";
    static constexpr const char* kMenuTimerId = "DailyMissionMenuViewRemainingTime";

    static DailyMissionsPanelController* Instance() { return _instance; }

    ZorvikAction<> OnNewDay;

    void Awake() override;
    void OnDestroy() override;

    void Initialize(UIManager* uiManager, int activeIndex) override;
    void ShowPanel(UI::OpenType openingSource) override;

    void ControlDailyMissionsMenuButtonInteractable(bool interactable);
    void CheckExlamationMark();
    void DayChanged();
    void RewindNextDay();
    void SetRemainingText(std::string id, TimeSystem::RemainingTimeText* text);
    void MoveNewDay();

    NewDailyMissionPanel* LivePanel() const { return _newDailyMissionsPanel; }
    /// The older layout when it stands first in the panel list (null otherwise).
    DailyMissionsPanel* OlderPanel() const { return _dailyMissionsPanel; }
    /// Whether the older layout is the one in use (remote "daily_mission_older_panel_active").
    bool UsesOlderPanel() const { return _usesOlderPanel; }
    bool HasTimer(const std::string& id) const { return _remainingTimeTexts.count(id) > 0; }

private:
    void SetTimer(const std::string& id, TimeSystem::RemainingTimeText* text);
    void OnEventUnlocked(ThemeType theme);

    static inline DailyMissionsPanelController* _instance = nullptr;
    /// The screen in use: the live one, or the older one when chosen.
    DailyMissionsScreen* ActiveScreen() const;
    void InitializeActivePanel();

    DailyMissionsPanel* _dailyMissionsPanel = nullptr;
    NewDailyMissionPanel* _newDailyMissionsPanel = nullptr;
    bool _usesOlderPanel = false;
    std::map<std::string, TimeSystem::RemainingTimeText*> _remainingTimeTexts;
    bool _subscribed = false;
};

} // namespace StudioZorvik::DailyMissions
