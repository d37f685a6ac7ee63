#pragma once
// The analytics the level parts send through the analytics facade: the level-completed and level-failed
// reports and plain events, each with the current level number first and its parameters in order.

#include "game/services/AnalyticsParameters.h"

#include <string>

namespace StudioZorvik {

class LevelEvents {
public:
    LevelEvents() = delete;
    static void SendLevelCompleted(int level, Analytics::AnalyticsParameters parameters);
    static void SendLevelFailed(int level, Analytics::AnalyticsParameters parameters);
    static void SendEvent(int level, const std::string& name, Analytics::AnalyticsParameters parameters);
};

} // namespace StudioZorvik
