/*
 * Runs one electric charge through waiting, charging and hitting. A start stops whatever was
 * running, waits out the delay in a coroutine, then leaves the movement and the mark pulses to
 * tweens that go on after the coroutine has ended. So a stop has to end both the coroutine and the
 * tweens. StopMovement does that and puts the start look back, while a hit on the player does it
 * without the reset, so the charge stays where it struck.
 */
#include "game/runner/level/DynamicObstacle.h"

#include "game/core/RemoteValues.h"
#include "game/core/UIEvents.h"
#include "game/framework/FelUtil.h"
#include "game/runner/level/EditorMode.h"
#include "game/runner/level/TrackLinks.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerGameEndController.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TransformTweens.h"

namespace StudioZorvik {

using Felmora::FelUtil;

// Remembers the authored position and mark size that ResetValues returns to, so it has to run
// before the first reset. A lightning without a renderer still gets a null entry, keeping both
// lists in step.
void DynamicObstacle::Awake() {
    if (engine::Transform* m = mesh.Get()) cachedPos = m->LocalPosition();
    if (engine::Transform* x = exMarkTransform.Get()) cachedScaleExMark = x->LocalScale();
    electricParticleRenderers.clear();
    for (const auto& l : Lightnings)
        electricParticleRenderers.emplace_back(l ? l->GetComponent<engine::ParticleSystemRenderer>()
                                                 : nullptr);
}

void DynamicObstacle::ResetValues() {
    if (engine::Transform* m = mesh.Get()) m->SetLocalPosition(cachedPos);
    if (engine::Transform* x = exMarkTransform.Get()) x->SetLocalScale(cachedScaleExMark);
    if (engine::Collider* c = moveCollider.Get()) c->SetEnabled(true);
    if (engine::Collider* c = col.Get()) c->SetIsTrigger(true);
    if (engine::SpriteRenderer* s = exMarkRenderer.Get()) s->SetColor(engine::Color::Black());
    if (engine::MeshRenderer* w = warningRenderer.Get())
        if (auto m = w->Material()) m->SetColor(engine::Color::White());
    for (const auto& l : Lightnings)
        if (l) l->SetActive(true);
    for (const auto& r : electricParticleRenderers)
        if (r) r->SetEnabled(true);
    if (engine::SceneObject* e = Explosion.Get()) e->SetActive(false);
}

void DynamicObstacle::OnEnable() {
    if (UIEvents* ui = UIEvents::bus)
        ui->OnFeverBarControlIsFeverActive += ZORVIK_METHOD(this, &DynamicObstacle::OnFeverActive);
    if (TrackLinks::ResetFade && fader) TrackLinks::ResetFade(fader.Get());
    ObstacleSound::Hum(audioSource.Get(), RemoteValues::dynamic_obstacle_idle_sound_effect());
    ResetValues();
    // StartMovement does nothing while this is set, so an enabled obstacle waits until something
    // clears the flag and then starts it.
    isStopped = true;
    engine::Ref<DynamicObstacle> self = this;
    editorCheck_.Kill();
    // ResetValues has just switched the move collider on; this late check switches it off again if
    // the level editor is active by then. The callback fetches the obstacle anew and gives up if
    // it has gone.
    editorCheck_ = engine::DelayedCall::Run(EditorCheckDelay, [self] {
        DynamicObstacle* o = self.Get();
        if (o && EditorMode::IsActive())
            if (engine::Collider* c = o->moveCollider.Get()) c->SetEnabled(false);
    });
}

void DynamicObstacle::OnDisable() {
    if (UIEvents* ui = UIEvents::bus)
        ui->OnFeverBarControlIsFeverActive -= ZORVIK_METHOD(this, &DynamicObstacle::OnFeverActive);
    // No fever event arrives while the obstacle is disabled, so a flag left on could outlast the
    // fever and make the charge harmless.
    fever_ = false;
    editorCheck_.Kill();
    killSound.StopKill();
    ObstacleSound::StopHum(audioSource.Get());
    StopMovement();
}

void DynamicObstacle::StartMovement(int) {
    if (isStopped) return;
    // The order matters: StopMovement ends in ResetValues, which enables the move collider, so
    // switching it off first would be undone.
    StopMovement();
    if (engine::Collider* c = moveCollider.Get()) c->SetEnabled(false);
    if (GetSceneObject()->ActiveInHierarchy()) movementStartRoutine = StartRoutine(ChargeRoutine());
}

engine::Routine DynamicObstacle::ChargeRoutine() {
    co_await engine::WaitForSeconds(delay);
    if (!GetSceneObject()->ActiveInHierarchy()) co_return;
    engine::Transform* m = mesh.Get();
    engine::Transform* end = endPoint.Get();
    if (m && end) {
        engine::Ref<DynamicObstacle> self = this;
        move_ = engine::TransformTweens::Move(m, end->Position(), duration)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([self] {
                        if (DynamicObstacle* o = self.Get()) o->sequence.Kill();
                    });
    }
    // The mark shrinks to two thirds of its size (1 / 1.5) and grows back; at 0.3 seconds each way
    // one loop takes 0.6.
    if (engine::Transform* x = exMarkTransform.Get()) {
        sequence = engine::Tween::NewSequence();
        sequence
            .Append(
                engine::TransformTweens::Scale(x, cachedScaleExMark * (1.0f / MarkPulseScale), animSpeeds))
            .Append(engine::TransformTweens::Scale(x, cachedScaleExMark, animSpeeds))
            .SetLoops(-1);
    }
    if (RemoteValues::dynamic_obstacle_attention_effect_active()) {
        if (engine::SpriteRenderer* s = exMarkRenderer.Get()) {
            sequence1 = engine::Tween::NewSequence();
            sequence1.Append(engine::RenderTweens::ToColor(s, exMarkTargetColor, animSpeeds))
                .Append(engine::RenderTweens::ToColor(s, engine::Color::Black(), animSpeeds))
                .SetLoops(-1);
        }
        if (engine::MeshRenderer* w = warningRenderer.Get()) {
            sequence2 = engine::Tween::NewSequence();
            sequence2.Append(engine::RenderTweens::MaterialColor(w, engine::Color::Black(), animSpeeds))
                .Append(engine::RenderTweens::MaterialColor(w, engine::Color::White(), animSpeeds))
                .SetLoops(-1);
        }
    }
}

// Kills the stored handles and also the tweens that target the same transforms, but restores no
// value, which lets OnTriggerEnter freeze the charge in mid-flight.
void DynamicObstacle::KillPulses() {
    sequence.Kill();
    move_.Kill();
    if (engine::Transform* m = mesh.Get()) engine::Tween::KillTarget(m);
    sequence1.Kill();
    sequence2.Kill();
    if (engine::Transform* x = exMarkTransform.Get()) engine::Tween::KillTarget(x);
    if (engine::MeshRenderer* w = warningRenderer.Get()) engine::Tween::KillTarget(w->GetTransform());
}

void DynamicObstacle::StopMovement() {
    KillPulses();
    if (movementStartRoutine.IsValid()) StopRoutine(movementStartRoutine);
    movementStartRoutine = {};
    ResetValues();
}

void DynamicObstacle::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag(FelUtil::PLAYER) || fever_) return;
    killSound.PlayKill(RemoteValues::dynamic_obstacle_fail_sound_effect());
    Kill(other);
    // The charge freezes where it hit.
    KillPulses();
    if (movementStartRoutine.IsValid()) StopRoutine(movementStartRoutine);
    movementStartRoutine = {};
}

