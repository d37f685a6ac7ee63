/*
 * Ends a run a single time and stages what follows. A touch of the finish or of a fail collider
 * arrives through PlayerController's events and goes to GameEnd, which locks the run, takes the
 * hair length, has the second-chance info set, stops movement and then branches. Win is a chain of
 * timed steps: walk to the finish point, dance, GameEndCameraEvent, hair tween. Fail does its work
 * in one call and leaves the body to the ragdoll. Both read the shared PlayerController hub, so
 * AwakeM has to run first; delayed steps hold engine::Ref handles and test them before use.
 */
#include "game/runner/player/PlayerGameEndController.h"

#include "game/character/ModelInfo.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/records/GameResult.h"
#include "game/framework/FelUtil.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/CharacterRagdollController.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/ObjectManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/PlayerSecondChanceController.h"
#include "game/runner/player/PlayerVisualController.h"
#include "game/runner/player/RunnerLinks.h"
#include "game/services/AnalyticsManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpringManager.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace StudioZorvik {

using engine::RigidbodyConstraints;
using engine::Vector3;

namespace {
// Leaves the body free in y and z, so it can still fall and carry on forward, but not sideways.
constexpr RigidbodyConstraints kXFreeze =
    RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
// Leaves only the vertical axis free: the body can drop but no longer drifts along the track.
constexpr RigidbodyConstraints kXZFreeze = RigidbodyConstraints::FreezePositionX |
                                           RigidbodyConstraints::FreezePositionZ |
                                           RigidbodyConstraints::FreezeRotation;
// Sideways offset Win adds to the finish point while the leaderboard is active.
constexpr float kLeaderboardShift = 0.8500031f;
// Half width of the track used only to name the lane in the fail report; steering has its own
// border in PlayerMovementController.
constexpr float kLaneBorder = 6.2f;
/// Seconds the won runner takes to turn to the finish's character point.
constexpr float kFinishTurnTime = 0.3f;
/// Height above the feet of the burst a hit shows.
constexpr float kHitBurstHeight = 1.1f;

int CurrentLevel() {
    return PrefManager::GetLevel();
}
/// Design id of the level in play (0 with none built).
int LevelId() {
    const Felmora::LevelManager* levels = Felmora::LevelManager::Instance;
    return levels && levels->CurrentLevel() ? levels->CurrentLevel()->LevelID : 0;
}
Analytics::AnalyticsManager* Report() {
    return Analytics::AnalyticsManager::Instance();
}
// Does nothing without a hair set or without a spring manager on it, so callers need not test for
// either.
void SetHairSprings(HairBaseController* hair, std::shared_ptr<engine::SpringParameters> parameters) {
    if (engine::SpringManager* springs = hair ? hair->SpringBones() : nullptr)
        springs->SetSharedParameters(std::move(parameters));
}
} // namespace

// This getter and the two after it return null until AwakeM has supplied the hub, and the hub's
// own member may be null too, so callers test the result.
HairBaseController* PlayerGameEndController::GetHairBaseController() const {
    return playerController ? playerController->GetHairBaseController() : nullptr;
}
SkinSystem::ModelInfo* PlayerGameEndController::GetModelInfo() const {
    return playerController ? playerController->ModelInfo : nullptr;
}
PlayerMovementController* PlayerGameEndController::movementController() const {
    return playerController ? playerController->movementController : nullptr;
}

// The events belong to the PlayerController class and not to one runner, so each subscription here
// needs its matching removal in OnDisable; one left behind would still call a disabled controller.
void PlayerGameEndController::OnEnable() {
    PlayerController::OnPlayerTouchedFailCollider +=
        ZORVIK_METHOD(this, &PlayerGameEndController::OnTouchedFailCollider);
    PlayerController::OnPlayerTouchedFinish += ZORVIK_METHOD(this, &PlayerGameEndController::OnTouchedFinish);
}

