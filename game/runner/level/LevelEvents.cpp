#include "game/runner/level/LevelEvents.h"

#include "game/services/AnalyticsManager.h"

namespace StudioZorvik {

namespace {

Analytics::AnalyticsParameters ToFacade(const AnalyticsParams& parameters) {
    Analytics::AnalyticsParameters out;
    for (const auto& [key, value] : parameters)
        std::visit([&out, &key](const auto& v) { out.Set(key, v); }, value);
    return out;
}

} // namespace

void LevelEvents::SendLevelCompleted(int level, const AnalyticsParams& parameters) {
    Analytics::AnalyticsManager::Instance()->SendLevelCompleted(level, ToFacade(parameters));
}

void LevelEvents::SendLevelFailed(int level, const AnalyticsParams& parameters) {
    Analytics::AnalyticsManager::Instance()->SendLevelFailed(level, ToFacade(parameters));
}

void LevelEvents::SendEvent(int level, const std::string& name, const AnalyticsParams& parameters) {
    Analytics::AnalyticsManager::Instance()->SendEvent(level, name, ToFacade(parameters));
}

} // namespace StudioZorvik
