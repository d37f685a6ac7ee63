/*
 * Moves the object and its collider as two endless back-and-forth tweens that Start builds and
 * OnDestroy ends. Both get the same goal, time, delay, ease and physics clock, so they keep pace
 * although neither follows the other.
 */
#include "game/runner/level/AnimateObject.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace StudioZorvik {

void AnimateObject::Start() {
    if (!animatable) return;
    if (engine::Transform* parent = GetTransform()->Parent()) colliderGO = parent->Find(ColliderName);
    engine::Transform* target = targetPoint.Get();
    if (target == nullptr) return;
    // The goal is copied once, so a target that moves later does not bend the walk.
    const engine::Vector3 goal = target->Position();
    engine::Transform* self = GetTransform();
    walk_ = engine::TransformTweens::Move(self, goal, animationTime)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetUpdate(engine::TweenClock::PhysicsStep, true)
                .SetDelay(delay)
                .OnStepComplete([self] { self->Rotate(engine::Vector3(0, 180, 0)); })
                .SetTarget(this);
    if (engine::Transform* collider = colliderGO.Get())
        colliderWalk_ = engine::TransformTweens::Move(collider, goal, animationTime)
                            .SetEase(engine::Ease::Linear)
                            .SetLoops(-1, engine::LoopType::Yoyo)
                            .SetUpdate(engine::TweenClock::PhysicsStep, true)
                            .SetDelay(delay)
                            .SetTarget(collider);
}

// Both tweens loop without end and drive raw transform pointers, so they have to be stopped with
// the component.
void AnimateObject::OnDestroy() {
    walk_.Kill();
    colliderWalk_.Kill();
}

} // namespace StudioZorvik
