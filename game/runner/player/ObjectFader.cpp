/*
 * Compares the prop's place with the character's each frame and fades or restores the prop when a
 * threshold is crossed. _isFaded records which side it is on, so Fade and ResetFade run once per
 * change.
 */
#include "game/runner/player/ObjectFader.h"

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace StudioZorvik {

std::vector<engine::Renderer*> ObjectFader::ListedRenderers() const {
    std::vector<engine::Renderer*> out;
    auto listed = [&out](const engine::Renderer* r) {
        return std::find(out.begin(), out.end(), r) != out.end();
    };
    // Reset-list renderers come first and keep their order; the second pass appends those not yet
    // listed, so none is returned twice.
    for (const SharedMaterialResetItem& e : SharedMaterialResetList) {
        engine::Renderer* r = e.renderer.Get();
        if (r == nullptr || dynamic_cast<engine::ParticleSystemRenderer*>(r) != nullptr || listed(r))
            continue;
        out.push_back(r);
    }
    for (engine::Renderer* r : ChildRenderers())
        if (!listed(r)) out.push_back(r);
    return out;
}

void ObjectFader::Update() {
    if (!player) {
        LookupPlayer();
        return;
    }
    const engine::Vector3 at = GetTransform()->Position();
    const engine::Vector3 runner = player->Position();
    const float distance = engine::Vector3::Distance(at, runner);
    // With fadeOffset 10 the prop fades nearer than 10 and restores beyond 20. In between it keeps
    // its state, which prevents flicker at the edge.
    if (!_isFaded) {
        if (at.z < runner.z && distance < fadeOffset) {
            Fade();
            _isFaded = true;
        }
    } else if (at.z > runner.z || distance > 2 * fadeOffset) {
        ResetFade();
        _isFaded = false;
    }
}

} // namespace StudioZorvik
