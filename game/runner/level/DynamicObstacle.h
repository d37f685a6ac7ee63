#pragma once
// DynamicObstacle: an electric charge that waits until the character enters its range (its
// DynamicObstacleMoveTrigger) or a floor button starts it, then travels to its end point once with a
// pulsing exclamation mark. Touching the charge ends the run, except while the fever bar runs.

#include "game/runner/level/MotionObjectBase.h"
#include "game/runner/level/ObstacleSound.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class AudioSource;
class Collider;
class MeshRenderer;
class Renderer;
class SceneObject;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace StudioZorvik {

class DynamicObstacle : public MotionObject<DynamicObstacle> {
public:
    static constexpr float EditorCheckDelay = 0.02f;
    static constexpr float MarkPulseScale = 1.5f;

    engine::Ref<engine::Collider> col;
    engine::Ref<engine::Collider> moveCollider;
    engine::Ref<engine::Transform> range;
    engine::Ref<engine::Transform> endPoint;
    engine::Ref<engine::Transform> mesh;
    engine::Ref<engine::Transform> exMarkTransform;
    engine::Ref<engine::SceneObject> root;
    engine::Ref<engine::AudioSource> audioSource;
    /// The object that carries the obstacle's fader.
    engine::Ref<engine::SceneObject> fader;
    engine::Ref<engine::SpriteRenderer> exMarkRenderer;
    engine::Ref<engine::MeshRenderer> warningRenderer;
    engine::Color exMarkTargetColor = engine::Color::Red();
    float delay = 0;
    float duration = 1;
    bool isStopped = true;
    int movementCount = 1;
    int motionID = 0;
    engine::RoutineHandle movementStartRoutine;
    engine::Vector3 cachedPos;
    engine::Vector3 cachedScaleExMark{1, 1, 1};
    engine::Sequence sequence;
    engine::Sequence sequence1;
    engine::Sequence sequence2;
    std::vector<engine::Ref<engine::SceneObject>> Lightnings;
    engine::Ref<engine::SceneObject> Explosion;
    std::vector<engine::Ref<engine::Renderer>> electricParticleRenderers;
    ObstacleSound killSound;
    float animSpeeds = 0.3f;

    using MotionObjectBase::StartMovement;
    void StartMovement(int id) override;
    void StopMovement() override;

    virtual void Kill(engine::Collider* playerCol);
    void SetRange(float value);
    float GetRange() const;
    void ResetValues();
    bool FeverActive() const { return fever_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Routine ChargeRoutine();
    void KillPulses();
    void OnFeverActive(bool active) { fever_ = active; }

    bool fever_ = false;
    engine::Tween move_;
    engine::DelayedCallHandle editorCheck_;
};

} // namespace StudioZorvik
