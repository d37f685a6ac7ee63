/*
 * Shows the material that matches the sign's type, a short moment after each enable, and turns the
 * collider on only in editor mode.
 */
#include "game/runner/level/StopSign.h"

#include "game/runner/level/EditorMode.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

namespace StudioZorvik {

void StopSign::SetSign(StopSignType type) {
    for (size_t i = 0; i < signs.size(); ++i) {
        if (signs[i].signtype != type) continue;
        // A sign entry without a material at its index leaves the renderers as they are.
        if (i >= materials.size()) return;
        for (const auto& r : renderers)
            if (r) r->SetSharedMaterial(materials[i]);
        return;
    }
}

void StopSign::OnEnable() {
    if (engine::Collider* c = col.Get()) c->SetEnabled(EditorMode::IsActive());
    engine::Ref<StopSign> self = this;
    signCall_.Kill();
    // The type is read when the call fires, so a signType assigned within SignDelay of enabling
    // still decides the material.
    signCall_ = engine::DelayedCall::Run(SignDelay, [self] {
        if (StopSign* s = self.Get()) s->SetSign(s->signType);
    });
}

void StopSign::OnDisable() {
    signCall_.Kill();
}

} // namespace StudioZorvik
