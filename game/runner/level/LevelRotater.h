#pragma once
// LevelRotater: placed at a corner of the track, it turns the whole level around the runner so that the
// stretch beyond the corner lies ahead again, then moves the road colliders under the new stretch. The
// heading after the turn is `direction` x 90 degrees. It turns once per placement; a pooled rotater
// placed again is armed again.

#include "game/runner/level/CapturedData.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

namespace engine {
class Collider;
class SceneObject;
class SpringEffector;
class Transform;
} // namespace engine

namespace StudioZorvik {

class LevelRotater : public engine::Component {
public:
    static constexpr float LinkDelay = 0.04f;
    static constexpr float TurnTime = 0.3f;
    static constexpr float TurnEffectorRadius = 20.0f;
    static constexpr float EffectorOffDelay = 0.2f;

    LevelRotationDirection direction = LevelRotationDirection::left;
    engine::Ref<engine::SceneObject> levelEnvironment;
    engine::Ref<engine::SceneObject> roadColliderPoint;
    engine::Ref<engine::SpringEffector> effector;
    engine::Ref<engine::SceneObject> rotatePivot;
    engine::Ref<engine::SceneObject> roadColliders;
    engine::Ref<engine::Collider> trigger;
    bool isRotated = false;

    RotationPointData GetData() const { return RotationPointData{direction}; }
    void SetData(const RotationPointData& data) { direction = data.direction; }
    /// Heading in degrees about the vertical axis after the turn.
    float TargetHeading() const { return static_cast<float>(static_cast<int>(direction)) * 90.0f; }
    void RotateLevel(engine::SceneObject* runner);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::DelayedCallHandle linkCall_;
};

} // namespace StudioZorvik