void PlayerGameEndController::OnDisable() {
    PlayerController::OnPlayerTouchedFailCollider -=
        ZORVIK_METHOD(this, &PlayerGameEndController::OnTouchedFailCollider);
    PlayerController::OnPlayerTouchedFinish -= ZORVIK_METHOD(this, &PlayerGameEndController::OnTouchedFinish);
}

// Passes no collider, so a win leaves lastFallTrigger null.
void PlayerGameEndController::OnTouchedFinish(engine::Collider*) {
    GameEnd(true, "", nullptr, ObstacleType::Undefined);
}

// Undefined as obstacle type together with the FAIL animation is what Fail reports as a pit fall.
void PlayerGameEndController::OnTouchedFailCollider(engine::Collider* other) {
    GameEnd(false, Felmora::FelUtil::FAIL, other, ObstacleType::Undefined);
}

// The inner limit works out to a third of the border: for 6.2 it is 6.2 - 12.4 / 3, about 2.07. So
// x = -3 is left, 1 is mid and 2.5 is right, while 7 lies past the border and falls through to
// mid.
HorizontalLocation PlayerGameEndController::FindHorizontalLocation(float levelBorder, float x) {
    const float third = levelBorder - 2.0f * levelBorder / 3.0f;
    if (x >= -levelBorder && x <= -third) return HorizontalLocation::left;
    if (x >= third && x <= levelBorder) return HorizontalLocation::right;
    return HorizontalLocation::mid;
}

// The order matters: the hair length is read and the second-chance info set while the runner is
// still in its running state, and only then are movement, tag and constraints changed. Later calls
// in the same run return at the gameFinish test, so a second collider touched in the same moment
// cannot report another result.
void PlayerGameEndController::GameEnd(bool isWin, const std::string& failAnimName, engine::Collider* other,
                                      ObstacleType obstacleType) {
    PlayerController* hub = playerController;
    if (!hub || hub->gameFinish) return;

    GameManager* game = GameManager::instance();
    if (game) game->GameWinMoney(0);
    // Set before the status change, so a status handler that leads back into GameEnd already finds
    // the run closed.
    hub->gameFinish = true;
    if (game) game->ActiveStatus(GameStatus::Finish);

    HairBaseController* hair = GetHairBaseController();
    // Read once and kept, because the hair-loss report at the end of this method needs the length
    // from before Win or Fail touched the hair.
    const int longest = hair ? hair->GetLongestHairStrand().longestHairCount() : 0;
    // Strands of two or fewer send no progression event; three is the first length reported. A
    // bonus level uses its own event name and adds the level's design id.
    if (longest > 2) {
        if (game && game->IsBonusLevel) {
            Report()->SendEvent(
                CurrentLevel(), "bonus_level_hair_progression",
                Analytics::AnalyticsParameters{{"LevelID", "level_" + std::to_string(LevelId())},
                                               {"hair_length", longest}});
        } else {
            Report()->SendEvent(CurrentLevel(), "hair_progression",
                                Analytics::AnalyticsParameters{{"hair_length", longest}});
        }
    }

    // Stored before SetSecondChanceInfo, so the collider that ended the run is already in place
    // when that call runs.
    hub->lastFallTrigger = other;
    if (hub->PlayerSecondChanceController) hub->PlayerSecondChanceController->SetSecondChanceInfo();

    // The spring parameters are switched back a moment later instead of inside this call. The
    // runner or the registry may be gone by then, so both are looked up again when the call fires.
    engine::Ref<PlayerController> hubRef = hub;
    engine::DelayedCall::Run(0.02f, [hubRef] {
        ObjectManager* registry = ObjectManager::instance();
        HairBaseController* set = hubRef ? hubRef->GetHairBaseController() : nullptr;
        if (set && registry) SetHairSprings(set, registry->originalUsedAsset);
    });

    if (auto* springs = GetComponent<engine::SpringManager>()) springs->SetEnabled(false);
    // Without this, Update would go on writing velocity and steering into the body that Win or
    // Fail is about to take over.
    if (PlayerMovementController* movement = movementController()) movement->SetEnabled(false);
    // Code that recognises the runner by its tag stops matching it from here on.
    GetSceneObject()->SetTag(Felmora::FelUtil::UNTAGGED);

    engine::Rigidbody* body = hub->rb;
    // Forward motion stays possible for the first 0.75 seconds, then the delayed call freezes z as
    // well. This has to come before Fail, which sets the tighter freeze at once for the FALLBACK
    // animation and would otherwise be overwritten.
    if (body) body->SetConstraints(kXFreeze);
    engine::Ref<engine::Rigidbody> bodyRef = body;
    engine::DelayedCall::Run(0.75f, [bodyRef] {
        if (bodyRef) bodyRef->SetConstraints(kXZFreeze);
    });

    if (isWin) {
        Win();
    } else {
        Fail(failAnimName, obstacleType);
    }

    StudioZorvik::PlayerVisualController* visuals = hub->Visuals();
    const int cuts = visuals ? visuals->TotalCutCount : 0;
    const int collected = visuals ? visuals->CollectedTotalHairCount : 0;
    // The last value is the hair picked up plus the one the count starts from, less the longest
    // strand at the end: 10 collected with a longest strand of 8 gives 10 + 1 - 8 = 3.
    Report()->SendHairLoss(CurrentLevel(), cuts, collected + 1 - longest);
}

