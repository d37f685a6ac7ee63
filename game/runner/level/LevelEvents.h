#pragma once
// The analytics the level parts send, in one place: the level-completed and level-failed reports and
// plain events, each with the current level number first and its parameters in the order given.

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
