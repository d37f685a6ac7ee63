/*
 * Slides a road between two points in an endless tween sequence. Enabling schedules StartMovement,
 * which resets the road through StopMovement and starts a routine; after the object's delay that
 * routine builds the sequence. Callbacks between the moves light and fade the guide lines and
 * marks. Disabling cancels the pending start, releases a riding runner and stops the motion.
 */
#include "game/runner/level/MovingRoad.h"

#include "game/core/RemoteValues.h"
#include "game/runner/player/PlayerController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TransformTweens.h"

namespace StudioZorvik {

namespace {

void SetLineColor(engine::MeshRenderer* line, engine::Color c) {
    if (line == nullptr) return;
    for (const auto& m : line->Materials())
        if (m) m->SetColor(c);
}

void FadeLine(engine::MeshRenderer* line, float time) {
    if (line == nullptr) return;
    for (const auto& m : line->Materials())
        if (m) engine::RenderTweens::MaterialFade(m, 0.0f, time).SetTarget(line);
}

void SetMarksAlpha(const std::vector<engine::Ref<engine::SpriteRenderer>>& marks, float alpha) {
    for (const auto& s : marks) {
        if (!s) continue;
        engine::Color c = s->GetColor();
        c.a = alpha;
        s->SetColor(c);
    }
}

} // namespace

float MovingRoad::WaitAtStepDuration() {
    return RemoteValues::moving_road_wait_duration();
}

void MovingRoad::OnEnable() {
    engine::Ref<MovingRoad> self = this;
    startCall_.Kill();
    startCall_ = engine::DelayedCall::Run(StartDelay, [self] {
        // The motion id and the stopped flag are read when the call fires, so settings written
        // within StartDelay after enabling still count.
        if (MovingRoad* r = self.Get(); r && r->IsActiveAndEnabled()) r->StartMovement(r->MotionID());
    });
}

void MovingRoad::OnDisable() {
    startCall_.Kill();
    // A level cleared under the riding runner must not take the runner with it.
    if (PlayerController* player = PlayerController::instance; player && Road)
        if (player->GetTransform()->IsChildOf(Road.Get())) player->GetTransform()->SetParent(nullptr, true);
    // Has to follow the detaching above: it puts Road back at its start point, and a runner still
    // parented to it would be moved along.
    StopMovement();
}

void MovingRoad::StartMovement(int) {
    // Runs once, before the first fade, so the colour taken from the left line still has its full
    // alpha. The right line starts hidden because the first slide belongs to the left one.
    if (!init) {
        init = true;
        if (engine::MeshRenderer* left = leftLine.Get())
            if (auto m = left->Material()) mDefaultLineColor = m->GetColor();
        engine::Color hidden = mDefaultLineColor;
        hidden.a = 0;
        SetLineColor(rightLine.Get(), hidden);
    }
    // A restart begins from the start point with no older sequence or routine running. With
    // isStopped set, this reset is all that happens.
    StopMovement();
    if (!isStopped && GetSceneObject()->ActiveInHierarchy()) movementStartRoutine = StartRoutine(StartLoop());
}

engine::Routine MovingRoad::StartLoop() {
    co_await engine::WaitForSeconds(delay);
    if (GetSceneObject()->ActiveInHierarchy()) BuildLoop();
}

void MovingRoad::BuildLoop() {
    engine::Transform* road = Road.Get();
    engine::Transform* a = StartPoint.Get();
    engine::Transform* b = EndPoint.Get();
    if (road == nullptr || a == nullptr || b == nullptr) return;
    const float wait = WaitAtStepDuration();
    // The duration covers both slides: the default 4 gives 2 s each way, so with a wait of 1 s one
    // loop takes 1 + 2 + 1 + 2 = 6 s.
    const float slide = duration * 0.5f;
    engine::AnimationCurve curve = RoadMovementCurve;
    auto ease = [curve](float t) { return curve.Evaluate(t); };
    engine::Ref<MovingRoad> self = this;
    // Wraps a step so that it runs only while the road still exists.
    auto with = [self](auto fn) {
        return [self, fn] {
            if (MovingRoad* r = self.Get()) fn(*r);
        };
    };
    sequence = engine::Tween::NewSequence();
    // The road already stands at this point, so the move only fills the rest time; the second move
    // to the end point does the same there.
    sequence.Append(engine::TransformTweens::LocalMove(road, a->LocalPosition(), wait))
        .AppendCallback(with([](MovingRoad& r) { SetLineColor(r.leftLine.Get(), r.mDefaultLineColor); }))
        .Append(engine::TransformTweens::LocalMove(road, b->LocalPosition(), slide).SetEase(ease))
        .AppendCallback(with([](MovingRoad& r) { FadeLine(r.leftLine.Get(), FadeTime); }))
        .Append(engine::TransformTweens::LocalMove(road, b->LocalPosition(), wait))
        .AppendCallback(with([](MovingRoad& r) {
            SetLineColor(r.rightLine.Get(), r.mDefaultLineColor);
            SetMarksAlpha(r.Exclamations, 1.0f);
        }))
        .Append(engine::TransformTweens::LocalMove(road, a->LocalPosition(), slide).SetEase(ease))
        .AppendCallback(with([](MovingRoad& r) {
            FadeLine(r.rightLine.Get(), FadeTime);
            for (const auto& s : r.Exclamations)
                if (s) engine::RenderTweens::Fade(s.Get(), 0.0f, FadeTime);
        }))
        .SetLoops(-1)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetTarget(this);
}

void MovingRoad::StopMovement() {
    sequence.Kill();
    // Needed as well as the kill, since a routine still in its delay would otherwise build a new
    // sequence after the stop.
    if (movementStartRoutine.IsValid()) StopRoutine(movementStartRoutine);
    movementStartRoutine = {};
    if (engine::Transform* road = Road.Get(); road && StartPoint)
        road->SetLocalPosition(StartPoint->LocalPosition());
    SetMarksAlpha(Exclamations, 0.0f);
}

} // namespace StudioZorvik
