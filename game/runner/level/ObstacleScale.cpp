/*
 * Turns a level's scale into the barrier's shape in two steps. SetScale first maps x and z through
 * the blend shape curves to weights; those weights, not the raw scale, then feed the curves for
 * pipes, warning sign, wheel and collider. The slide distances repeat the first step from the
 * stored scale.
 */
#include "game/runner/level/ObstacleScale.h"

#include "game/core/RemoteValues.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace StudioZorvik {

void ObstacleScale::SetScale(engine::Vector3 s) {
    // Stored before the model check because both motion values read it with either model set, and
    // GetScale returns it for the new models, whose local scale is not written here.
    LastSettedScale = s;
    if (!RemoteValues::IsNewModelsOn()) {
        GetTransform()->SetLocalScale(s);
        return;
    }
    const float tx = BlendShapeXValueCurve.Evaluate(s.x);
    const float tz = BlendShapeZValueCurve.Evaluate(s.z);
    for (const auto& r : Renderers) {
        if (!r) continue;
        r->SetBlendShapeWeight(0, tx);
        r->SetBlendShapeWeight(1, tz);
    }
    // The cast drops the fraction: 3.9 gives 3, so pipes 0 to 2 show and the others hide. A result
    // below 1 hides them all.
    const int pipes = static_cast<int>(PipeZCountCurve.Evaluate(tz));
    for (size_t i = 0; i < Pipes.size(); ++i)
        if (Pipes[i]) Pipes[i]->SetActive(static_cast<int>(i) < pipes);
    if (engine::Transform* g = PipeGroup.Get()) {
        engine::Vector3 scale = g->LocalScale();
        scale.x = PipeXScaleCurve.Evaluate(tx);
        g->SetLocalScale(scale);
    }
    if (engine::Transform* w = Warning.Get()) {
        engine::Vector3 p = w->LocalPosition();
        p.x = WarningXCurve.Evaluate(tx);
        p.y = WarningYCurve.Evaluate(tz);
        w->SetLocalPosition(p);
    }
    if (engine::Transform* w = Wheel.Get()) {
        engine::Vector3 p = w->LocalPosition();
        p.x = WheelXCurve.Evaluate(tx);
        w->SetLocalPosition(p);
    }
    if (engine::Transform* c = Collider.Get()) {
        engine::Vector3 scale = c->LocalScale();
        scale.x = ColliderXCurve.Evaluate(tx);
        scale.z = ColliderZCurve.Evaluate(tz);
        c->SetLocalScale(scale);
    }
}

engine::Vector3 ObstacleScale::GetScale() const {
    return RemoteValues::IsNewModelsOn() ? LastSettedScale : GetTransform()->LocalScale();
}

float ObstacleScale::GetMotionXValue() const {
    return MotionXCurve.Evaluate(BlendShapeXValueCurve.Evaluate(LastSettedScale.x));
}

// The lengthways distance takes the z weight, although its second curve is named for Y.
float ObstacleScale::GetMotionZValue() const {
    return MotionYCurve.Evaluate(BlendShapeZValueCurve.Evaluate(LastSettedScale.z));
}

} // namespace StudioZorvik
