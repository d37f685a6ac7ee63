#pragma once
// The daily missions' entry in the main menu: shown from a remote level on while the missions are on,
// with the countdown to midnight and a wobbling exclamation mark while a finished mission waits to be
// collected; a tap opens the screen.

#include "game/ui/MenuView.h"

namespace engine {
class Image;
}

namespace StudioZorvik::TimeSystem {
class RemainingTimeText;
}

namespace StudioZorvik::DailyMissions {

class DailyMissionMenuView : public MenuView {
public:
    engine::Image* _exclamationMarkImage = nullptr;
    TimeSystem::RemainingTimeText* _dailyMissionMenuViewTimeText = nullptr;

    void Initialize(UIManager* uiManager) override;
    void ShowView() override;
    void HideView() override;
    bool CanShown() override;
    void OnButtonClicked() override;
    void OnFirstTimeShown() override;
    void OnMenuLaidOut() override;

    void CheckCompletedButNotDoneExist(bool exist);
    void SetButtonInteractable(bool interactable);

    /// The panel's own openings, run each time the menu is laid out: once at the remote level count,
    /// and once per app run when today's five missions are complete and the reward is unclaimed.
    static void CheckForceLanding(int passedLevelCount);
    static inline bool _forceOpenedThisRun = false;

private:
    int WobbleId() const;
    bool _subscribed = false;
};

/// Opens the daily-missions screen as the menu button does.
void ShowDailyMissionsPanel();

} // namespace StudioZorvik::DailyMissions
