/*
 * Passes each report straight to the analytics manager's single instance, level number first and
 * parameters unaltered; nothing is stored, checked or caught here, so what becomes of a report is
 * decided by the manager.
 */
#include "game/runner/level/LevelEvents.h"

#include "game/services/AnalyticsManager.h"

namespace StudioZorvik {

void LevelEvents::SendLevelCompleted(int level, Analytics::AnalyticsParameters parameters) {
    Analytics::AnalyticsManager::Instance()->SendLevelCompleted(level, parameters);
}

void LevelEvents::SendLevelFailed(int level, Analytics::AnalyticsParameters parameters) {
    Analytics::AnalyticsManager::Instance()->SendLevelFailed(level, parameters);
}

void LevelEvents::SendEvent(int level, const std::string& name, Analytics::AnalyticsParameters parameters) {
    Analytics::AnalyticsManager::Instance()->SendEvent(level, name, parameters);
}

} // namespace StudioZorvik
