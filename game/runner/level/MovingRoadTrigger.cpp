/*
 * Parents the runner to the sliding part on entry and frees it on exit, keeping the shared riding
 * flag in step. Both handlers react only to colliders with the player tag.
 */
#include "game/runner/level/MovingRoadTrigger.h"

#include "game/framework/FelUtil.h"
#include "game/runner/level/MovingRoad.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace StudioZorvik {

namespace {

/// The runner's own object: the one its body moves, or the collider's.
engine::Transform* RunnerOf(engine::Collider* c) {
    if (engine::Rigidbody* body = c->AttachedRigidbody()) return body->GetTransform();
    return c->GetTransform();
}

} // namespace

void MovingRoadTrigger::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag(Felmora::FelUtil::PLAYER) || !Road) return;
    RunnerOf(other)->SetParent(Road.Get(), true);
    PlayerIsInMovingRoad = true;
}

void MovingRoadTrigger::OnTriggerExit(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag(Felmora::FelUtil::PLAYER)) return;
    engine::Transform* runner = RunnerOf(other);
    MovingRoad* riding = runner->GetSceneObject()->GetComponentInParent<MovingRoad>();
    // Where two roads touch, the enter of the next can come before the exit of this one. The
    // runner then hangs under the other Road, and detaching it or clearing the flag here would end
    // that new ride.
    if (riding && riding->Road.Get() != Road.Get()) return;
    runner->SetParent(nullptr, true);
    PlayerIsInMovingRoad = false;
}

} // namespace StudioZorvik
