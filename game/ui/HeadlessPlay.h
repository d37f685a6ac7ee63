#pragma once
// Plays levels without a window, the way a player would: boots, taps to start, steers with a scripted
// finger, and on the level-end screens taps Get after a win or Retry after a fail. One line per level:
//     level 3 id 3 Win diamonds 45
// A screen on which nothing moves on for `stuckSeconds` of game time ends the play as stuck.

#include "game/core/Boot.h"

#include <ostream>
#include <string>
#include <vector>

namespace StudioZorvik {

struct HeadlessPlayOptions {
    BootOptions boot;
    int levels = 1;
    /// Game seconds without a change of screen after which the play counts as stuck.
    float stuckSeconds = 120.0f;
};

struct HeadlessPlayReport {
    bool ok = false;
    int levelsPlayed = 0;
    std::vector<std::string> lines;
    std::string error;
};

/// Plays and writes each level's line to `out` as it is played.
HeadlessPlayReport HeadlessPlay(const HeadlessPlayOptions& options, std::ostream& out);

} // namespace StudioZorvik
