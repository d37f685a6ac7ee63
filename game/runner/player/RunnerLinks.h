#pragma once
// RunnerLinks: what the player, the run end, the revive and the run camera need from parts of the game
// that are wired in by their own owners: the level in play (borders, fall limit, respawn points, the
// finish ladder, floor buttons, track objects), the player's visuals, the boosters and the run screens.
// Each owner fills its hooks when it starts; an empty hook is skipped and its query answers the neutral
// value given with it, so the runner keeps working on a bare test level.

#include "game/core/records/BoosterType.h"
#include "game/core/records/GameResult.h"

#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Collider;
class SceneObject;
class Transform;
struct SpringParameters;
} // namespace engine

namespace StudioZorvik {

class FinishMultiplierIdentity;
class PlayerController;

struct RunnerLinks {
    RunnerLinks() = delete;

    // ---- The level in play ------------------------------------------------------------------------
    /// Lowest top point of the road pieces minus 20 (default: the hub's initial limit).
    static inline std::function<float()> FindLowerLimit;
    /// Lowest top point of the road pieces; unset: no check of a runner stuck below the road.
    static inline std::function<float()> LowestRoadTop;
    /// Allowed x range of the player: x the smallest, y the largest (default -5..5).
    static inline std::function<engine::Vector2()> LevelBorder;
    /// The level's player start point.
    static inline std::function<engine::Transform*()> PlayerPoint;
    /// Player's start z and current z (default: 0 and the player's z).
    static inline std::function<std::vector<float>()> GetPlayerZPositions;
    /// Placed respawn-point objects that have at least one child (their first child is the spawn spot).
    static inline std::function<std::vector<engine::Transform*>()> RespawnPoints;
    /// Hides track objects less than 3 ahead of the player.
    static inline std::function<void(engine::Transform* player)> ForceCheckTrackObjects;
    /// Presses the floor button on the collider's object or its parents.
    static inline std::function<void(engine::Collider* other)> PressActivaterButton;
    /// The fever switch gives every swing of the level the same forward speed.
    static inline std::function<void(float speed)> SetSwingSpeeds;
    /// While the player rides a moving road steering moves the transform; off it, the body.
    static inline bool PlayerIsInMovingRoad = true;
    /// A chest key was picked up in this run.
    static inline std::function<bool()> ChestKeyTaken;

    // ---- Finish ladder ---------------------------------------------------------------------------
    static inline std::function<void(bool)> SetActiveFinishMultipliers;
    static inline std::function<void(bool)> ActivateFinishMultipliers;
    static inline std::function<void(float)> ActivatePodyumLight;
    static inline std::function<void()> UpdateFinishMultiplierText;
    static inline std::function<FinishMultiplierIdentity*()> GetLastHighScoreMultiplier;
    static inline std::function<void(FinishMultiplierIdentity*)> SetLastHighScoreMultiplier;
    static inline std::function<int(const FinishMultiplierIdentity*)> MultiplierIndex;
    static inline std::function<bool(const FinishMultiplierIdentity*)> IsHighScoreMultiplier;
    /// World height of the step.
    static inline std::function<float(const FinishMultiplierIdentity*)> StepHeight;
    /// The ladder's last high-score step.
    static inline std::function<FinishMultiplierIdentity*()> LastHighScoreStep;

    // ---- Run screens -------------------------------------------------------------------------------
    /// The run is over: the level-end chain shows the result after the delay.
    static inline std::function<void(GameResult, float delay)> OnGameEnd;
    static inline std::function<void(bool)> SwipeToPlayControl;
    static inline std::function<void()> ConfettiShow;
    static inline std::function<void()> ShowChestPanel;

    /// Empties every hook (tests, scene changes).
    static void Reset();
};

} // namespace StudioZorvik
