/*
 * Carries the runner along a rail by hanging it from a physics-driven holder. The trigger enter
 * leads to PlayerAttach, which freezes the runner, parents it to playerPoint and tweens it into
 * place. Once the tween completes, Update moves playerPoint with the holder and reads the finger,
 * and FixedUpdate turns that input into holder velocity. Trigger exit or a disable leads to
 * PlayerDeattach, which restores what the attach changed on the runner. The used_ flag blocks a
 * second ride until OnEnable has put the holder back.
 */
#include "game/runner/level/RailsController.h"

#include "game/framework/FelUtil.h"
#include "game/runner/level/TrackTouch.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/SpringManager.h"
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

namespace StudioZorvik {

using engine::Vector3;
using Felmora::FelUtil;

namespace {

const char* const kHang = "Hang";

void SetHangFlag(bool on) {
    if (PlayerController* p = PlayerController::instance)
        if (engine::Animator* a = p->Animator()) a->SetBool(kHang, on);
}

HairBaseController* Hair() {
    PlayerController* p = PlayerController::instance;
    if (p && p->GetHairBaseController()) return p->GetHairBaseController();
    return HairBaseController::instance;
}

} // namespace

// Index 9 gives 9 / 1.8 = 5.0. Index 0 is raised to 0.5 and index 27, which would give 15, is held
// at 10.
float RailsController::ColliderWidth(int lastBoneIndex) {
    return std::clamp(static_cast<float>(lastBoneIndex) / BoneScale, MinColliderX, MaxColliderX);
}

// Records the holder's placement before a ride takes it out of the rail's hierarchy; OnEnable
// restores from these values.
void RailsController::Awake() {
    if (engine::SceneObject* holder = collidersParent.Get()) {
        holderParent_ = holder->GetTransform()->Parent();
        holderLocalPosition_ = holder->GetTransform()->LocalPosition();
        holderLocalRotation_ = holder->GetTransform()->LocalRotation();
    }
}

void RailsController::Start() {
    engine::SceneObject* holder = collidersParent.Get();
    if (holder == nullptr) return;
    engine::Transform* t = holder->GetTransform();
    // Child order matters here: the first child is the left collider and the second the right one.
    if (t->ChildCount() > 0) leftCollider = t->GetChild(0)->GetSceneObject();
    if (t->ChildCount() > 1) rightCollider = t->GetChild(1)->GetSceneObject();
    colliderParentRB = holder->GetComponent<engine::Rigidbody>();
    if (!ortho)
        if (ObjectManager* registry = ObjectManager::instance()) ortho = registry->OrthoCamera.Get();
}

void RailsController::OnEnable() {
    // A rail is used once per placement; a placed pooled copy is ready again.
    if (!used_) return;
    // The flags must be cleared along with used_, since OnTriggerEnter refuses a runner while one
    // of them is set.
    used_ = false;
    playerAttached = attaching_ = hold = false;
    diff = Vector3::Zero();
    if (engine::SceneObject* holder = collidersParent.Get()) {
        // The parent comes first because the stored position and rotation are relative to it.
        holder->GetTransform()->SetParent(holderParent_, false);
        holder->GetTransform()->SetLocalPositionAndRotation(holderLocalPosition_, holderLocalRotation_);
        holder->SetActive(true);
    }
    if (engine::Rigidbody* rb = colliderParentRB.Get()) {
        rb->SetVelocity(Vector3::Zero());
        rb->SetIsKinematic(true);
    }
    // PlayerDeattach switched this trigger collider off, so without this line no runner could be
    // caught again.
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(true);
}

void RailsController::OnDisable() {
    // A rail disabled in mid-ride must let go first, or the runner would stay frozen and parented
    // to playerPoint.
    if (playerAttached || attaching_) PlayerDeattach();
    // The holder travels in the world while in use; it goes with the rail.
    if (engine::SceneObject* holder = collidersParent.Get(); holder && used_) holder->SetActive(false);
}

void RailsController::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag(FelUtil::PLAYER) || playerAttached || attaching_ || used_)
        return;
    // The collider may sit on a part of the runner, so the object that owns the rigidbody is
    // preferred.
    engine::Rigidbody* body = other->AttachedRigidbody();
    player = body ? body->GetSceneObject() : other->GetSceneObject();
    PlayerAttach();
}

void RailsController::OnTriggerExit(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag(FelUtil::PLAYER) || !(playerAttached || attaching_)) return;
    PlayerDeattach();
}

