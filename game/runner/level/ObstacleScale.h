#pragma once
// ObstacleScale: the size of an electric barrier as a level sets it. With the new models the scale
// drives the barrier's blend shapes, pipe count, pipe group, wheel, warning sign and collider through
// the template's curves; with the old ones it is the plain local scale. It also gives the static
// obstacle's slide distances.

#include "game/runner/level/TransformDataCapture.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationCurve.h"

#include <vector>

namespace engine {
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
} // namespace engine

namespace StudioZorvik {

class ObstacleScale : public engine::Component, public ICustomScale {
public:
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> Renderers;
    engine::AnimationCurve BlendShapeZValueCurve;
    engine::AnimationCurve BlendShapeXValueCurve;
    engine::AnimationCurve PipeXScaleCurve;
    engine::AnimationCurve PipeZCountCurve;
    engine::AnimationCurve WheelXCurve;
    engine::AnimationCurve WarningYCurve;
    engine::AnimationCurve WarningXCurve;
    engine::AnimationCurve ColliderZCurve;
    engine::AnimationCurve ColliderXCurve;
    engine::AnimationCurve MotionXCurve;
    engine::AnimationCurve MotionYCurve;
    std::vector<engine::Ref<engine::SceneObject>> Pipes;
    engine::Ref<engine::Transform> PipeGroup;
    engine::Ref<engine::Transform> Collider;
    engine::Ref<engine::Transform> Wheel;
    engine::Ref<engine::Transform> Warning;
    engine::Vector3 LastSettedScale;

    void SetScale(engine::Vector3 scale) override;
    engine::Vector3 GetScale() const override;
    /// Sideways and lengthways slide distances of the static obstacle.
    float GetMotionXValue() const;
    float GetMotionZValue() const;
};

} // namespace StudioZorvik
