/*
 * Reports a shown daily-missions screen to analytics and to the UI manager, skipping whichever of
 * the two has no instance.
 */
#include "game/meta/DailyMissionsScreen.h"

#include "game/core/PrefManager.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"

#include <string>

namespace StudioZorvik::DailyMissions {

void AnnounceScreenShown(UIManager* uiManager, bool& firstTimeShown,
                         TimeSystem::RemainingTimeText* remaining) {
    if (AnalyticsManager* a = AnalyticsManager::Instance())
        a->SendPanelShown(PrefManager::GetLevel(), "daily_mission");
    if (firstTimeShown) {
        // The caller owns this flag, so clearing it through the reference makes later showings
        // skip the hand-over of the countdown text while still reporting and freeing the button.
        firstTimeShown = false;
        if (uiManager != nullptr && remaining != nullptr)
            UIManager::Raise(uiManager->OnSetDailyMissionRemainingText,
                             std::string(DailyMissionsPanelController::kPanelTimerId), remaining);
    }
    if (uiManager != nullptr)
        UIManager::Raise(uiManager->OnControlDailyMissionMenuViewButtonInteractable, true);
}

} // namespace StudioZorvik::DailyMissions
