/*
 * Drives an obstacle with endless tweens on its own transform. SetData stores the settings and
 * places the object; the rest pose is then recorded, either in Start or in the delayed call that
 * OnEnable schedules, and that call also starts the movement. SpinPlan and PatternPlan only
 * compute a tween from the current pose, while Play applies it. StopMovement ends the tweens and
 * goes back to the recorded position and angles, so the pose must be recorded before any tween
 * moves the object.
 */
#include "game/runner/level/ObstacleControl.h"

#include "game/core/DeviceQualityManager.h"
#include "game/core/RemoteValues.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

#include <cmath>

namespace StudioZorvik {

using engine::Vector3;
using Property = ObstacleTweenPlan::Property;

namespace {

// Maps the stored number to a loop type; values other than 1 and 2 fall back to Restart.
engine::LoopType LoopOf(int stored) {
    switch (stored) {
    case 1:
        return engine::LoopType::Yoyo;
    case 2:
        return engine::LoopType::Incremental;
    default:
        return engine::LoopType::Restart;
    }
}

} // namespace

void ObstacleControl::SetData(ObstacleControlData data) {
    // Makes the next start record the rest pose again, because the placement below changes it.
    Initialized = false;
    isKinematic = data.isKinematic;
    type = data.type;
    ease = data.ease;
    loopType = data.loopType;
    symmetrical = data.symmetrical;
    movementRange = data.movementRange;
    maxDegree = data.maxDegree;
    rotateItself = data.rotateItself;
    rotationAxis = data.rotationAxis;
    rotationDirection = data.rotationDirection;
    rotationSpeed = data.rotationSpeed;
    movementTime = data.movementTime;
    randomDelay = data.randomDelay;
    lateral = data.lateral;
    delay = data.delay;
    isStopped = data.IsStopped;

    const bool newModels = RemoteValues::IsNewModelsOn();
    if (IsChangableSaw) {
        if (engine::SceneObject* s = NewSaw.Get()) s->SetActive(newModels);
        if (engine::SceneObject* s = DefaultSaw.Get()) s->SetActive(!newModels);
        // Changes only the local copy of the data, which is applied to the transform at the end;
        // the caller's record keeps its x.
        if (newModels) data.defaultPosition.x = NewSawLocalX;
        // The remote speed replaces the stored one for a changeable saw, whichever model is shown.
        rotationSpeed = RemoteValues::SawAnimationSpeed();
    }
    // Both lists must have entries, otherwise switching could leave the obstacle with no model
    // showing.
    if (IsChangableGuillotine && !DefaultGuillotineModels.empty() && !NewGuillotineModels.empty()) {
        for (const auto& m : DefaultGuillotineModels)
            if (m) m->SetActive(!newModels);
        for (const auto& m : NewGuillotineModels)
            if (m) m->SetActive(newModels);
    }
    GetTransform()->SetLocalPosition(data.defaultPosition);
    GetTransform()->SetLocalEulerAngles(data.defaultEuler);
}

// Returns the recorded rest pose and not the current one, so a capture during movement does not
// store a position halfway along. The delay includes random amounts already added.
ObstacleControlData ObstacleControl::GetData() const {
    ObstacleControlData d;
    d.isKinematic = isKinematic;
    d.type = type;
    d.ease = ease;
    d.loopType = loopType;
    d.symmetrical = symmetrical;
    d.rotateItself = rotateItself;
    d.rotationAxis = rotationAxis;
    d.movementRange = movementRange;
    d.maxDegree = maxDegree;
    d.rotationSpeed = rotationSpeed;
    d.movementTime = movementTime;
    d.delay = delay;
    d.defaultPosition = defaultPosition;
    d.rotationDirection = rotationDirection;
    d.randomDelay = randomDelay;
    d.lateral = lateral;
    d.defaultEuler = defaultEuler;
    d.IsStopped = isStopped;
    return d;
}

void ObstacleControl::RecordRest() {
    defaultPosition = GetTransform()->LocalPosition();
    defaultEuler = GetTransform()->LocalEulerAngles();
    Initialized = true;
}

void ObstacleControl::OnEnable() {
    // Clears tweens left on the transform, so that they do not run against the ones started below.
    engine::Tween::KillTarget(GetTransform());
    ShowVfx(false);
    engine::Ref<ObstacleControl> self = this;
    // Subscribes once per enable. The handler hides the effects if the device drops to low quality
    // while the obstacle is running.
    if (qualityHandler_ == 0)
        qualityHandler_ = DeviceQualityManager::OnDeviceQualitySettedLow.Add([self] {
            if (ObstacleControl* c = self.Get()) c->ShowVfx(false);
        });
    startCall_.Kill();
    startCall_ = engine::DelayedCall::Run(StartDelay, [self] {
        ObstacleControl* c = self.Get();
        if (c == nullptr) return;
        // Start may not have recorded the pose for this placement: a reused object gets new data,
        // but Start does not run again.
        if (!c->Initialized) c->RecordRest();
        if (!c->IsActiveAndEnabled()) return;
        c->StartMovement(c->MotionID());
    });
}

void ObstacleControl::Start() {
    if (!Initialized) RecordRest();
}

void ObstacleControl::OnDisable() {
    startCall_.Kill();
    engine::Tween::KillTarget(GetTransform());
    if (qualityHandler_ != 0) DeviceQualityManager::OnDeviceQualitySettedLow.Remove(qualityHandler_);
    qualityHandler_ = 0;
}

void ObstacleControl::StartMovement(int) {
    if (isStopped) return;
    ShowVfx(!DeviceQualityManager::IsLowQuality);
    SetupMovement();
}

void ObstacleControl::StopMovement() {
    // The tweens must end before the pose is written, or their next step would overwrite it.
    engine::Tween::KillTarget(GetTransform());
    GetTransform()->SetLocalPosition(defaultPosition);
    GetTransform()->SetLocalEulerAngles(defaultEuler);
    ShowVfx(false);
}

void ObstacleControl::SetupMovement() {
    // A kinematic obstacle gets no tweens from here, although its effects have already been shown.
    if (isKinematic) return;
    // The stored delay grows each time: a button pressed again starts later.
    if (randomDelay) delay += engine::Random::Range(0.0f, MaxRandomDelay);
    // The spin plays beside the pattern, so an obstacle can turn about itself while it travels.
    if (rotateItself) spinTween_ = Play(SpinPlan());
    patternTween_ = Play(PatternPlan());
}

ObstacleTweenPlan ObstacleControl::SpinPlan() const {
    ObstacleTweenPlan p;
    p.property = Property::WorldEuler;
    // The sign and size of the direction's number scale the speed: 90 with a direction of -1 gives
    // -90 degrees per SpinStepTime. The incremental loop adds each step to the last, so the
    // turning goes on without jumping back.
    const float turn = rotationSpeed * static_cast<float>(static_cast<int>(rotationDirection));
    p.end = Vector3(rotationAxis == RotationAxis::X ? turn : 0, rotationAxis == RotationAxis::Y ? turn : 0,
                    rotationAxis == RotationAxis::Z ? turn : 0);
    p.duration = SpinStepTime;
    p.ease = engine::EaseFromIndex(ease);
    p.loopType = engine::LoopType::Incremental;
    p.rotateMode = engine::RotateMode::FastBeyond360;
    return p;
}

ObstacleTweenPlan ObstacleControl::PatternPlan() const {
    const engine::Transform* t = GetTransform();
    ObstacleTweenPlan p;
    p.duration = movementTime;
    p.ease = engine::EaseFromIndex(ease);
    p.delay = delay;
    // Default for the patterns that swing there and back; Vertical, Horizontal and Circular set
    // their own loop type below.
    p.loopType = engine::LoopType::Yoyo;
    switch (type) {
    case MovementType::Vertical: {
        p.property = Property::WorldY;
        const float y = t->Position().y;
        const engine::Transform* a = StartPoint.Get();
        const engine::Transform* b = EndPoint.Get();
        float target = y + movementRange;
        // Heads for whichever point the obstacle is not at: within EndPointTolerance of the start
        // height it goes to the end point, otherwise to the start point. With either point
        // missing, movementRange above the current height is used.
        if (a && b)
            target = std::fabs(y - a->Position().y) <= EndPointTolerance ? b->Position().y : a->Position().y;
        p.end = Vector3(0, target, 0);
        p.overshoot = VerticalOvershoot;
        p.loopType = LoopOf(loopType);
        break;
    }
    case MovementType::Horizontal: {
        p.property = Property::LocalPosition;
        p.loopType = LoopOf(loopType);
        const engine::Transform* a = StartPoint.Get();
        const engine::Transform* b = EndPoint.Get();
        if (a && b) {
            p.presetWorldPosition = a->Position();
            p.end = b->LocalPosition();
            break;
        }
        const Vector3 offset = (lateral ? t->Up() : t->Forward()) * movementRange;
        Vector3 from = t->LocalPosition();
        // The path is two offsets long in both cases. From 0 with an offset of 3, a symmetrical
        // obstacle is first set to -3 and runs to 3, keeping its placed position in the middle;
        // otherwise it runs from 0 to 6.
        if (symmetrical) {
            from = from - offset;
            p.presetLocalPosition = from;
        }
        p.end = from + offset * 2.0f;
        break;
    }
    case MovementType::Circular: {
        p.property = Property::LocalEuler;
        const Vector3 e = t->LocalEulerAngles();
        // Each loop adds rotationSpeed degrees about z, taking movementTime for it.
        p.end = Vector3(e.x, e.y, e.z + rotationSpeed);
        p.loopType = engine::LoopType::Incremental;
        p.rotateMode = engine::RotateMode::FastBeyond360;
        break;
    }
    case MovementType::Oscillation: {
        p.property = Property::WorldEuler;
        const Vector3 e = t->EulerAngles();
        // Swings evenly about the placed angle: with x at 0 and maxDegree 30 it is first set to 30
        // and then runs to -30 and back.
        const Vector3 start(e.x + maxDegree, e.y, e.z);
        p.presetWorldEuler = start;
        p.end = Vector3(start.x - 2.0f * maxDegree, e.y, e.z);
        break;
    }
    case MovementType::Hammer: {
        p.property = Property::WorldEuler;
        const Vector3 e = t->EulerAngles();
        // The z target is absolute, so the placed z angle sets where the stroke begins but not
        // where it ends.
        p.end = Vector3(e.x, e.y, static_cast<float>(static_cast<int>(rotationDirection)) * 90.0f);
        break;
    }
    case MovementType::Popper:
        p.property = Property::LocalScale;
        // Grows by 1 on each axis and shrinks back, so a scale of 1 pulses between 1 and 2.
        p.end = t->LocalScale() + Vector3::One();
        break;
    }
    return p;
}

engine::Tween ObstacleControl::Play(const ObstacleTweenPlan& plan) {
    engine::Transform* t = GetTransform();
    // Presets come before the tween is created, so that it starts from the preset pose and not
    // from the placed one.
    if (plan.presetWorldPosition) t->SetPosition(*plan.presetWorldPosition);
    if (plan.presetLocalPosition) t->SetLocalPosition(*plan.presetLocalPosition);
    if (plan.presetWorldEuler) t->SetEulerAngles(*plan.presetWorldEuler);
    engine::Tween tween;
    switch (plan.property) {
    case Property::WorldY:
        tween = engine::TransformTweens::MoveY(t, plan.end.y, plan.duration);
        break;
    case Property::LocalPosition:
        tween = engine::TransformTweens::LocalMove(t, plan.end, plan.duration);
        break;
    case Property::LocalEuler:
        tween = engine::TransformTweens::LocalRotate(t, plan.end, plan.duration, plan.rotateMode);
        break;
    case Property::WorldEuler:
        tween = engine::TransformTweens::Rotate(t, plan.end, plan.duration, plan.rotateMode);
        break;
    case Property::LocalScale:
        tween = engine::TransformTweens::Scale(t, plan.end, plan.duration);
        break;
    }
    // These settings are shared by spin and pattern: both repeat until killed and advance with the
    // physics step.
    tween.SetEase(plan.ease, plan.overshoot)
        .SetLoops(-1, plan.loopType)
        .SetDelay(plan.delay)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetId(obstacleId);
    return tween;
}

void ObstacleControl::ShowVfx(bool show) {
    for (const auto& v : AnimationVfxs)
        if (v) v->SetActive(show);
}

} // namespace StudioZorvik
