/*
 * Arms an electric barrier whenever it is enabled, slides its model to one side when motion is
 * allowed, and ends the run on a kill. Enabling schedules a short delayed StartMovement, which
 * restarts SlideRoutine; the routine waits, then creates the tween held in sequence. StopMovement
 * cancels both and puts the model back at defaultLocal, so each slide begins from the same place.
 */
#include "game/runner/level/StaticObstacle.h"

#include "game/core/RemoteValues.h"
#include "game/framework/FelUtil.h"
#include "game/runner/level/ObstacleScale.h"
#include "game/runner/level/TrackLinks.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerGameEndController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"

namespace StudioZorvik {

void StaticObstacle::Awake() {
    // The list stays parallel to Lightnings, with a null slot for a missing object, and is rebuilt
    // rather than appended to.
    electricParticleRenderers.clear();
    for (const auto& l : Lightnings)
        electricParticleRenderers.emplace_back(l ? l->GetComponent<engine::ParticleSystemRenderer>()
                                                 : nullptr);
}

void StaticObstacle::OnEnable() {
    ObstacleSound::Hum(audioSource.Get(), RemoteValues::static_obstacle_idle_sound_effect());
    engine::Ref<StaticObstacle> self = this;
    // Enabling again within StartDelay replaces the waiting call, so a single start is pending.
    // The callback looks the obstacle up again and does nothing if it is gone or disabled by then.
    startCall_.Kill();
    startCall_ = engine::DelayedCall::Run(StartDelay, [self] {
        if (StaticObstacle* o = self.Get(); o && o->IsActiveAndEnabled()) o->StartMovement(o->MotionID());
    });
    if (engine::Collider* c = col.Get()) c->SetIsTrigger(true);
    for (const auto& l : Lightnings)
        if (l) l->SetActive(true);
    if (engine::SceneObject* e = Explosion.Get()) e->SetActive(false);
    if (TrackLinks::ResetFade && fader) TrackLinks::ResetFade(fader.Get());
    for (const auto& r : electricParticleRenderers)
        if (r) r->SetEnabled(true);
}

void StaticObstacle::OnDisable() {
    startCall_.Kill();
    ObstacleSound::StopHum(audioSource.Get());
    killSound.StopKill();
    StopMovement();
}

void StaticObstacle::StartMovement(int id) {
    engine::Transform* model = Model.Get();
    // The rest position is taken once, before the first slide. Reading it on a later start could
    // pick up a displaced model and let the barrier drift.
    if (model && !init) {
        defaultLocal = model->LocalPosition();
        init = true;
    }
    // This comes before the isStopped test, so a start request on a stopped obstacle still cancels
    // a running slide and returns the model to rest.
    StopMovement();
    if (isStopped || !GetSceneObject()->ActiveInHierarchy()) return;
    movementStartRoutine = StartRoutine(SlideRoutine(id));
}

engine::Routine StaticObstacle::SlideRoutine(int id) {
    co_await engine::WaitForSeconds(delay);
    engine::Transform* model = Model.Get();
    if (model == nullptr || !GetSceneObject()->ActiveInHierarchy()) co_return;
    const float dx = ObstacleScale ? ObstacleScale->GetMotionXValue() : 0.0f;
    const float dz = ObstacleScale ? ObstacleScale->GetMotionZValue() : 0.0f;
    // The slide takes half of duration: 1 gives 0.5 seconds.
    const float time = duration * 0.5f;
    // The ids index MotionNames: 0 is Left, 1 Right, 2 Up (towards smaller z) and 3 Down. With
    // defaultLocal.x at 2 and dx at 1.5, id 0 ends at x 0.5 and id 1 at 3.5. Without an
    // ObstacleScale both distances are 0 and the model stays where it is.
    switch (id) {
    case 0:
        sequence = engine::TransformTweens::LocalMoveX(model, defaultLocal.x - dx, time);
        break;
    case 1:
        sequence = engine::TransformTweens::LocalMoveX(model, defaultLocal.x + dx, time);
        break;
    case 2:
        sequence = engine::TransformTweens::LocalMoveZ(model, defaultLocal.z - dz, time);
        break;
    case 3:
        sequence = engine::TransformTweens::LocalMoveZ(model, defaultLocal.z + dz, time);
        break;
    default:
        co_return;
    }
    sequence.SetEase(engine::Ease::Linear).SetUpdate(engine::TweenClock::PhysicsStep, true);
}

void StaticObstacle::StopMovement() {
    // The tween goes first, or it would move the model again after the reset. The init test keeps
    // an uncaptured defaultLocal from sending the model to the local origin.
    sequence.Kill();
    if (movementStartRoutine.IsValid()) StopRoutine(movementStartRoutine);
    movementStartRoutine = {};
    if (engine::Transform* model = Model.Get(); model && init) model->SetLocalPosition(defaultLocal);
}

void StaticObstacle::Kill(engine::Collider* playerCol) {
    killSound.PlayKill(RemoteValues::static_obstacle_fail_sound_effect());
    PlayerController* player = PlayerController::instance;
    // Set before GameEnd, so that whatever GameEnd runs can already read which object caused the
    // death.
    if (player) player->deathReasonObject = GetSceneObject();
    if (player && player->PlayerGameEndController)
        player->PlayerGameEndController->GameEnd(false, Felmora::FelUtil::FAIL, col.Get(),
                                                 ObstacleType::Static);
    if (engine::Collider* c = col.Get()) c->SetIsTrigger(false);
    // Without the player tag this collider no longer passes the test in StaticObstacleTrigger, so
    // it cannot cause a second kill.
    if (playerCol) playerCol->GetSceneObject()->SetTag(Felmora::FelUtil::UNTAGGED);
    engine::Haptics::Failure();
    for (const auto& l : Lightnings)
        if (l) l->SetActive(false);
    if (engine::SceneObject* e = Explosion.Get()) e->SetActive(true);
}

} // namespace StudioZorvik