// Order matters: the spring parameters, running speed and constraints are each saved before they
// are overwritten. Without a runner it returns before used_ is set, so the rail stays available.
void RailsController::PlayerAttach() {
    engine::SceneObject* runner = player.Get();
    if (runner == nullptr) return;
    used_ = true;
    HairBaseController* hair = Hair();
    engine::SpringManager* springs = hair ? hair->SpringBones() : nullptr;
    if (springs) lastBoingParams = springs->SharedParameters();
    if (ObjectManager* registry = ObjectManager::instance(); registry && springs)
        springs->SetSharedParameters(registry->railsUsedAsset);

    auto* movement = runner->GetComponent<PlayerMovementController>();
    if (movement) {
        // FixedUpdate drives the holder forward at this speed while the runner's own movement is
        // off.
        forwardSpeed = movement->forwardSpeed;
        movement->SetCanMove(false);
    }
    if (engine::SceneObject* holder = collidersParent.Get()) holder->GetTransform()->SetParent(nullptr, true);
    if (auto* rb = runner->GetComponent<engine::Rigidbody>()) {
        rbConsts = rb->Constraints();
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    }
    if (engine::SceneObject* point = playerPoint.Get())
        runner->GetTransform()->SetParent(point->GetTransform(), true);
    // The runner counts as attaching until the tween ends, and steering waits for playerAttached.
    // A detach is accepted in both states.
    attaching_ = true;
    engine::Ref<RailsController> self = this;
    engine::TransformTweens::LocalMove(runner->GetTransform(), Vector3(0, HangDepth, 0), AttachTime)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .OnComplete([self] {
            // The rail may be gone or the runner already dropped by now; a detach clears
            // attaching_, and a late completion must not mark the runner as attached.
            if (RailsController* r = self.Get(); r && r->attaching_) {
                r->attaching_ = false;
                r->playerAttached = true;
            }
        });

    hairs.clear();
    if (HairBaseController* strands = Hair())
        for (HairController* strand : strands->hairControllers)
            if (strand) hairs.emplace_back(strand->GetSceneObject());
    // Finds the largest last-bone index in each bunch, because the longest strand sets the
    // collider width. Right-hand indexes 7, 12 and 9 give 12, hence a width of about 6.67.
    int right = 0, left = 0;
    for (size_t i = 0; i < hairs.size(); ++i) {
        engine::SceneObject* strand = hairs[i].Get();
        if (strand == nullptr) continue;
        // The place in the list decides the bunch: 0 to 4 go right, the rest left. Null strands
        // were left out when the list was built and take no place in this count.
        const bool rightBunch = static_cast<int>(i) < RightBunchStrands;
        strand->GetTransform()->SetLocalEulerAngles(rightBunch ? Vector3(0, 105, 300) : Vector3(0, 75, 60));
        auto* controller = strand->GetComponent<HairController>();
        const int last = controller ? controller->GetLastBoneIndex().lastBoneIndex : 0;
        (rightBunch ? right : left) = std::max(rightBunch ? right : left, last);
    }
    auto setWidth = [](engine::SceneObject* c, int index) {
        if (c == nullptr) return;
        Vector3 s = c->GetTransform()->LocalScale();
        s.x = ColliderWidth(index);
        c->GetTransform()->SetLocalScale(s);
    };
    setWidth(leftCollider.Get(), left);
    setWidth(rightCollider.Get(), right);
    // From here physics moves the holder, which is why the collider widths are set first.
    if (engine::Rigidbody* rb = colliderParentRB.Get()) rb->SetIsKinematic(false);
    SetHangFlag(true);
}

// Undoes PlayerAttach and is reached during the attach tween as well as during the ride. The
// runner may be gone by then, so hair, flags and holder are handled outside its block.
void RailsController::PlayerDeattach() {
    engine::SceneObject* runner = player.Get();
    if (runner) {
        // A tween still running would go on pulling the runner towards the hanging position after
        // the release.
        engine::Tween::KillTarget(runner->GetTransform());
        if (auto* rb = runner->GetComponent<engine::Rigidbody>()) rb->SetConstraints(rbConsts);
        if (auto* movement = runner->GetComponent<PlayerMovementController>()) movement->SetCanMove(true);
        runner->GetTransform()->SetParent(nullptr, true);
        // Set after the parent is cleared, so that the runner ends upright whatever tilt it took
        // from playerPoint.
        runner->GetTransform()->SetRotation(engine::Quaternion::Identity());
    }
    if (HairBaseController* hair = Hair(); hair && hair->SpringBones())
        hair->SpringBones()->SetSharedParameters(lastBoingParams);
    for (const auto& h : hairs)
        if (h) h->GetTransform()->SetLocalEulerAngles(Vector3(-55, 90, 180));
    SetHangFlag(false);
    playerAttached = attaching_ = false;
    // The holder's work is done; it is put back when the rail is placed again.
    if (engine::SceneObject* holder = collidersParent.Get()) holder->SetActive(false);
    // Keeps the spent rail from catching the runner again; OnEnable turns the collider back on.
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
}

void RailsController::Update() {
    if (!playerAttached) return;
    // The runner is a child of playerPoint, so moving the point carries the runner with the
    // holder.
    if (engine::SceneObject* point = playerPoint.Get(); point && collidersParent)
        point->GetTransform()->SetPosition(collidersParent->GetTransform()->Position());
    TrackTouch::Read(ortho.Get(), sensitivity, false, firstPos, mousePos, diff, hold);
}

void RailsController::FixedUpdate() {
    if (!playerAttached) return;
    engine::Rigidbody* rb = colliderParentRB.Get();
    if (rb == nullptr) return;
    const Vector3 v = rb->Velocity();
    // This is the z component of the rotation, not an angle in degrees. The absolute value makes a
    // tilt to either side pull down: 0.1 gives 2.0.
    const float tilt = std::fabs(TiltDrop * rb->GetTransform()->Rotation().z);
    const Vector3 target(diff.x * sensitivity, v.y - tilt, forwardSpeed);
    // Each physics step closes half the gap to the target. From rest with a forward speed of 10, z
    // runs 5, 7.5, 8.75. The y target is relative to the present y speed, so a tilt of 2.0 adds
    // 1.0 of downward speed per step.
    rb->SetVelocity(v + (target - v) * VelocityFollow);
}

} // namespace StudioZorvik
