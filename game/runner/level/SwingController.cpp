/*
 * Carries the runner on a hanging seat from the first touch to the end point. OnTriggerEnter
 * stores the runner and calls PlayerSit(true), whose short tween turns seating_ into playerSit;
 * from then on Update reads the finger and FixedUpdate drives the pivot and tilts the seat. Near
 * endPoint, FixedUpdate calls PlayerSit(false), which throws the runner off and sets playerLeft,
 * and the next physics step hides the seat. ResetContent clears this state on each enable.
 */
#include "game/runner/level/SwingController.h"

#include "game/core/DataUtility.h"
#include "game/core/GameManager.h"
#include "game/core/ThemeEvents.h"
#include "game/framework/FelUtil.h"
#include "game/runner/level/TrackTouch.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerMovementController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

namespace StudioZorvik {

using engine::Quaternion;
using engine::Vector3;
using Felmora::FelUtil;

namespace {

/// Normalised linear interpolation of two rotations (the shorter way round).
Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    // A quaternion and its negation are the same rotation. A negative dot product means the direct
    // blend would take the long way round, so b is negated first.
    if (Quaternion::Dot(a, b) < 0) b = Quaternion(-b.x, -b.y, -b.z, -b.w);
    Quaternion q(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
    const float n = std::sqrt(Quaternion::Dot(q, q));
    // A blend of zero length cannot be normalised, so the target is returned instead of dividing
    // by zero.
    return n > 0 ? Quaternion(q.x / n, q.y / n, q.z / n, q.w / n) : b;
}

bool DebugActive() {
    GameManager* game = GameManager::instance();
    return game && game->debugActive;
}

void SetCameraMode(CameraOffsetMode mode) {
    // With debugActive set, the swing leaves the camera mode alone, both on sitting down and on
    // leaving.
    if (DebugActive()) return;
    if (CameraMovement* camera = CameraMovement::instance()) camera->SetCameraMode(mode);
}

void ReportHairToCamera() {
    if (HairBaseController* hair = HairBaseController::instance)
        hair->SendMessageForCameraOffset(SwingController::CameraLerp);
}

/// The runner's colliders: the first one switches off while seated, its box collider on.
void SwapColliders(engine::SceneObject* runner, bool seated) {
    auto colliders = runner->GetComponents<engine::Collider>();
    // The box is set after the first collider, so the box setting wins if they are the same
    // component.
    if (!colliders.empty()) colliders.front()->SetEnabled(!seated);
    if (auto* box = runner->GetComponent<engine::BoxCollider>()) box->SetEnabled(seated);
}

void SetSwingFlag(bool on) {
    if (PlayerController* p = PlayerController::instance)
        if (engine::Animator* a = p->Animator()) a->SetBool(FelUtil::SWING, on);
}

} // namespace

void SwingController::Awake() {
    // ResetContent restores this pose, so it has to be read before a ride first tilts the seat.
    if (engine::SceneObject* s = seat.Get()) {
        mDefaultSeatPosition = s->GetTransform()->LocalPosition();
        mDefaultSeatRotation = s->GetTransform()->LocalEulerAngles();
    }
    if (!ortho)
        if (ObjectManager* registry = ObjectManager::instance()) ortho = registry->OrthoCamera.Get();
}

void SwingController::OnEnable() {
    PlayerController::OnPlayerTouchedReverseArea +=
        ZORVIK_METHOD(this, &SwingController::PlayerTouchedReverseArea);
    ThemeEvents::OnThemeChanged += ZORVIK_METHOD(this, &SwingController::SetThemeSeat);
    ResetContent();
}

void SwingController::OnDisable() {
    PlayerController::OnPlayerTouchedReverseArea -=
        ZORVIK_METHOD(this, &SwingController::PlayerTouchedReverseArea);
    ThemeEvents::OnThemeChanged -= ZORVIK_METHOD(this, &SwingController::SetThemeSeat);
    // Disabling in the middle of a ride, or during the seating tween, must release the runner;
    // otherwise it would stay parented to the seat, kinematic, untagged and unable to move.
    if (playerSit || seating_) PlayerSit(false);
}

void SwingController::ResetContent() {
    if (engine::Collider* c = LevelEditorCollider.Get()) c->GetSceneObject()->SetActive(false);
    SetThemeSeat(DataUtility::IsValentinesThemeActive() ? ThemeType::valentines_theme
                                                        : ThemeType::normal_theme);
    if (engine::SceneObject* s = seat.Get()) {
        s->SetActive(true);
        s->GetTransform()->SetLocalPosition(mDefaultSeatPosition);
        s->GetTransform()->SetLocalEulerAngles(mDefaultSeatRotation);
    }
    if (engine::SceneObject* c = cylinderObject.Get()) c->SetActive(true);
    canMoveRun = {};
    playerLeft = hold = playerSit = _isReserveInputActive = seating_ = false;
    // Undoes the kinematic state that PlayerSit(false) leaves on the pivot, so that the next ride
    // can drive it by velocity.
    if (engine::Rigidbody* rb = pivotRb.Get()) rb->SetIsKinematic(false);
}

void SwingController::SetThemeSeat(ThemeType theme) {
    const bool valentines = theme == ThemeType::valentines_theme;
    if (engine::SceneObject* v = _valentinesSwing.Get()) v->SetActive(valentines);
    // The ordinary seat mesh is on the parent of the sit point; it is hidden while the valentines
    // swing is shown, so the two do not overlap.
    if (engine::Transform* sit = sitPoint.Get(); sit && sit->Parent())
        if (auto* mesh = sit->Parent()->GetSceneObject()->GetComponent<engine::MeshRenderer>())
            mesh->SetEnabled(!valentines);
}

void SwingController::PlayerTouchedReverseArea(engine::Collider*) {
    // Each touch toggles the input direction flag, so a second reverse area restores the first
    // state.
    _isReserveInputActive = !_isReserveInputActive;
}

void SwingController::OnTriggerEnter(engine::Collider* other) {
    // Both flags are needed: during the seating tween playerSit is still false, and a second
    // contact would otherwise start the ride again.
    if (other == nullptr || !other->CompareTag(FelUtil::PLAYER) || playerSit || seating_) return;
    engine::Rigidbody* body = other->AttachedRigidbody();
    // The touching collider may belong to a child object, so the object that owns the rigidbody is
    // preferred as the runner.
    player = body ? body->GetSceneObject() : other->GetSceneObject();
    PlayerSit(true);
    if (PlayerController::OnPlayerTouchedSwing.Count() > 0)
        PlayerController::OnPlayerTouchedSwing.Invoke(_triggerCollider.Get());
}

void SwingController::PlayerSit(bool sit) {
    engine::SceneObject* runner = player.Get();
    if (runner == nullptr) return;
    auto* rb = runner->GetComponent<engine::Rigidbody>();
    auto* movement = runner->GetComponent<PlayerMovementController>();
    if (sit) {
        // Taken from the runner so that the pivot travels at the speed the runner had; FixedUpdate
        // multiplies the direction to the end point by it.
        if (movement) forwardSpeed = movement->forwardSpeed;
        if (rb) rb->SetIsKinematic(true);
        SetSwingFlag(true);
        SwapColliders(runner, true);
        if (movement) movement->SetCanMove(false);
        SetCameraMode(CameraOffsetMode::SWING_CAMERA_OFFSET);
        // While untagged, the runner is ignored by triggers that test for the player tag,
        // including this one.
        runner->SetTag(FelUtil::UNTAGGED);
        runner->GetTransform()->SetParent(sitPoint.Get(), true);
        seating_ = true;
        engine::Ref<SwingController> self = this;
        engine::TransformTweens::LocalMove(runner->GetTransform(), Vector3(0, 1, 0), SeatTime)
            .OnComplete([self] {
                // PlayerSit(false) may have ended the ride before the tween completes; seating_ is
                // then false and the seat must not be marked as taken.
                if (SwingController* s = self.Get(); s && s->seating_) {
                    s->seating_ = false;
                    s->playerSit = true;
                }
            });
        // A run-again call left from an earlier ride would otherwise give the runner its movement
        // back while it is seated.
        canMoveRun.Kill();
        ReportHairToCamera();
        return;
    }
    // This has to precede the pushes below, because a kinematic body does not respond to forces.
    if (rb) rb->SetIsKinematic(false);
    SetSwingFlag(false);
    SwapColliders(runner, false);
    // The tween aims at a local position. If it survived the unparenting below, it would pull the
    // runner towards the world point (0, 1, 0).
    engine::Tween::KillTarget(runner->GetTransform());
    seating_ = false;
    playerSit = false;
    playerLeft = true;
    if (engine::Rigidbody* p = pivotRb.Get()) p->SetIsKinematic(true);
    SetCameraMode(CameraOffsetMode::CAMERA_OFFSET_1);
    runner->SetTag(FelUtil::PLAYER);
    runner->GetTransform()->SetParent(nullptr, true);
    runner->GetTransform()->SetRotation(Quaternion::Identity());
    engine::Ref<engine::Rigidbody> body = rb;
    if (rb) rb->AddForce(Vector3::Forward() * ForwardPush + Vector3::Up() * UpPush);
    // The throw is an arc: forward and up at once, then down after 0.2 seconds. Movement returns
    // at 0.3 seconds, so the downward push comes first. Both calls look their component up again
    // in case the runner is gone.
    engine::DelayedCall::Run(DownPushDelay, [body] {
        if (engine::Rigidbody* b = body.Get()) b->AddForce(Vector3::Down() * DownPush);
    });
    engine::Ref<PlayerMovementController> move = movement;
    canMoveRun = engine::DelayedCall::Run(RunAgainDelay, [move] {
        if (PlayerMovementController* m = move.Get()) m->SetCanMove(true);
    });
    ReportHairToCamera();
}

void SwingController::Update() {
    // Input is sampled once per frame into diff and hold, and FixedUpdate applies it at the
    // physics rate.
    if (!playerSit) return;
    TrackTouch::Read(ortho.Get(), sensitivity, _isReserveInputActive, firstPos, mousePos, diff, hold);
}

void SwingController::FixedUpdate() {
    engine::SceneObject* seatObject = seat.Get();
    if (playerSit) {
        engine::Rigidbody* pivot = pivotRb.Get();
        engine::Transform* end = endPoint.Get();
        if (pivot && end) {
            // Normalising keeps the speed constant however far away the end point is.
            Vector3 toEnd = end->Position() - pivot->GetTransform()->Position();
            pivot->SetVelocity(toEnd.Normalized() * forwardSpeed);
        }
        if (seatObject && end &&
            Vector3::Distance(seatObject->GetTransform()->Position(), end->Position()) < EndDistance) {
            PlayerSit(false);
            // Returning here leaves the seat visible for this step; the playerLeft branch hides it
            // on the next one.
            return;
        }
        if (seatObject) {
            engine::Transform* t = seatObject->GetTransform();
            const Vector3 e = t->EulerAngles();
            // The target is relative to the current angle, so a steady slide keeps pushing the
            // seat until the clamp. From 180 with diff.x at 30 the target is 210, and one step at
            // HoldTurn moves about 1.2 degrees. A diff.x of 100 would give 280 and is held at 260,
            // which is 80 degrees from hanging. Without a finger down the seat eases back to 180.
            const float z = hold ? std::clamp(e.z + diff.x, MinSeatZ, MaxSeatZ) : HangingZ;
            t->SetRotation(Nlerp(t->Rotation(), Quaternion::Euler(e.x, e.y, z), hold ? HoldTurn : RestTurn));
        }
        return;
    }
    // Hiding the seat makes the ActiveSelf test fail afterwards, so this branch runs once for each
    // ride.
    if (playerLeft && seatObject && seatObject->ActiveSelf()) {
        engine::Transform* t = seatObject->GetTransform();
        const Vector3 e = t->EulerAngles();
        t->SetRotation(Nlerp(t->Rotation(), Quaternion::Euler(e.x, e.y, HangingZ), LeftTurn));
        seatObject->SetActive(false);
        if (engine::SceneObject* c = cylinderObject.Get()) c->SetActive(false);
    }
}

} // namespace StudioZorvik
