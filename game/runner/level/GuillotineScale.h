#pragma once
// GuillotineScale: the width of a guillotine as a level sets it: with the new models the x scale drives
// the blade's blend shape and the collider's width through the template's curves, otherwise it is the
// plain local scale.

#include "game/runner/level/TransformDataCapture.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationCurve.h"

#include <vector>

namespace engine {
class BoxCollider;
class SkinnedMeshRenderer;
} // namespace engine

namespace StudioZorvik {

class GuillotineScale : public engine::Component, public ICustomScale {
public:
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> Renderers;
    engine::AnimationCurve BlendShapeValueCurve;
    engine::Vector3 LastSettedScale;
    engine::Ref<engine::BoxCollider> Collider;
    engine::AnimationCurve ColliderSizeValueCurve;

    void SetScale(engine::Vector3 scale) override;
    engine::Vector3 GetScale() const override;
};

} // namespace StudioZorvik
