#pragma once
// The hooks through which the lower layers (services, runner, track, core) reach the parts of the game
// above them. The boot installs the ones the scene layer answers before the first scene loads; the
// others are filled by their owners as they start (the UI manager, the level builder). Once the game
// scene has started, every hook listed here must be set: the boot logs each one that is not and stops
// the game with exit code 1.

#include <string>
#include <vector>

namespace StudioZorvik {

struct GameLinks {
    GameLinks() = delete;

    /// Points the hooks the scene layer answers at the game's classes.
    static void Install();
    /// Empties every hook of the tables below (the end of a game run, tests).
    static void Reset();
    /// The name ("Struct::Hook") of every hook still empty, in table order.
    static std::vector<std::string> EmptyHooks();
    /// Logs one error line per empty hook; the number of lines.
    static int ReportEmptyHooks();
};

} // namespace StudioZorvik
