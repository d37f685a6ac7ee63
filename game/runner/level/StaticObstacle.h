#pragma once
// StaticObstacle: an electric barrier that ends the run at a touch (through its StaticObstacleTrigger)
// and whose body can slide once to one side ("Left", "Right", "Up", "Down") when a floor button sets it
// going. The slide distances come from its ObstacleScale. After a kill it is solid, with the explosion
// shown, until the next build re-arms it.

#include "game/runner/level/MotionObjectBase.h"
#include "game/runner/level/ObstacleSound.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Collider;
class Renderer;
class SceneObject;
class Transform;
} // namespace engine

namespace StudioZorvik {

class ObstacleScale;

class StaticObstacle : public MotionObject<StaticObstacle> {
public:
    static constexpr float StartDelay = 0.02f;

    engine::Ref<engine::Collider> col;
    float delay = 0;
    float duration = 1;
    bool isStopped = true;
    int movementCount = 4;
    int motionID = 0;
    engine::Tween sequence;
    engine::RoutineHandle movementStartRoutine;
    bool init = false;
    engine::Vector3 defaultLocal;
    engine::Ref<engine::Transform> Model;
    StudioZorvik::ObstacleScale* ObstacleScale = nullptr;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::Ref<engine::SceneObject>> Lightnings;
    engine::Ref<engine::SceneObject> Explosion;
    /// The object that carries the obstacle's fader.
    engine::Ref<engine::SceneObject> fader;
    std::vector<engine::Ref<engine::Renderer>> electricParticleRenderers;
    ObstacleSound killSound;

    std::vector<std::string> MotionNames() const override { return {"Left", "Right", "Up", "Down"}; }
    using MotionObjectBase::StartMovement;
    void StartMovement(int id) override;
    void StopMovement() override;

    /// Ends the run: the character touched the barrier.
    virtual void Kill(engine::Collider* playerCol);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SlideRoutine(int id);
    engine::DelayedCallHandle startCall_;
};

} // namespace StudioZorvik
