#pragma once
// ObstacleControl: moves one part of a track obstacle (a saw, a guillotine blade, a hammer, a popper)
// in an endless tween loop on the physics-step clock: up and down, sideways, round, swinging, hammering
// or pulsing, with an optional spin. Its settings come from the level record's obstacle-control block;
// a floor button can stop and restart it. Every tween carries `obstacleId` ("Obstacle"), under which
// fever pauses and resumes all obstacle movements at once.

#include "game/runner/level/CapturedData.h"
#include "game/runner/level/MotionObjectBase.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/Tween.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {

/// One tween an obstacle plays: what it moves, to where, and how.
struct ObstacleTweenPlan {
    enum class Property { WorldY, LocalPosition, LocalEuler, WorldEuler, LocalScale };

    Property property = Property::LocalPosition;
    engine::Vector3 end;
    float duration = 0;
    engine::Ease ease = engine::Ease::Linear;
    float overshoot = engine::DefaultOvershoot;
    engine::LoopType loopType = engine::LoopType::Restart;
    /// Waits this long before it starts.
    float delay = 0;
    engine::RotateMode rotateMode = engine::RotateMode::Fast;
    /// Applied to the part at once, before the tween starts.
    std::optional<engine::Vector3> presetWorldPosition;
    std::optional<engine::Vector3> presetLocalPosition;
    std::optional<engine::Vector3> presetWorldEuler;
};

class ObstacleControl : public MotionObjectBase {
public:
    static constexpr float StartDelay = 0.02f;
    static constexpr float SpinStepTime = 0.5f;
    static constexpr float MaxRandomDelay = 1.5f;
    static constexpr float VerticalOvershoot = 6.0f;
    static constexpr float EndPointTolerance = 0.2f;
    static constexpr float NewSawLocalX = -0.5f;

    bool isKinematic = false;
    MovementType type = MovementType::Circular;
    /// The tween library's ease number (linear is 1).
    int ease = 1;
    /// The tween library's loop mode: restart 0, back and forth 1, incremental 2.
    int loopType = 0;
    bool symmetrical = true;
    float movementRange = 0;
    float maxDegree = 0;
    bool rotateItself = false;
    RotationAxis rotationAxis = RotationAxis::X;
    StudioZorvik::RotationDirection rotationDirection = StudioZorvik::RotationDirection::Clockwise;
    float rotationSpeed = 0;
    float movementTime = 2;
    bool randomDelay = false;
    bool lateral = false;
    float delay = 0;
    std::string obstacleId = "Obstacle";
    engine::Vector3 defaultPosition;
    engine::Vector3 defaultEuler;
    bool Initialized = false;
    engine::Ref<engine::Transform> StartPoint;
    engine::Ref<engine::Transform> EndPoint;
    bool IsChangableSaw = false;
    bool IsChangableGuillotine = false;
    engine::Ref<engine::SceneObject> DefaultSaw;
    engine::Ref<engine::SceneObject> NewSaw;
    std::vector<engine::Ref<engine::SceneObject>> DefaultGuillotineModels;
    std::vector<engine::Ref<engine::SceneObject>> NewGuillotineModels;
    std::vector<engine::Ref<engine::SceneObject>> AnimationVfxs;
    bool isStopped = false;
    int movementCount = 1;
    int motionID = 0;

    float Delay() const override { return delay; }
    void Delay(float value) override { delay = value; }
    float Duration() const override { return movementTime; }
    void Duration(float value) override { movementTime = value; }
    bool IsStopped() const override { return isStopped; }
    void IsStopped(bool value) override { isStopped = value; }
    int MotionID() const override { return motionID; }
    void MotionID(int value) override { motionID = value; }
    int MovementCount() const override { return movementCount; }
    void MovementCount(int value) override { movementCount = value; }
    using MotionObjectBase::StartMovement;
    void StartMovement(int id) override;
    void StopMovement() override;

    void SetData(ObstacleControlData data);
    ObstacleControlData GetData() const;

    /// The pattern tween of `type` from the part's current pose (the delay as it stands).
    ObstacleTweenPlan PatternPlan() const;
    /// The endless spin about `rotationAxis`.
    ObstacleTweenPlan SpinPlan() const;
    /// The running pattern and spin tweens (inactive handles when none).
    const engine::Tween& PatternTween() const { return patternTween_; }
    const engine::Tween& SpinTween() const { return spinTween_; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void RecordRest();
    void SetupMovement();
    engine::Tween Play(const ObstacleTweenPlan& plan);
    void ShowVfx(bool show);

    engine::DelayedCallHandle startCall_;
    engine::Tween patternTween_;
    engine::Tween spinTween_;
    std::size_t qualityHandler_ = 0;
};

} // namespace StudioZorvik
