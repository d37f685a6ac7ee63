/*
 * Turns the level about the runner when the player's collider enters the trigger. Shortly after
 * enabling, a delayed call fetches the pivot, road colliders and level object that the turn needs.
 * RotateLevel then puts the pivot at the runner, hangs the level under it and tweens the pivot's
 * heading; the completion callback undoes that parenting, gives steering back and shifts the road
 * colliders. isRotated blocks a second turn until the next enable clears it. The callbacks hold
 * engine::Ref handles and check them, because the objects may be gone by the time they run.
 */
#include "game/runner/level/LevelRotater.h"
#include "game/runner/player/PlayerController.h"

#include "game/framework/FelUtil.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/level/TrackLinks.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpringBone.h"
#include "engine/tween/TransformTweens.h"

namespace StudioZorvik {

namespace {

void SetSteer(engine::SceneObject* runner, bool on) {
    if (runner == nullptr) return;
    if (auto* m = runner->GetComponent<PlayerMovementController>()) m->SetCanSteer(on);
    // While the track turns under it the runner keeps its height, so a road piece swinging past its feet
    // neither drops it into the gap nor lifts it.
    if (auto* hub = runner->GetComponent<PlayerController>(); hub && hub->rb) {
        // Both cases start from rbConstraints and not from the body's current constraints, so
        // switching steering on drops the height freeze however often it was switched off before.
        hub->rb->SetConstraints(on ? hub->rbConstraints
                                   : hub->rbConstraints | engine::RigidbodyConstraints::FreezePositionY);
        if (!on) {
            engine::Vector3 v = hub->rb->Velocity();
            hub->rb->SetVelocity({v.x, 0, v.z});
        }
    }
}

} // namespace

void LevelRotater::Awake() {
    if (!effector) effector = GetComponentInChildren<engine::SpringEffector>(true);
    if (engine::SpringEffector* e = effector.Get()) e->SetRadius(0);
}

void LevelRotater::Start() {
    if (!trigger) trigger = GetComponentInChildren<engine::Collider>(true);
}

void LevelRotater::OnEnable() {
    // A placed copy is armed again (the turn leaves it spent and detached).
    if (isRotated) {
        isRotated = false;
        if (engine::Collider* t = trigger.Get()) t->SetEnabled(true);
        if (engine::SpringEffector* e = effector.Get()) e->SetRadius(0);
    }
    engine::Ref<LevelRotater> self = this;
    // Ends a call still waiting from an earlier enable, so disabling and enabling again within
    // LinkDelay leaves a single pending call.
    linkCall_.Kill();
    linkCall_ = engine::DelayedCall::Run(LinkDelay, [self] {
        LevelRotater* r = self.Get();
        if (r == nullptr) return;
        // Each hook is optional, and an unset one leaves the reference as it was. For the level
        // object the TrackLinks hook wins; LevelManager is asked only when that hook is unset.
        if (TrackLinks::LevelRotationPivot) r->rotatePivot = TrackLinks::LevelRotationPivot();
        if (TrackLinks::RoadColliders) r->roadColliders = TrackLinks::RoadColliders();
        if (TrackLinks::LevelParent)
            r->levelEnvironment = TrackLinks::LevelParent();
        else if (Felmora::LevelManager* levels = Felmora::LevelManager::Instance;
                 levels && levels->LevelParent)
            r->levelEnvironment = levels->LevelParent;
    });
}

void LevelRotater::OnDisable() {
    linkCall_.Kill();
}

void LevelRotater::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag(Felmora::FelUtil::PLAYER) || isRotated) return;
    engine::Rigidbody* body = other->AttachedRigidbody();
    RotateLevel(body ? body->GetSceneObject() : other->GetSceneObject());
}

void LevelRotater::RotateLevel(engine::SceneObject* runner) {
    // Detaching with the world pose kept means that turning the level does not carry the rotater
    // along.
    GetTransform()->SetParent(nullptr, true);
    isRotated = true;
    if (engine::Collider* t = trigger.Get()) t->SetEnabled(false);
    engine::SceneObject* pivot = rotatePivot.Get();
    engine::SceneObject* level = levelEnvironment.Get();
    // The pivot's position is the centre of the turn, so it has to be set before the level is hung
    // under it.
    if (pivot && runner) pivot->GetTransform()->SetPosition(runner->GetTransform()->Position());
    if (engine::SpringEffector* e = effector.Get()) e->SetRadius(TurnEffectorRadius);
    SetSteer(runner, false);
    if (pivot == nullptr || level == nullptr) {
        SetSteer(runner, true);
        return;
    }
    engine::Transform* levelParent = level->GetTransform()->Parent();
    // The pivot leaves the level before the level goes under the pivot. An earlier turn leaves the
    // pivot as a child of the level, and without this step the two would be parents of each other.
    pivot->GetTransform()->SetParent(levelParent, true);
    level->GetTransform()->SetParent(pivot->GetTransform(), true);

    engine::Ref<LevelRotater> self = this;
    engine::Ref<engine::SceneObject> runnerRef = runner;
    engine::Ref<engine::Transform> parentRef = levelParent;
    const bool hadParent = levelParent != nullptr;
    engine::TransformTweens::LocalRotate(pivot->GetTransform(), engine::Vector3(0, TargetHeading(), 0),
                                         TurnTime)
        .OnComplete([self, runnerRef, parentRef, hadParent] {
            LevelRotater* r = self.Get();
            if (r == nullptr) return;
            engine::SceneObject* p = r->rotatePivot.Get();
            engine::SceneObject* l = r->levelEnvironment.Get();
            if (p && l) {
                // Reverse order of the setup: the level returns to its old parent first, and only
                // then can the pivot become its child again.
                l->GetTransform()->SetParent(hadParent ? parentRef.Get() : nullptr, true);
                p->GetTransform()->SetParent(l->GetTransform(), true);
            }
            SetSteer(runnerRef.Get(), true);
            if (engine::SceneObject* colliders = r->roadColliders.Get(); colliders && r->roadColliderPoint) {
                engine::Vector3 pos = colliders->GetTransform()->Position();
                // Only x is taken from the point, read after the turn has ended; y and z of the
                // road colliders stay.
                pos.x = r->roadColliderPoint->GetTransform()->Position().x;
                colliders->GetTransform()->SetPosition(pos);
            }
            engine::Ref<engine::SpringEffector> effector = r->effector;
            engine::DelayedCall::Run(EffectorOffDelay, [effector] {
                if (engine::SpringEffector* e = effector.Get()) e->SetRadius(0);
            });
        });
}

} // namespace StudioZorvik