// Makes the collider solid and takes the player's tag away, so the tag tests in the trigger
// handlers no longer match this collider. The effects play even when there is no player controller
// to end the run.
void DynamicObstacle::Kill(engine::Collider* playerCol) {
    PlayerController* player = PlayerController::instance;
    if (player) player->deathReasonObject = root.Get();
    if (player && player->PlayerGameEndController)
        player->PlayerGameEndController->GameEnd(false, FelUtil::FAIL, col.Get(), ObstacleType::Dynamic);
    if (engine::Collider* c = col.Get()) c->SetIsTrigger(false);
    if (playerCol) playerCol->GetSceneObject()->SetTag(FelUtil::UNTAGGED);
    engine::Haptics::Failure();
    for (const auto& l : Lightnings)
        if (l) l->SetActive(false);
    if (engine::SceneObject* e = Explosion.Get()) e->SetActive(true);
}

// Only the z scale changes: 6 on a scale of (2, 1, 3) gives (2, 1, 6), and GetRange then returns
// 6. Without a range transform the value is dropped and GetRange returns 0.
void DynamicObstacle::SetRange(float value) {
    if (engine::Transform* r = range.Get()) {
        engine::Vector3 s = r->LocalScale();
        s.z = value;
        r->SetLocalScale(s);
    }
}

float DynamicObstacle::GetRange() const {
    const engine::Transform* r = range.Get();
    return r ? r->LocalScale().z : 0.0f;
}

} // namespace StudioZorvik
