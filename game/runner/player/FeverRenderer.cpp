/*
 * Swaps an obstacle part's materials for ice during fever, throws the part away when tossed, and
 * puts it back when it is enabled again. The static SetFeverMode and Toss find or add the
 * component on a renderer's object and pass the call on. FeverMode saves the assigned materials in
 * the member list that its off branch and OnEnable read back. Tossing leaves a body and a collider
 * behind, which OnEnable removes before it restores the pose stored by Awake.
 */
#include "game/runner/player/FeverRenderer.h"

#include "game/core/GameManager.h"
#include "game/core/MaterialManager.h"
#include "game/framework/MaterialExt.h"
#include "game/framework/ZorvikLogger.h"
#include "game/runner/player/PlayerController.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/RenderTweens.h"

namespace StudioZorvik {

// A MeshRenderer wins over a skinned one; the result is null when the object has neither.
engine::Renderer* FeverRenderer::FindRenderer() {
    if (auto* mesh = GetComponent<engine::MeshRenderer>()) return mesh;
    return GetComponent<engine::SkinnedMeshRenderer>();
}

// The pose is kept in local space, so a part returns to its place within its parent even if the
// parent has moved. A component added during play records the pose the part has at that moment.
void FeverRenderer::Awake() {
    render = FindRenderer();
    mDefaultPosition = GetTransform()->LocalPosition();
    mDefaultRotation = GetTransform()->LocalEulerAngles();
}

void FeverRenderer::FeverMode(bool isFever) {
    if (isFever) {
        render = FindRenderer();
        if (!render) return;
        std::shared_ptr<engine::Material> ice;
        if (GameManager* game = GameManager::instance())
            if (Felmora::MaterialManager* table = game->MaterialManager()) ice = table->IceMat();
        if (!ice) {
            ZorvikLogger::WarningLog("FeverRenderer: no ice material", LogEnvironment::Production);
            return;
        }
        // A second switch-on keeps the look saved by the first, not the ice.
        if (!iced_) materials = render->SharedMaterials();
        iced_ = true;
        // Every slot points to the same ice material, so a part with three slots gets a list of
        // three equal pointers.
        render->SetSharedMaterials(MaterialList(static_cast<std::size_t>(render->MaterialCount()), ice));
        return;
    }
    if (!render) return;
    // The list set in the editor wins over the saved one. With neither an editor list nor ice on,
    // the materials stay untouched.
    if (!SharedMaterials.empty())
        render->SetSharedMaterials(SharedMaterials);
    else if (iced_)
        render->SetSharedMaterials(materials);
    iced_ = false;
}

void FeverRenderer::Tossing() {
    PlayerController* player = PlayerController::instance;
    // Without a player the part's own position is used, so the difference is zero and the lift
    // alone throws it straight up.
    Tossing(player ? player->GetTransform()->Position() : GetTransform()->Position());
}

void FeverRenderer::Tossing(engine::Vector3 characterPosition) {
    engine::SceneObject* o = GetSceneObject();
    body = o->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(false);
    // The lift is added before normalizing, so distance alters the angle of the throw but not its
    // strength. An offset of (3, 0, 4) becomes (3, 10, 4), about 11.18 long, and the force is
    // roughly (402, 1342, 537).
    engine::Vector3 direction = GetTransform()->Position() - characterPosition;
    direction.y += TossLift;
    body->AddForce(direction.Normalized() * TossForce);
    body->SetAngularVelocity({static_cast<float>(engine::Random::Range(SpinMin, SpinMaxExclusive)),
                              static_cast<float>(engine::Random::Range(SpinMin, SpinMaxExclusive)),
                              static_cast<float>(engine::Random::Range(SpinMin, SpinMaxExclusive))});
    collider = o->AddComponent<engine::BoxCollider>();
    if (!render) render = FindRenderer();
    if (!render) return;
    // Own copies: fading the shared ice would fade every iced obstacle of the level.
    MaterialList own = render->Materials();
    // The blend mode has to change first, because an opaque material would not show its falling
    // alpha.
    MaterialExt::SetupMaterialWithBlendMode(own, BlendMode::Fade);
    for (const auto& m : own)
        if (m) engine::RenderTweens::MaterialFade(m, 0, FadeTime).SetEase(engine::Ease::Linear);
}

void FeverRenderer::OnEnable() {
    // Destroying waits for the end of the frame: until then the body must not carry the part away again.
    if (body) {
        body->SetIsKinematic(true);
        body->SetVelocity({});
        body->SetAngularVelocity({});
        engine::Object::Destroy(body.Get());
    }
    if (collider) {
        collider->SetEnabled(false);
        engine::Object::Destroy(collider.Get());
    }
    // Cleared at once, so the next toss starts from its own new body and collider.
    body = nullptr;
    collider = nullptr;
    GetTransform()->SetLocalPosition(mDefaultPosition);
    GetTransform()->SetLocalEulerAngles(mDefaultRotation);
    if (!render) render = FindRenderer();
    if (!render) return;
    // The saved look is the renderer's assigned materials, never faded (tossing fades own copies), so
    // giving it back restores the part's opaque look as it was.
    if (!SharedMaterials.empty())
        render->SetSharedMaterials(SharedMaterials);
    else if (iced_ || !materials.empty())
        render->SetSharedMaterials(materials);
    iced_ = false;
}

void FeverRenderer::SetFeverMode(engine::Renderer* part, bool isFever) {
    if (part == nullptr) return;
    engine::SceneObject* o = part->GetSceneObject();
    auto* fever = o->GetComponent<FeverRenderer>();
    if (fever == nullptr) {
        // A part without the component never had the ice put on by it, so there is nothing to undo
        // and none is added.
        if (!isFever) return;
        fever = o->AddComponent<FeverRenderer>();
    }
    fever->FeverMode(isFever);
}

void FeverRenderer::Toss(engine::Renderer* part, engine::Vector3 characterPosition) {
    if (part == nullptr) return;
    engine::SceneObject* o = part->GetSceneObject();
    auto* fever = o->GetComponent<FeverRenderer>();
    if (fever == nullptr) fever = o->AddComponent<FeverRenderer>();
    fever->Tossing(characterPosition);
}

} // namespace StudioZorvik
