#pragma once
// The story walked without a window, the way a player would: boots, taps the menu's story button,
// drags the area's joystick toward the story point the arrow points at, reads each dialog (typing
// shown at once, the next button, a choice picked by the seeded random generator), and passes the cut
// points it meets by paying hair score when it has enough, else by the rewarded skip. One line per
// story point reached:
//     story point 1: character -1 Guide, dialog 0 (4 speeches)
//     story point 2: building 0 school, cut point 50 hair score passed by a rewarded ad
// When the story ends it goes back to the runway and, when the menu says the story continues, enters
// again. Two walks with one seed print the same lines.

#include "game/scene/Boot.h"

#include "engine/core/Math.h"

#include <ostream>
#include <string>
#include <vector>

namespace engine {
class InputSystem;
}

namespace StudioZorvik::IdleStory {

class IdleAreaController;

struct StoryWalkOptions {
    BootOptions boot;
    /// Story points to reach.
    int points = 1;
    /// Game seconds a story point may take before the walk counts as stuck.
    float stuckSeconds = 90.0f;
};

struct StoryWalkReport {
    bool ok = false;
    int pointsReached = 0;
    bool storyEnded = false;
    std::vector<std::string> lines;
    std::string error;
};

StoryWalkReport StoryWalk(const StoryWalkOptions& options, std::ostream& out);

/// Which way a walker heads for a place in the town, as a player would go: into and out of a building
/// through its door, and round what stands in the way (a walker that stops getting closer sidesteps for
/// a moment, to alternate sides).
class StoryPath {
public:
    /// The unit direction (x, z) to walk this frame.
    engine::Vector2 Direction(const IdleAreaController& area, engine::Vector3 from, engine::Vector3 target);

private:
    engine::Vector3 waypoint_;
    float best_ = 1e9f;
    int since_ = 0, detour_ = 0;
    float side_ = 1;
};

/// The same walk as a finger called once a frame (the window's scripted play): it taps the menu's story
/// button, drags the joystick toward the next story point, and in a dialog taps its buttons a little
/// slower than a reader would. After `points` story points it lets go and leaves the screen as it is.
class StoryFinger {
public:
    explicit StoryFinger(int points) : points_(points) {}
    void operator()(int frame, engine::InputSystem& input);
    int PointsReached() const { return reached_; }

private:
    enum class Phase { WaitMenu, TapButton, Walking, Done };
    void Press(engine::InputSystem& input, engine::Vector2 at);
    void Lift(engine::InputSystem& input);
    bool TapNextButton(engine::InputSystem& input);
    Phase phase_ = Phase::WaitMenu;
    int points_ = 1;
    int reached_ = 0;
    int since_ = 0;
    int lastPoint_ = -100;
    bool held_ = false;
    bool tapping_ = false;
    engine::Vector2 at_;
    StoryPath path_;
};

} // namespace StudioZorvik::IdleStory
