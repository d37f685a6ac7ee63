#pragma once
// SteeringFinger: a finger that steers a run the way a player does (the headless play's finger, and the
// level check's steering finger). It looks at the stretch of track
// the screen shows ahead of the runner (pickups, cutters, barriers, fail colliders and the road under
// it) and its hair, picks the line that takes the most hair past the fewest cuts and keeps body and
// hair out of what ends the run,
// and slides the held finger to put the runner on that line, through the same touches a window gets.
//
// As a player it is bound by:
// - what it sees: only objects within `viewAhead` units in front of the runner, as they stand; an object
//   seen going to and fro is known by every place it was seen over the last `memory` seconds, one that
//   moves on by its last places;
// - its reaction time: the line it steers for is chosen from what it saw `reactionTime` seconds ago;
// - its finger: the finger slides at most `fingerSpeed` pixels a second.
// It never lifts the finger during a run (so it never waits for a gap) and reads nothing of a level but
// what the built scene shows.

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

#include <deque>
#include <vector>

namespace engine {
class Collider;
}

namespace StudioZorvik {

struct SteeringFingerSettings {
    /// Seconds between seeing something and steering for it.
    float reactionTime = 0.25f;
    /// The fastest slide of the finger, in screen pixels a second (a 720-wide screen in 0.6 s).
    float fingerSpeed = 1200.0f;
    /// How far ahead of the runner the screen shows the track, in world units.
    float viewAhead = 30.0f;
    /// Seconds over which the places of an object going to and fro are remembered (the slowest swing
    /// of the levels takes 2.8 s there and back).
    float memory = 3.0f;
    /// Seconds over which the hair's widest swing to the sides (and its reach behind) is remembered.
    float hairMemory = 1.0f;
    /// How dear a cut makes a line: 1 steers round the blades as the level check does; 0 is a player
    /// who goes for the hair and pays the blades no heed (what ends the run is always kept clear of).
    float cutCaution = 1.0f;
    /// A player heads for the next hair in sight at once rather than at the last moment: each slice of
    /// the line costs this much per cell it lies off the next pickup ahead. 0: no pull.
    float eagerness = 0.0f;
    /// A held finger is not steady: it drifts up to this many screen pixels about where it means to be.
    float sway = 0.0f;
    /// Seed of the drift.
    int seed = 1;

    /// A player's finger: it goes for the hair it sees and dodges what ends the run, a little later
    /// and a little slower than the level check's, and it drifts.
    static SteeringFingerSettings Player(int seed);
};

class SteeringFinger {
public:
    /// What the finger makes of a thing it sees.
    enum class Kind { Ends, Cuts, Gives, Ground };

    /// A thing as seen at one moment: its world x and z extent, and the hair it is worth (Gives).
    struct Seen {
        Kind kind = Kind::Ground;
        float xMin = 0, xMax = 0, zMin = 0, zMax = 0;
        float worth = 0;
        const engine::Collider* id = nullptr;
    };

    /// One moment of the view: the runner and the things on the track ahead.
    struct View {
        float time = 0;
        float runnerX = 0, runnerZ = 0;
        /// How far the hair reaches behind the runner and to its sides.
        float hairBack = 0, hairHalf = 0;
        /// How far out to the sides the hair has swung lately: the spring-bone hair whips from side to
        /// side after a lane change and keeps swinging for a while, so where it was lately is where it
        /// may be when the runner passes something.
        float hairSwing = 0;
        std::vector<Seen> things;
        /// The line chosen before, from `keptZ` on (empty: none): close ahead, the new line keeps to it
        /// rather than change its mind.
        std::vector<float> kept;
        float keptZ = 0;
        /// As in the settings.
        float cutCaution = 1.0f;
        float eagerness = 0.0f;
    };

    explicit SteeringFinger(SteeringFingerSettings settings = {});

    /// A new run, the finger down at `at` (screen pixels): forgets what it saw.
    void Begin(engine::Vector2 at);
    /// Looks, plans and returns where the finger slides to this frame.
    engine::Vector2 Next(engine::Vector2 at);

    /// The line's x a little ahead of the runner, from the last plan.
    float TargetX() const { return targetX_; }
    const SteeringFingerSettings& Settings() const { return settings_; }

    /// The plan on its own (for tests): the x the runner should hold at each `step` of z from the view's
    /// runner on, within [xMin, xMax], moving at most `maxShift` per step.
    static std::vector<float> PlanLine(const View& view, float xMin, float xMax, float step, float length,
                                       float maxShift);
    /// The view of the scene as it stands now (empty without a runner).
    View Look(float viewAhead) const;

    /// The runner moves about this many times the finger's slide (in world units of the run camera),
    /// once the movement's lagging anchor has caught up.
    static constexpr float SlideGain = 2.4f;

private:
    /// The view seen `reactionTime` ago, with each moving thing widened to where it was seen lately.
    View Recalled(float now) const;
    float WorldPerPixel() const;

    SteeringFingerSettings settings_;
    std::deque<View> views_;
    std::vector<engine::Ref<engine::Collider>> colliders_;
    engine::Vector2 finger_;
    /// Where the run's finger went down; the finger stays on the screen around it.
    float startX_ = 0;
    /// The movement's anchor as the finger expects it to follow (screen pixels).
    float anchorX_ = 0;
    int lastFrame_ = -1;
    float lastTime_ = 0;
    float targetX_ = 0;
    engine::Rng swayRandom_;
    float swayX_ = 0;
    std::vector<float> line_;
    float lineZ_ = 0;
};

} // namespace StudioZorvik
