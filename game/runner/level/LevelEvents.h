#pragma once
// The analytics the level parts send through the analytics facade: the level-completed and level-failed
// reports and plain events, each with the current level number first and its parameters in order.

#include "game/runner/player/RunnerLinks.h"

#include <string>

namespace StudioZorvik {

class LevelEvents {
public:
    LevelEvents() = delete;
    static void SendLevelCompleted(int level, const AnalyticsParams& parameters);
    static void SendLevelFailed(int level, const AnalyticsParams& parameters);
    static void SendEvent(int level, const std::string& name, const AnalyticsParams& parameters);
};

} // namespace StudioZorvik
