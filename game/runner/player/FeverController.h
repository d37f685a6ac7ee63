#pragma once
// FeverController: fever mode, a timed invulnerable sprint. While it runs the obstacles turn to ice and
// are tossed aside, saws stop cutting, the character runs at the fever speed, the strands fan out with
// star effects on chosen bones and speed lines stream in front of the camera. The fever clock starts at
// the player's first move in the level; cancelling ends it at once.

#include "game/framework/Singleton.h"
#include "game/framework/ZorvikAction.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Renderer;
class SceneObject;
class SpringManager;
class Transform;
struct SpringParameters;
} // namespace engine

namespace StudioZorvik {

/// The fan layout of the strands for one hair style.
struct FeverInfo {
    bool changeX = true;
    float spacing = 3;
    float midAngle = 180;
    float highAngleTolerance = 10;
    float highAngle = 0;
};

class FeverController : public ::Singleton<FeverController> {
public:
    /// Extra bones a button-started fever grows.
    static constexpr int FeverHairBones = 5;

    /// What fever switches on the level's side: every active feverable obstacle (ice look, tossed when
    /// the player is near) and the saws' cutting switch. Filled by the level's owner; empty hooks skip.
    static inline std::function<void(bool isFever)> SetObstaclesFever;
    static inline std::function<void(bool canCut)> SetScissorsCanCut;

    static inline ZorvikAction<> OnFeverActivated;

    engine::Ref<engine::SceneObject> particleParent;
    float feverTime = 10;
    std::vector<FeverInfo> feverHairInfo;
    engine::SceneObject* starParticle = nullptr;
    std::vector<engine::SceneObject*> speedLineParticles;
    std::shared_ptr<engine::SpringParameters> feverSpring;
    std::vector<engine::Ref<engine::SceneObject>> hairBones;
    std::vector<engine::Ref<engine::SceneObject>> starParticles;
    std::vector<engine::Vector3> hairRots;
    std::shared_ptr<engine::SpringParameters> initialSpring;
    engine::Ref<engine::SpringManager> springBones;
    engine::DelayedCallHandle feverRun;
    bool feverActive = false;
    engine::RoutineHandle startRoutine;

    bool IsFeverActive() const { return feverActive; }
    void StartFever(bool addHiar);
    void CancelFever(bool isInit = false);

    void Start() override;

private:
    engine::Routine StartFeverRoutine(float time);
    void SwitchFever(bool isFever);
    void FanHair();
    static int HairStyleIndex();
};

/// Keeps a star effect on a hair bone; hides it while the bone is gone or hidden.
class ParticleFollower : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Renderer* particleRenderer = nullptr;

    void StartFollow(engine::Transform* bone) { target = bone; }
    void Awake() override;
    void FixedUpdate() override;
};

/// Marks the scene's fever effects holder.
class FeverParticle : public ::Singleton<FeverParticle> {};

} // namespace StudioZorvik