// Runs only from GameEnd, which has already tested the hub, so it is used here without a check.
// Counted from this call, the runner arrives after 1.5 seconds, the camera event comes at about
// 3.0 and the hair tween at about 3.75.
void PlayerGameEndController::Win() {
    PlayerController* hub = playerController;
    // A kinematic body is no longer pushed by forces or contacts, so physics does not fight the
    // tween that moves the transform.
    if (hub->rb) hub->rb->SetIsKinematic(true);
    hub->isGameFinish = true;
    hub->SetAnimation(AnimationType::Run);

    // Without a finish point the target is the runner's own position: the tween still takes its
    // 1.5 seconds and completes, so the dance and the camera hand-over are not lost.
    Vector3 target =
        hub->finishCharacterPoint ? hub->finishCharacterPoint->Position() : GetTransform()->Position();
    if (RemoteValues::LeaderboardActive()) target = target + Vector3::Right() * kLeaderboardShift;

    engine::Ref<PlayerGameEndController> self = this;
    engine::TransformTweens::Move(GetTransform(), target, 1.5f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .OnComplete([self] {
            // The tween can outlive the runner or its hub, for example when the level is torn down
            // during the walk.
            if (!self || !self->playerController) return;
            PlayerController* h = self->playerController;
            // The runner turns the way the finish's character point faces (to the wall of steps), so
            // the hair on her back hangs down in front of the steps, in view.
            if (engine::Transform* point = h->finishCharacterPoint.Get())
                engine::TransformTweens::Rotate(self->GetTransform(), point->EulerAngles(), kFinishTurnTime)
                    .SetEase(engine::Ease::Linear)
                    .SetUpdate(engine::TweenClock::PhysicsStep, true);
            if (h->animator) h->animator->SetTrigger(Felmora::FelUtil::DANCE + std::to_string(0));
            engine::DelayedCall::Run(1.5f, [self] {
                if (self) self->GameEndCameraEvent();
            });
            SkinSystem::ModelInfo* model = h->ModelInfo;
            // Starts 2.0 seconds after arrival and lasts 0.2, so the hair is in its new pose
            // before the tween that GameEndCameraEvent starts at about 2.25 seconds after arrival.
            if (h->setHairRot && model && model->hair) {
                engine::Ref<engine::SceneObject> hairObject = model->hair;
                engine::TransformTweens::LocalRotate(hairObject->GetTransform(), h->hairLocalRot, 0.2f)
                    .SetDelay(2.0f)
                    .SetEase(engine::Ease::Linear)
                    .SetUpdate(engine::TweenClock::PhysicsStep, true)
                    .OnStart([self, hairObject] {
                        if (!self || !self->playerController || !hairObject) return;
                        PlayerController* p = self->playerController;
                        // The model's hair object is the hair set's own object.
                        hairObject->GetTransform()->SetLocalPosition(p->hairBaseLocalPos);
                        if (auto* hairBody = hairObject->GetComponent<engine::Rigidbody>())
                            hairBody->SetIsKinematic(true);
                    });
            }
        });
}

// Win calls this 1.5 seconds into the dance. The hair is prepared and closed before the camera is
// told to begin its level-end move, and the part that depends on the hair's final pose waits
// another 0.75 seconds.
void PlayerGameEndController::GameEndCameraEvent() {
    GameManager* game = GameManager::instance();
    if (game) game->GameWinMoney(0);
    HairBaseController* hair = GetHairBaseController();
    if (hair) {
        hair->PrepareLevelEndSpringKit();
        hair->CloseHair();
    }
    if (game && game->debugActive) {
        if (ObjectManager* registry = ObjectManager::instance(); registry && registry->UICamera)
            registry->UICamera->GetSceneObject()->SetActive(true);
    }
    if (CameraMovement* cam = CameraMovement::instance()) cam->GameEnd();
    engine::Ref<PlayerController> hubRef = playerController;
    // The strands are laid out first and tweened second, since the tween starts from the pose
    // LayAlongLadder leaves. The finish multipliers are switched on even when there is no hair
    // set.
    engine::DelayedCall::Run(0.75f, [hubRef] {
        HairBaseController* set = hubRef ? hubRef->GetHairBaseController() : nullptr;
        if (set) {
            // The hair is laid from the head down the runner's back and straight down the steps.
            if (hubRef) set->LayAlongLadder(-hubRef->GetTransform()->Forward());
            set->StartHairTween();
        }
        if (RunnerLinks::ActivateFinishMultipliers) RunnerLinks::ActivateFinishMultipliers(true);
    });
}

// Runs only from GameEnd with a tested hub. Position, lane and progress are all taken before the
// ragdoll is activated in the last step, so the report describes the place of the hit and not
// where the body ends up.
void PlayerGameEndController::Fail(const std::string& failAnimName, ObstacleType obstacleType) {
    PlayerController* hub = playerController;
    GameManager* game = GameManager::instance();
    engine::Haptics::Play(engine::HapticPattern::Failure);
    if (hub->animator) hub->animator->SetTrigger(failAnimName);
    // The hit shows: a burst at the runner's chest (the body falls over through the ragdoll below).
    if (Felmora::ParticleManager* particles = game ? game->ParticleManager() : nullptr)
        particles->GetParticle(Felmora::ParticleType::BulletCrash, nullptr, {}, "", true, -1,
                               GetTransform()->Position() + Vector3(0, kHitBurstHeight, 0), {},
                               GetTransform()->EulerAngles(), 1.0f);

    const Vector3 position = GetTransform()->Position();
    float finishZ = 0;
    if (ObjectManager* registry = ObjectManager::instance(); registry && registry->finishPoint)
        finishZ = registry->finishPoint->Position().z;
    engine::Transform* start = RunnerLinks::PlayerPoint ? RunnerLinks::PlayerPoint() : nullptr;
    const float span = finishZ - (start ? start->Position().z : 0.0f);
    // A level without a measurable length reports no progress rather than a division by zero.
    const float ratio = span != 0 ? position.z / span * 100.0f : 0.0f;
    // The cast drops the fraction, so 99.9 reports 99. The clamp covers a runner behind the
    // origin, who reports 0, and one past the finish, who reports 100.
    const int percentage = std::clamp(static_cast<int>(ratio), 0, 100);

    const HorizontalLocation lane = FindHorizontalLocation(kLaneBorder, position.x);
    FailEventType failType;
    GameResult result;
    SkinSystem::ModelInfo* model = hub->ModelInfo;
    // FALLBACK decides the kind by animation alone and ignores obstacleType. For other animations
    // the type decides: Static and Dynamic each give their own event name and ObstacleFail, while
    // anything else, such as the Undefined from OnTouchedFailCollider, gives pit_fall and
    // PitFallFail.
    if (failAnimName == Felmora::FelUtil::FALLBACK) {
        // Stops the forward slide at once instead of after GameEnd's 0.75 seconds. The saved
        // second-chance info is rewritten too, because it was set before this freeze and would
        // hold other constraints.
        if (hub->rb) hub->rb->SetConstraints(kXZFreeze);
        if (hub->PlayerSecondChanceController && hub->PlayerSecondChanceController->secondChanceInfo)
            hub->PlayerSecondChanceController->secondChanceInfo->rbConstraints = kXZFreeze;
        if (model && model->hair) {
            engine::Ref<engine::SceneObject> hairObject = model->hair;
            engine::TransformTweens::LocalRotate(hairObject->GetTransform(), hub->hairFailLocalRot, 0.2f)
                .SetEase(engine::Ease::Linear)
                .SetUpdate(engine::TweenClock::PhysicsStep, true)
                .OnStart([hairObject] {
                    if (!hairObject) return;
                    if (auto* hairBody = hairObject->GetComponent<engine::Rigidbody>())
                        hairBody->SetIsKinematic(true);
                });
        }
        failType = FailEventType::obstacle;
        result = GameResult::ObstacleFail;
    } else {
        failType = obstacleType == ObstacleType::Static    ? FailEventType::static_obstacle
                   : obstacleType == ObstacleType::Dynamic ? FailEventType::dynamic_obstacle
                                                           : FailEventType::pit_fall;
        result = failType == FailEventType::pit_fall ? GameResult::PitFallFail : GameResult::ObstacleFail;
        if (game) game->SetAppClosedLocation(Analytics::AppClosedLocation::level_fail_pit_fall);
    }

    {
        std::vector<float> z = RunnerLinks::GetPlayerZPositions ? RunnerLinks::GetPlayerZPositions()
                                                                : std::vector<float>{0.0f, position.z};
        // Guarantees two entries, start and fail position, so the indexing below stays in range
        // even if the link returns a shorter list; absent values count as 0.
        z.resize(2, 0.0f);
        const bool reversed = hub->movementController && hub->movementController->IsReserveInputActive;
        Report()->SendLevelFailed(CurrentLevel(),
                                  Analytics::AnalyticsParameters{
                                      {"LevelID", LevelId()},
                                      {"level_percentage", percentage},
                                      {"start_z_position", z[0]},
                                      {"fail_z_position", z[1]},
                                      {"obstacle_position", EnumNames::ToString(lane)},
                                      {"obstacle_type", EnumNames::ToString(failType)},
                                      {"battle_pass_currency_amount", game ? game->GameBattlePassPoint() : 0},
                                      {"area_type", reversed ? "reverse_area" : "normal_area"}});
    }

    if (RunnerLinks::OnGameEnd) RunnerLinks::OnGameEnd(result, 1.0f);

    // With nothing to follow, the camera does not chase the body as it falls.
    if (CameraMovement* cam = CameraMovement::instance()) cam->followObject = nullptr;
    // Applies to both kinds of failure and at once, whereas the FALLBACK tween above does it only
    // when it starts. The hair body is taken out of the simulation before the ragdoll begins.
    if (model && model->hair) {
        if (auto* hairBody = model->hair->GetComponent<engine::Rigidbody>()) hairBody->SetIsKinematic(true);
    }
    if (hub->ragdollController) hub->ragdollController->Activate();
}

} // namespace StudioZorvik
