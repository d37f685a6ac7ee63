/*
 * Makes renderers see-through and solid again, with isStart as the switch between the two states.
 * Fade sets it and gives each listed renderer faded materials; ResetFade clears it and either puts
 * stored shared materials back or repairs the current ones in place. Subclasses supply the
 * renderers through ListedRenderers. Because one restore path is delayed, it checks isStart again
 * before acting, so a newer fade wins.
 */
#include "game/runner/player/FaderBase.h"

#include "game/framework/MaterialExt.h"
#include "game/runner/player/PlayerController.h"

#include "engine/core/CloneMap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace StudioZorvik {

namespace {

bool IsParticles(const engine::Renderer* r) {
    return dynamic_cast<const engine::ParticleSystemRenderer*>(r) != nullptr;
}

} // namespace

// The name is looked up on the first call and the id is reused from then on.
int FaderBase::SurfacePropertyID() {
    static const int id = engine::Shader::PropertyToID("_Surface");
    return id;
}

// The first matching entry wins if a renderer is listed twice. The result points into the list, so
// it is valid only while the list is unchanged.
const SharedMaterialResetItem* FaderBase::EntryFor(const std::vector<SharedMaterialResetItem>& list,
                                                   const engine::Renderer* renderer) {
    auto it = std::find_if(list.begin(), list.end(), [renderer](const SharedMaterialResetItem& e) {
        return e.renderer.Get() == renderer;
    });
    return it == list.end() ? nullptr : &*it;
}

// Fading a copy leaves the listed material's own alpha untouched. Null slots stay null so that the
// others keep their positions.
std::vector<std::shared_ptr<engine::Material>>
FaderBase::Copies(const std::vector<std::shared_ptr<engine::Material>>& materials) {
    std::vector<std::shared_ptr<engine::Material>> out;
    out.reserve(materials.size());
    for (const auto& m : materials)
        out.push_back(m ? std::make_shared<engine::Material>(*m) : nullptr);
    return out;
}

std::vector<engine::Renderer*> FaderBase::ChildRenderers() const {
    std::vector<engine::Renderer*> all = GetComponentsInChildren<engine::Renderer>(true);
    std::erase_if(all, IsParticles);
    return all;
}

// Can be called repeatedly: a transform already held is kept, and a missing player just gives
// false.
bool FaderBase::LookupPlayer() {
    if (!player && PlayerController::instance) player = PlayerController::instance->GetTransform();
    return static_cast<bool>(player);
}

void FaderBase::OnEnable() {
    // The delayed lookup below is still scheduled for road pieces, so they get the player's
    // transform although the component is off.
    if (isRoad) SetEnabled(false);
    engine::Ref<FaderBase> self = this;
    engine::DelayedCall::Run(PlayerLookupDelay, [self] {
        if (FaderBase* f = self.Get()) f->LookupPlayer();
    });
}

void FaderBase::RemapReferences(const engine::CloneMap& map) {
    // Only object references need remapping; the material lists in the entries are left as they
    // are.
    map.Remap(player);
    for (auto& e : SharedMaterialTransparentList)
        map.Remap(e.renderer);
    for (auto& e : SharedMaterialResetList)
        map.Remap(e.renderer);
}

void FaderBase::Fade() {
    // A second pass would copy the materials and start the tweens again, so repeated calls are
    // ignored until ResetFade.
    if (isStart) return;
    isStart = true;
    for (engine::Renderer* r : ListedRenderers()) {
        const SharedMaterialResetItem* transparent =
            SharedMaterialTransparentList.empty() ? nullptr : EntryFor(SharedMaterialTransparentList, r);
        const bool hasTransparent = transparent != nullptr;
        const bool several = r->MaterialCount() > 1 && applyMultipleMaterial;
        // A ready-made see-through look is used as it is: only its alpha eases.
        if (hasTransparent) r->SetMaterials(Copies(transparent->SharedMaterials));
        if (several) {
            // Ready-made looks already have their blend setup, so setProperties is false for them.
            for (const auto& m : r->Materials())
                if (m) FadeMaterial(m, !hasTransparent);
        } else if (auto m = r->Material()) {
            FadeMaterial(m, !hasTransparent);
        }
    }
}

void FaderBase::ResetFade() {
    // Cleared before the swap is scheduled, since the delayed call gives up when it finds the flag
    // set.
    isStart = false;
    SetEnabled(true);
    for (engine::Renderer* r : ListedRenderers()) {
        const SharedMaterialResetItem* reset =
            SharedMaterialResetList.empty() ? nullptr : EntryFor(SharedMaterialResetList, r);
        // With several materials the shared set goes back at once; only the path further down
        // waits.
        if (r->MaterialCount() > 1 && applyMultipleMaterial) {
            if (reset) {
                r->SetSharedMaterials(reset->SharedMaterials);
            } else {
                for (const auto& m : r->Materials())
                    if (m) ResetMaterial(m);
            }
            continue;
        }
        if (!reset) {
            if (auto m = r->Material()) ResetMaterial(m);
            continue;
        }
        // A fade that starts again before the swap keeps its own copies.
        engine::Ref<FaderBase> self = this;
        engine::Ref<engine::Renderer> target = r;
        // The list is copied because the callback runs later, when the entry behind the pointer
        // may no longer exist.
        auto materials = reset->SharedMaterials;
        engine::DelayedCall::Run(SharedSwapDelay, [self, target, materials] {
            FaderBase* f = self.Get();
            engine::Renderer* renderer = target.Get();
            if (f == nullptr || renderer == nullptr || f->isStart) return;
            renderer->SetSharedMaterials(materials);
        });
    }
}

void FaderBase::FadeMaterial(const std::shared_ptr<engine::Material>& material, bool setProperties) {
    if (!material) return;
    if (setProperties) {
        MaterialExt::SetupMaterialWithBlendMode(material.get(), BlendMode::Fade);
        // Shaders without this property get the blend mode alone.
        if (material->HasProperty(SurfacePropertyID())) {
            material->SetOverrideTag("RenderType", "Transparent");
            material->SetFloat(SurfacePropertyID(), 1);
            material->EnableKeyword("_MK_SURFACE_TYPE_TRANSPARENT");
        }
    }
    // From alpha 1 the linear ease passes 0.6 after 0.25 s and ends at 0.2 after 0.5 s.
    engine::RenderTweens::MaterialFade(material, FadedAlpha, FadeDuration).SetEase(engine::Ease::Linear);
}

void FaderBase::ResetMaterial(const std::shared_ptr<engine::Material>& material) {
    if (!material) return;
    // The fade has to stop first, or its next step would lower the alpha set below.
    engine::Tween::KillTarget(material.get());
    MaterialExt::SetupMaterialWithBlendMode(material.get(), BlendMode::Opaque);
    // The colour is read back so that only alpha changes and the tint survives.
    engine::Color c = material->GetColor();
    c.a = 1;
    material->SetColor(c);
}

} // namespace StudioZorvik
