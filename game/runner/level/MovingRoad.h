#pragma once
// MovingRoad: a road segment that slides back and forth across the track between two points with a
// rest at each end; guide lines and exclamation marks show which way it goes. A level may keep it
// waiting at its start point until a floor button starts it.

#include "game/runner/level/MotionObjectBase.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationCurve.h"
#include "engine/routine/DelayedCall.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class MeshRenderer;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace StudioZorvik {

class MovingRoad : public MotionObject<MovingRoad> {
public:
    static constexpr float StartDelay = 0.02f;
    static constexpr float FadeTime = 0.2f;

    engine::Ref<engine::Transform> Road;
    engine::Ref<engine::Transform> StartPoint;
    engine::Ref<engine::Transform> EndPoint;
    engine::Sequence sequence;
    float delay = 0;
    float duration = 4;
    bool isStopped = false;
    int movementCount = 1;
    int motionID = 0;
    engine::RoutineHandle movementStartRoutine;
    engine::AnimationCurve RoadMovementCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Ref<engine::MeshRenderer> leftLine;
    engine::Ref<engine::MeshRenderer> rightLine;
    bool init = false;
    engine::Color mDefaultLineColor = engine::Color::White();
    std::vector<engine::Ref<engine::SpriteRenderer>> Exclamations;

    /// Rest at each end, from the remote value, read at every start.
    static float WaitAtStepDuration();

    using MotionObjectBase::StartMovement;
    void StartMovement(int id) override;
    void StopMovement() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine StartLoop();
    void BuildLoop();
    engine::DelayedCallHandle startCall_;
};

} // namespace StudioZorvik
