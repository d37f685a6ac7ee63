/*
 * Sends a scale either to the transform or to the blend shapes and collider, and reads it back
 * from the matching place.
 */
#include "game/runner/level/GuillotineScale.h"

#include "game/core/RemoteValues.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace StudioZorvik {

void GuillotineScale::SetScale(engine::Vector3 s) {
    // Kept in both modes: with new models the transform stays untouched and GetScale returns this
    // copy.
    LastSettedScale = s;
    if (!RemoteValues::IsNewModelsOn()) {
        GetTransform()->SetLocalScale(s);
        return;
    }
    const float w = BlendShapeValueCurve.Evaluate(s.x);
    for (const auto& r : Renderers)
        if (r) r->SetBlendShapeWeight(0, w);
    if (engine::BoxCollider* box = Collider.Get()) {
        engine::Vector3 size = box->Size();
        size.x = ColliderSizeValueCurve.Evaluate(s.x);
        box->SetSize(size);
    }
}

engine::Vector3 GuillotineScale::GetScale() const {
    return RemoteValues::IsNewModelsOn() ? LastSettedScale : GetTransform()->LocalScale();
}

} // namespace StudioZorvik
