/*
 * Keeps the character working between the engine's lifecycle calls and its sibling components.
 * Awake collects the links the other methods rely on, and OnEnable publishes the player as
 * `instance` and subscribes to quality and booster changes. Init then puts body, animator, hair,
 * flags and fall limits back to their starting state. Update works from what Init left: it moves
 * caught pickups, measures the height against the limits and chooses Run or Idle. IdleLevelEndInit
 * is the shorter reset for the story area, where Update returns before the fall check.
 */
#include "game/runner/player/PlayerController.h"

#include "game/character/ModelInfo.h"
#include "game/core/DeviceQualityManager.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/runner/player/BoosterManager.h"
#include "game/runner/player/CharacterRagdollController.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/IStoryCharacter.h"
#include "game/runner/player/ObstacleType.h"
#include "game/runner/player/PlayerGameEndController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/PlayerSecondChanceController.h"
#include "game/runner/player/PlayerTriggerController.h"
#include "game/runner/player/PlayerVisualController.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/SpringManager.h"
#include "engine/routine/DelayedCall.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

namespace StudioZorvik {

using engine::Vector3;

namespace {
/// The capsule radius that a hit box setting of 1 gives.
constexpr float kHitboxRadiusScale = 0.1396106f;
constexpr float kMagnetHeight = 4.0f;
// A pickup nearer than this to the magnet target counts as arrived and leaves the pull list.
constexpr float kMagnetArrive = 0.3f;

// Switches the hub's flag and the visuals on together, waits, then switches both off. The duration
// is read once, when the wait begins. Visuals() is asked again after the wait, so no pointer to
// the visuals is held across it.
engine::Routine ShieldRoutine(PlayerController* hub) {
    hub->SaveHairShieldActive = true;
    if (auto* visuals = hub->Visuals()) visuals->SetSaveHairShieldActive(true);
    co_await engine::WaitForSeconds(static_cast<float>(RemoteValues::SaveYourHairShieldDuration()));
    if (auto* visuals = hub->Visuals()) visuals->SetSaveHairShieldActive(false);
    hub->SaveHairShieldActive = false;
}
} // namespace

float PlayerController::Speed() const {
    return movementController ? movementController->ForwardSpeed() : 0.0f;
}

// The first successful lookup is kept in the link, so later calls cost nothing. While no such
// component exists the result is null and the next call searches again, so callers must test it.
StudioZorvik::PlayerVisualController* PlayerController::Visuals() {
    if (!PlayerVisualController)
        PlayerVisualController = GetComponent<StudioZorvik::PlayerVisualController>();
    return PlayerVisualController;
}

// Without a movement controller this reads false, and SetCanMove has no effect.
bool PlayerController::CanMove() const {
    return movementController && movementController->CanMove();
}

void PlayerController::SetCanMove(bool value) {
    if (movementController) movementController->SetCanMove(value);
}

void PlayerController::SetHairBaseController(StudioZorvik::HairBaseController* value) {
    hairBaseController = value;
}

// The trigger, second-chance and game-end links are always looked up afresh, while the visuals,
// movement, animator and model links keep a value that was set beforehand.
void PlayerController::Awake() {
    TotalStopCount = 0;
    PlayerTriggerController = GetComponent<StudioZorvik::PlayerTriggerController>();
    PlayerSecondChanceController = GetComponent<StudioZorvik::PlayerSecondChanceController>();
    PlayerGameEndController = GetComponent<StudioZorvik::PlayerGameEndController>();
    if (!PlayerVisualController)
        PlayerVisualController = GetComponent<StudioZorvik::PlayerVisualController>();
    if (!movementController) movementController = GetComponent<PlayerMovementController>();
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
    if (!ModelInfo) ModelInfo = GetComponentInChildren<SkinSystem::ModelInfo>(true);
    // The three helpers get the hub only after the animator, movement, visuals and model links are
    // filled. `rb` and `capsuleCollider` are looked up further down, so AwakeM must not count on
    // them.
    if (PlayerSecondChanceController) PlayerSecondChanceController->AwakeM(this);
    if (PlayerTriggerController) PlayerTriggerController->AwakeM(this);
    if (PlayerGameEndController) PlayerGameEndController->AwakeM(this);

    rb = GetComponent<engine::Rigidbody>();
    // This snapshot is what Init and IdleLevelEndInit restore, so the body must still carry its
    // normal constraints here.
    if (rb) rbConstraints = rb->Constraints();
    capsuleCollider = GetComponent<engine::CapsuleCollider>();
    // A setting of 2 gives a radius of 2 * 0.1396106 = 0.2792212.
    if (capsuleCollider) capsuleCollider->SetRadius(RemoteValues::CharacterZHitbox() * kHitboxRadiusScale);

    SetWalkAnimation();
    // The flag keeps the handler from being added twice and tells OnDestroy whether there is one
    // to remove. This subscription lasts from Awake to OnDestroy, not just while the component is
    // enabled.
    if (!shieldSubscribed_) {
        OnPlayerSaveHairShieldActive += ZORVIK_METHOD(this, &PlayerController::OnSaveHairShieldRequested);
        shieldSubscribed_ = true;
    }
    // The story camera's dialog poses ride with the character.
    if (_idleCameraTransformsParent) {
        using Poses = StudioZorvik::IdleStory::StoryCameraPoses;
        // The pose functions are static and can outlive this player, so they hold a Ref and return
        // null once it no longer resolves, instead of using a stale `this`.
        engine::Ref<PlayerController> self = this;
        Poses::TargetParent = [self]() -> engine::Transform* {
            return self ? self->_idleCameraTransformsParent.Get() : nullptr;
        };
        Poses::CloseUp = [self]() -> engine::Transform* {
            return self ? self->_closeUpTransform.Get() : nullptr;
        };
        Poses::Choice = [self]() -> engine::Transform* {
            return self ? self->_choiceTransform.Get() : nullptr;
        };
    }
}

// Awake has already found the collider and the body by now, so the collider goes on and the body
// becomes non-kinematic. The two handler ids are stored because OnDisable needs them to
// unsubscribe; a new subscription here needs its counterpart there.
void PlayerController::OnEnable() {
    instance = this;
    SetActiveCapsuleCollider(true);
    engine::Ref<PlayerController> self = this;
    qualityHandler_ = DeviceQualityManager::OnDeviceQualitySettedLow.Add([self] {
        if (self) self->OnDeviceQualitySettedLow();
    });
    boosterHandler_ = BoosterSystem::BoosterManager::OnBoosterActivenessChanged.Add(
        [self](BoosterSystem::BoosterType type, bool active) {
            if (self) self->OnBoosterActivenessChanged(type, active);
        });
}

void PlayerController::OnDisable() {
    DeviceQualityManager::OnDeviceQualitySettedLow.Remove(qualityHandler_);
    qualityHandler_ = 0;
    BoosterSystem::BoosterManager::OnBoosterActivenessChanged.Remove(boosterHandler_);
    boosterHandler_ = 0;
}

void PlayerController::OnDestroy() {
    if (shieldSubscribed_)
        OnPlayerSaveHairShieldActive -= ZORVIK_METHOD(this, &PlayerController::OnSaveHairShieldRequested);
    // Another player may have taken over `instance` in the meantime; only the one it still points
    // to clears it.
    if (instance == this) instance = nullptr;
}

void PlayerController::Start() {
    HairLookup();
}

// Puts an override controller, built on the animator's current one, in its place and keeps it in
// the member.
void PlayerController::SetWalkAnimation() {
    if (!animator) return;
    animatorOverrideController = std::make_shared<engine::AnimatorOverrideController>(animator->Controller());
    animator->SetController(animatorOverrideController);
    engine::Ref<PlayerController> self = this;
    // `walkAnimSpeed` is read when the delay ends, so a value set within 0.2 seconds of the call
    // still counts. The player or its animator may be gone by then, hence the tests.
    engine::DelayedCall::Run(0.2f, [self] {
        if (self && self->walkAnimSpeed && self->animator)
            self->animator->SetFloat("WalkSpeedMultiplier", 1.0f);
    });
}

// The shield event also reaches a player whose object is inactive, because the subscription
// outlasts OnDisable. Such a player ignores it and starts no routine.
void PlayerController::OnSaveHairShieldRequested() {
    if (GetSceneObject()->ActiveInHierarchy()) ActivateSaveHairShield();
}

void PlayerController::ActivateSaveHairShield() {
    StartRoutine(ShieldRoutine(this));
}

// The link is overwritten even when nothing is found, so it can become null here. The model's
// `hair` is left as it was in that case.
void PlayerController::HairLookup() {
    hairBaseController = GetSceneObject()->GetComponentInChildren<StudioZorvik::HairBaseController>(true);
    if (ModelInfo && hairBaseController) ModelInfo->hair = hairBaseController->GetSceneObject();
}

// Without a capsule collider nothing happens, not even to the body; SetRigidbodyKinematic changes
// the body alone.
void PlayerController::SetActiveCapsuleCollider(bool active) {
    if (!capsuleCollider) return;
    capsuleCollider->SetEnabled(active);
    if (rb) rb->SetIsKinematic(!active);
}

void PlayerController::SetRigidbodyKinematic(bool kinematic) {
    if (rb) rb->SetIsKinematic(kinematic);
}

// Acts only on a change of state, which lets Update call it every frame: a trigger fires once per
// change and a stop is counted once. Idle and Walk share one bool, cleared and set, while every
// other type fires the trigger named after its enum value. Without an animator the state and the
// stop count are still kept.
void PlayerController::SetAnimation(AnimationType type) {
    if (type == activeAnimation) return;
    activeAnimation = type;
    if (!animator) {
        if (type == AnimationType::Idle) ++TotalStopCount;
        return;
    }
    switch (type) {
    case AnimationType::Idle:
        animator->SetBool(Felmora::FelUtil::RUN, false);
        ++TotalStopCount;
        break;
    case AnimationType::Walk:
        animator->SetBool(Felmora::FelUtil::RUN, true);
        break;
    default:
        animator->SetTrigger(EnumNames::ToString(type));
        break;
    }
}

// Returns every float, int and bool parameter to its default. Triggers fall through the switch, so
// the two named ones are reset by hand beforehand; otherwise a pending one could still fire after
// the reset.
void PlayerController::ResetAnimator() {
    if (animator) {
        animator->SetEnabled(true);
        animator->ResetTrigger(Felmora::FelUtil::FALLBACK);
        animator->ResetTrigger(Felmora::FelUtil::FAIL);
        for (const auto& p : animator->Parameters()) {
            switch (p.type) {
            case engine::AnimatorControllerParameterType::Float:
                animator->SetFloat(p.name, p.defaultFloat);
                break;
            case engine::AnimatorControllerParameterType::Int:
                animator->SetInteger(p.name, p.defaultInt);
                break;
            case engine::AnimatorControllerParameterType::Bool:
                animator->SetBool(p.name, p.defaultBool);
                break;
            default:
                break;
            }
        }
    }
    SetAnimation(AnimationType::Idle);
    // SetAnimation returns early when the state is Idle already, so the Idle state is also started
    // directly, on layer 0 from its beginning.
    if (animator) animator->Play("Idle", 0, 0.0f);
}

void PlayerController::CloseRagdoll() {
    if (animator) animator->SetEnabled(true);
    if (ragdollController) ragdollController->SetActiveRagdoll(false, true);
}

// A null pickup is ignored. The duplicate check matters because MagnetPull moves each entry once
// per frame: a pickup listed twice would travel and shrink at double speed.
void PlayerController::AddToFlyingHairs(engine::Transform* hair) {
    if (!hair) return;
    for (const auto& h : FlyingToPlayerHairs)
        if (h.Get() == hair) return;
    FlyingToPlayerHairs.emplace_back(hair);
}

// Several steps depend on their order. HairLookup comes before everything that touches the hair,
// and the ragdoll controller is found or added before it is used without a test near the end.
void PlayerController::Init() {
    if (PlayerTriggerController) PlayerTriggerController->ResetProgress();
    if (rb) rb->SetIsKinematic(false);
    HairLookup();
    if (hairBaseController) hairBaseController->PrepareSpringKit();
    if (ModelInfo && ModelInfo->hair) ModelInfo->hair->GetTransform()->SetLocalScale(hairScale);
    SetAnimation(AnimationType::Idle);
    if (rb) rb->SetConstraints(rbConstraints);
    RunnerLinks::PlayerIsInMovingRoad = true;
    if (movementController) movementController->Initialize();
    // Cleared after SetAnimation, which may itself have counted a stop: a run that ended in Run
    // with 3 stops goes to 4 there and to 0 here.
    TotalStopCount = 0;
    if (PlayerSecondChanceController) PlayerSecondChanceController->secondChanceInfo.reset();
    // What ended the last run is not what ends this one.
    deathReasonObject = nullptr;
    lastFallTrigger = nullptr;
    if (StudioZorvik::PlayerVisualController* visuals = Visuals()) visuals->Init();
    isGameFinish = false;
    if (!ragdollController) {
        ragdollController = GetComponent<CharacterRagdollController>();
        if (!ragdollController)
            ragdollController = GetSceneObject()->AddComponent<CharacterRagdollController>();
    }
    ResetAnimator();
    if (auto* springs = GetComponent<engine::SpringManager>()) springs->SetEnabled(true);
    if (ModelInfo && ModelInfo->hair) {
        if (auto* hairBody = ModelInfo->hair->GetComponent<engine::Rigidbody>())
            hairBody->SetIsKinematic(false);
    }
    // Update returns early while either `isGameFinish` or the manager's `gameFinish` is set, so
    // both must be cleared or the new run would have no fall check and no animation choice.
    if (GameManager* game = GameManager::instance()) {
        game->gameEnd = false;
        game->gameFinish = false;
    }
    gameFinish = false;
    if (movementController) {
        // Update shows Idle until this turns true again, even with AutoMovement on.
        movementController->FirstClick = false;
        movementController->SetEnabled(true);
    }
    GetSceneObject()->SetTag(Felmora::FelUtil::PLAYER);
    if (rb) rb->SetVelocity(Vector3::Zero());
    ragdollController->SetActiveRagdoll(false, true);
    mLowerLimitY = RunnerLinks::FindLowerLimit ? RunnerLinks::FindLowerLimit() : -1000.0f;
    // Without road pieces the lowest top reads 1000: then there is no road to be stuck under.
    const float roadTop = RunnerLinks::LowestRoadTop ? RunnerLinks::LowestRoadTop() : 1000.0f;
    // With the lowest road top at 2, the road limit is 2 - 1 = 1 and the sunk limit further down
    // is 2 - 0.25 = 1.75. The value -1000 stands for no limit. Both timers restart at 0 so that
    // time gathered in the last run cannot end this one.
    mRoadFallLimitY = roadTop < 1000.0f ? roadTop - kBelowRoadDepth : -1000.0f;
    mBelowRoadTime = 0.0f;
    mSunkLimitY = roadTop < 1000.0f ? roadTop - kSunkDepth : -1000.0f;
    mSunkTime = 0.0f;
    if (MagnetCollider) MagnetCollider->SetActive(false);
}

// Repeats the body, hair and animator parts of Init but leaves the finish flags, stop count, fall
// limits and movement initialisation alone. The ragdoll is switched off only if a controller
// exists; none is added here.
void PlayerController::IdleLevelEndInit() {
    if (rb) rb->SetIsKinematic(false);
    HairLookup();
    if (hairBaseController) hairBaseController->PrepareSpringKit();
    if (ModelInfo && ModelInfo->hair) ModelInfo->hair->GetTransform()->SetLocalScale(hairScale);
    if (movementController) movementController->SetEnabled(true);
    if (StudioZorvik::PlayerVisualController* visuals = Visuals()) visuals->Init();
    SetAnimation(AnimationType::Idle);
    if (rb) rb->SetConstraints(rbConstraints);
    ResetAnimator();
    if (auto* springs = GetComponent<engine::SpringManager>()) springs->SetEnabled(true);
    if (ModelInfo && ModelInfo->hair) {
        if (auto* hairBody = ModelInfo->hair->GetComponent<engine::Rigidbody>())
            hairBody->SetIsKinematic(false);
    }
    GetSceneObject()->SetTag(Felmora::FelUtil::PLAYER);
    if (rb) rb->SetVelocity(Vector3::Zero());
    if (ragdollController) ragdollController->SetActiveRagdoll(false, true);
    SetActiveCapsuleCollider(true);
    engine::Ref<PlayerController> self = this;
    // The hair body was made non-kinematic above and stays so for 1.5 seconds, until the hair has
    // been set by MakeLongHair. Player and hair set are tested again because either may be gone by
    // then.
    engine::DelayedCall::Run(1.5f, [self] {
        if (!self || !self->hairBaseController) return;
        self->hairBaseController->MakeLongHair(-1);
        // The model's hair object is the hair set's own object.
        if (self->ModelInfo && self->ModelInfo->hair) {
            if (auto* body = self->ModelInfo->hair->GetComponent<engine::Rigidbody>())
                body->SetIsKinematic(true);
        }
    });
}

// Measured along the character's own up axis, so the point tilts with it. Upright at (0, 1, 10) it
// is (0, 5, 10).
Vector3 PlayerController::MagnetTarget() const {
    const engine::Transform* t = GetTransform();
    return t->Position() + t->Up() * kMagnetHeight;
}

void PlayerController::MagnetPull() {
    if (FlyingToPlayerHairs.empty()) return;
    const Vector3 target = MagnetTarget();
    const float dt = engine::Time::DeltaTime();
    const float verticalSpeed = rb ? std::abs(rb->Velocity().y) : 0.0f;
    // The character's vertical speed lengthens the step so that pickups keep up with a moving
    // target. At 5 units per second up or down, 0.5 is added to the booster's own distance for the
    // frame.
    const float step = verticalSpeed / 10.0f + RemoteValues::MagnetBoosterSpeed() * dt;
    const float shrink = RemoteValues::MagnetBoosterScaleSpeed() * dt;
    for (auto& ref : FlyingToPlayerHairs) {
        engine::Transform* hair = ref.Get();
        if (!hair) continue;
        hair->SetPosition(Vector3::MoveTowards(hair->Position(), target, step));
        hair->SetLocalScale(Vector3::MoveTowards(hair->LocalScale(), Vector3::Zero(), shrink));
    }
    // Runs after the move, so arrival is judged on this frame's position. A pickup that was
    // switched off on the way is placed at the target as well. Entries only leave the list here;
    // the objects are not destroyed.
    std::erase_if(FlyingToPlayerHairs, [&](const engine::Ref<engine::Transform>& ref) {
        engine::Transform* hair = ref.Get();
        if (!hair) return true; // destroyed on the way: nothing left to place
        if (!hair->GetSceneObject()->ActiveInHierarchy() ||
            Vector3::Distance(hair->Position(), target) < kMagnetArrive) {
            hair->SetPosition(target);
            return true;
        }
        return false;
    });
}

void PlayerController::Update() {
    if (ragdollController && ragdollController->IsActive) {
        // The lists are paired by index and may differ in length: with 12 bones and 10 followers,
        // 10 pairs are copied.
        const std::size_t n = std::min(MainBones.size(), TransformsToFollowMainBones.size());
        for (std::size_t i = 0; i < n; ++i) {
            engine::Transform* bone = MainBones[i].Get();
            engine::Transform* follower = TransformsToFollowMainBones[i].Get();
            if (!bone || !follower) continue;
            follower->SetPosition(bone->Position());
            follower->SetRotation(bone->Rotation());
        }
    }

    // Stands before the early returns below, so pickups already caught keep flying in the story
    // area and after the run has ended.
    MagnetPull();

    GameManager* game = GameManager::instance();
    // The story area is walked, not run: it has no road to fall off and no run to end.
    if (movementController && movementController->IsIdleAreaRunning()) return;
    if (isGameFinish || !game || !game->gameStarted || game->gameFinish) return;

    const Vector3 at = GetTransform()->Position();
    const float y = at.y;
    const float dt = engine::Time::DeltaTime();
    // Counts only unbroken time below the limit; one frame at or above it starts again from 0.
    mBelowRoadTime = y < mRoadFallLimitY ? mBelowRoadTime + dt : 0.0f;
    if (y >= mSunkLimitY) {
        mSunkTime = 0.0f;
    } else {
        // The track turns about the runner, which always heads along the world's forward axis.
        if (mSunkTime == 0.0f || at.z - mSunkFrom.z >= kSunkProgress) {
            mSunkFrom = at;
            mSunkTime = 0.0f;
        }
        mSunkTime += dt;
    }
    const bool stuckUnderTheTop = mSunkTime >= kBelowRoadSeconds;
    // Dropping under the lower limit ends the run at once; the two road conditions need their 2
    // seconds first. There is no collider to pass on, since no contact caused this end.
    if ((y < mLowerLimitY || mBelowRoadTime >= kBelowRoadSeconds || stuckUnderTheTop) &&
        PlayerGameEndController) {
        PlayerGameEndController->GameEnd(false, Felmora::FelUtil::FAIL, nullptr, ObstacleType::Undefined);
    }

    const bool running = movementController &&
                         (movementController->Moving() || movementController->AutoMovement) &&
                         movementController->FirstClick;
    SetAnimation(running ? AnimationType::Run : AnimationType::Idle);
}

void PlayerController::OnBoosterActivenessChanged(BoosterSystem::BoosterType type, bool active) {
    // The other booster types have no objects to switch here.
    if (type != BoosterSystem::BoosterType::Magnet) return;
    if (MagnetCollider) MagnetCollider->SetActive(active);
    if (MagnetBoosterAreaEffect) MagnetBoosterAreaEffect->SetActive(active);
}

void PlayerController::OnDeviceQualitySettedLow() {
    if (StudioZorvik::PlayerVisualController* visuals = Visuals()) visuals->SetCharacterData("", true);
}

} // namespace StudioZorvik
