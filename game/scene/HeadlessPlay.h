#pragma once
// Plays levels without a window, the way a player would: boots, taps to start, steers with a scripted
// player's finger (SteeringFinger with a player's settings: it goes for the hair, dodges what ends the run
// and pays the blades no heed), and on the level-end screens taps Get after a win or Retry after a fail. One
// line per level:
//     level 3 id 3 Win diamonds 45
// followed by the screens the level end went through on the way (RunScreenTaps taps them as a player
// would: the chests and continue of the chest room, the showroom's claim prize or its lose button, and the
// shop a claimed prize opens, left through its back button):
//     level 13 id 150 Win diamonds 130 chest room gift box
// A screen on which nothing moves on for `stuckSeconds` of game time ends the play as stuck.
// With `details` each line also says whether the finish was reached, the ladder step the hair reached
// and the hair's length at the finish:
//     level 3 id 48 Win diamonds 20 finish reached step 25 hair 12
// With `levelIds` those levels are played in that order (the level order is set to them). Checking
// (`details`), the finger is held still so the runner keeps its lane, and a lost level is not retried.
// With a `finger` the run is steered by it instead (the level check's steering finger).

#include "game/scene/Boot.h"

#include "engine/core/Math.h"
#include <functional>

#include <ostream>
#include <string>
#include <vector>

namespace StudioZorvik {

/// A finger that steers a run: it goes down where the play puts it, then the play slides it each
/// frame (two frames of the game apart) to where the finger says, and lifts it when the run ends.
class RunFinger {
public:
    virtual ~RunFinger() = default;
    /// A run starts with the finger down at `at` (screen pixels).
    virtual void Begin(engine::Vector2 at) = 0;
    /// Where the finger slides to next, from `at`.
    virtual engine::Vector2 Next(engine::Vector2 at) = 0;
};

struct HeadlessPlayOptions {
    BootOptions boot;
    int levels = 1;
    /// Game seconds without a change of screen after which the play counts as stuck.
    float stuckSeconds = 120.0f;
    bool details = false;
    /// Level ids to play in this order; empty: the game's own order. `levels` 0 plays them all.
    std::vector<int> levelIds;
    /// Called once the boot has started, before the first frame (a frame probe adds its systems here).
    std::function<void(GameBoot&)> onStarted;
    /// Steers each run in place of the player's finger; none: the player's finger. Not owned.
    RunFinger* finger = nullptr;
};

/// One played level as the check reports it.
struct LevelOutcome {
    int levelId = 0;
    /// "Win", "Fail" or "Stuck".
    std::string result;
    bool finishReached = false;
    /// The ladder step the hair reached; -1 none.
    int step = -1;
    int hair = 0;
    /// Hair units the saws and guillotines cut off in the run.
    int cut = 0;
};

struct HeadlessPlayReport {
    bool ok = false;
    int levelsPlayed = 0;
    std::vector<std::string> lines;
    /// Levels whose finish was not reached (with `details`).
    std::vector<int> missedFinish;
    /// Per level played, in order.
    std::vector<LevelOutcome> outcomes;
    std::string error;
};

/// The ids of every shipped level, in the order of the level index.
std::vector<int> ShippedLevelIds();

/// Plays and writes each level's line to `out` as it is played.
HeadlessPlayReport HeadlessPlay(const HeadlessPlayOptions& options, std::ostream& out);

} // namespace StudioZorvik
