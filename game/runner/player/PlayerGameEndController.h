#pragma once
// PlayerGameEndController: ends a run exactly once, either as a win at the finish (walk to the finish
// point, dance, hand over to the camera's level-end orbit and the hair hold) or as a failure (fail
// animation, analytics, the UI's level-end chain, camera stop and ragdoll).

#include "game/framework/EnumNames.h"
#include "game/runner/player/ObstacleType.h"

#include "engine/core/Component.h"

#include <string>

namespace engine {
class Collider;
}

namespace StudioZorvik {

class PlayerController;
class PlayerMovementController;
class HairBaseController;
namespace SkinSystem {
class ModelInfo;
}

/// Names sent as "obstacle_type".
ZORVIK_ENUM(FailEventType, int, obstacle = 0, pit_fall = 1, level_end = 2, fail_on_stick = 3,
            static_obstacle = 4, dynamic_obstacle = 5);
/// Names sent as "obstacle_position".
ZORVIK_ENUM(HorizontalLocation, int, left = 0, mid = 1, right = 2, level_end = 3);

class PlayerGameEndController : public engine::Component {
public:
    PlayerController* playerController = nullptr;

    StudioZorvik::HairBaseController* GetHairBaseController() const;
    SkinSystem::ModelInfo* GetModelInfo() const;
    PlayerMovementController* movementController() const;

    void AwakeM(PlayerController* hub) { playerController = hub; }
    /// Ends the run (once).
    void GameEnd(bool isWin, const std::string& failAnimName, engine::Collider* other,
                 ObstacleType obstacleType);
    /// Hand-over to the level-end camera.
    void GameEndCameraEvent();
    /// Lane of x within [-levelBorder, levelBorder]: thirds left / mid / right; outside it: mid.
    static HorizontalLocation FindHorizontalLocation(float levelBorder, float x);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTouchedFinish(engine::Collider* other);
    void OnTouchedFailCollider(engine::Collider* other);
    void Win();
    void Fail(const std::string& failAnimName, ObstacleType obstacleType);
};

} // namespace StudioZorvik
