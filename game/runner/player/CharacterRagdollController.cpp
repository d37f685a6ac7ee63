/*
 * Switches a character between its normal state and a limp one by flipping cached child colliders
 * and rigidbodies. Awake fills the caches and default poses once, then calls SetActiveRagdoll to
 * start in the off state; before that, SetActiveRagdoll does nothing. Activate turns physics on
 * and, when no cached rigidbody sits on or under the animated child, tips that child over with a
 * tween. Switching off undoes the tip from the angles Activate saved.
 */
#include "game/runner/player/CharacterRagdollController.h"

#include "game/framework/FelUtil.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/LayerMask.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

#include <cstdint>

namespace StudioZorvik {

namespace {
constexpr const char* kX2Collider = "x2Collider";
constexpr const char* kRagdollLayer = "Ragdoll";

bool NameHasX2(const engine::Component* c) {
    return c->GetSceneObject()->Name().find(kX2Collider) != std::string::npos;
}
} // namespace

void CharacterRagdollController::Awake() {
    if (collected_) return;
    // Set before the collecting starts because the SetActiveRagdoll call at the end returns early
    // while this is false.
    collected_ = true;
    engine::Transform* own = GetTransform();
    // The hair set keeps its own physics: the object carrying it is not part of the body's ragdoll.
    auto underHairSet = [](const engine::Component* c) {
        return c->GetSceneObject()->GetComponent<HairBaseController>() != nullptr;
    };
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) {
        // Whatever is left out here keeps its enabled state when the ragdoll switches, starting
        // with the collider on this component's own object.
        if (c->GetTransform() == own || c->CompareTag(Felmora::FelUtil::HAIR_CONTACT) || NameHasX2(c))
            continue;
        colliders.emplace_back(c);
    }
    for (engine::Rigidbody* b : GetComponentsInChildren<engine::Rigidbody>(true)) {
        if (b->GetTransform() == own || NameHasX2(b) || underHairSet(b)) continue;
        rigidbodies.emplace_back(b);
    }
    for (engine::Transform* t : GetComponentsInChildren<engine::Transform>(true)) {
        if (t == own || underHairSet(t)) continue;
        transforms.emplace_back(t);
    }
    auto material = std::make_shared<engine::PhysicMaterial>();
    material->SetName("RagdollFriction");
    const int layer = engine::LayerMask::NameToLayer(kRagdollLayer);
    // A negative index means the layer was not found; the objects then keep the layer they have.
    for (auto& b : rigidbodies)
        if (layer >= 0) b->GetSceneObject()->SetLayer(layer);
    // Both pose lists follow the order of transforms and are read back by the same index, so the
    // three must stay equal in length and order.
    for (auto& t : transforms) {
        defaultLocalPosses.push_back(t->LocalPosition());
        defaultLocalEulers.push_back(t->LocalEulerAngles());
    }
    for (auto& c : colliders)
        c->SetSharedMaterial(material);
    SetActiveRagdoll(false, false);
}

void CharacterRagdollController::SetActiveRagdoll(bool active, bool setDefaults) {
    if (!collected_) return;
    IsActive = active;
    // The tween is stopped before the angles go back, or it would keep turning the body
    // afterwards. This happens even when setDefaults is false.
    if (!active && toppled_) {
        engine::Tween::KillById(ToppleTweenId());
        toppled_->SetLocalEulerAngles(toppledFrom_);
        toppled_ = nullptr;
    }
    for (auto& c : colliders)
        if (c) c->SetEnabled(active);
    for (auto& b : rigidbodies)
        if (b) b->SetIsKinematic(!active);
    if (setDefaults) {
        for (std::size_t i = 0; i < transforms.size(); ++i) {
            if (!transforms[i]) continue;
            transforms[i]->SetLocalPosition(defaultLocalPosses[i]);
            transforms[i]->SetLocalEulerAngles(defaultLocalEulers[i]);
        }
    }
    // A running animator would keep writing its own pose over the one physics produces.
    if (active) {
        if (auto* anim = GetComponent<engine::Animator>()) anim->SetEnabled(false);
    }
}

// The instance's address keeps ids of live characters apart, so KillById stops only this
// character's fall.
std::string CharacterRagdollController::ToppleTweenId() const {
    return "Topple" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

engine::Transform* CharacterRagdollController::ToppleBody() const {
    for (engine::Animator* animator : GetComponentsInChildren<engine::Animator>(true))
        if (animator->GetTransform() != GetTransform() &&
            animator->GetSceneObject()->GetComponent<HairBaseController>() == nullptr)
            return animator->GetTransform();
    return nullptr;
}

void CharacterRagdollController::Activate() {
    SetActiveRagdoll(true, false);
    engine::Transform* body = ToppleBody();
    if (body == nullptr || !body->GetSceneObject()->ActiveInHierarchy()) return;
    // Limbs with bodies of their own fall by physics; helpers beside the body (the magnet's sphere)
    // do not count.
    for (auto& b : rigidbodies)
        for (engine::Transform* t = b ? b->GetTransform() : nullptr; t; t = t->Parent())
            if (t == body) return;
    engine::Tween::KillById(ToppleTweenId());
    // A repeated call starts from the saved angles, not the current ones. With x at 0 the target
    // is -80; a second call halfway down, at -40, would otherwise aim for -120 and save a tilted
    // pose as the one to restore.
    const engine::Vector3 euler = toppled_ ? toppledFrom_ : body->LocalEulerAngles();
    toppled_ = body;
    toppledFrom_ = euler;
    engine::TransformTweens::LocalRotate(body, {euler.x + ToppleAngle, euler.y, euler.z}, ToppleTime)
        .SetEase(engine::Ease::OutBounce)
        .SetId(ToppleTweenId())
        .SetTarget(body);
}

// The direction is not normalised, so its length counts too: (0, 2, 0) with force 50 gives (0,
// 100, 0).
void CharacterRagdollController::AddForceToRagdoll(engine::Vector3 direction, float force) {
    for (auto& b : rigidbodies)
        if (b) b->AddForce(direction * force);
}

} // namespace StudioZorvik
