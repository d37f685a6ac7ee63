/*
 * Runs the break of a puzzle tile and puts the tile back to its solid or cracked look. A step
 * reaches RoadTriggered, which hides the trigger and starts Break as a routine, and the handle
 * kept in triggeredRoutine lets a reset or a new start cancel it. Timings come from the owning
 * PuzzleRoad and count as zero when none is set.
 */
#include "game/runner/level/PuzzleRoadPiece.h"

#include "game/core/GameManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/SoundTable.h"
#include "game/runner/level/ObstacleSound.h"
#include "game/runner/level/PuzzleRoad.h"
#include "game/runner/level/PuzzleRoadTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"

#include <algorithm>

namespace StudioZorvik {

// IsTriggeringDown picks one of the two looks and decides whether the step trigger is on. The
// tile's own object, which Break switches off last, is not touched here.
void PuzzleRoadPiece::ResetBehaviour() {
    if (engine::Animator* a = FractureAnimator.Get(); a && a->GetSceneObject()->ActiveInHierarchy())
        a->Play(DefaultState);
    if (engine::Collider* c = Collider.Get()) c->SetEnabled(true);
    if (PuzzleRoadTrigger) PuzzleRoadTrigger->GetSceneObject()->SetActive(IsTriggeringDown);
    if (engine::SceneObject* f = FracturedRoad.Get()) f->SetActive(IsTriggeringDown);
    if (engine::SceneObject* d = DefaultRoad.Get()) d->SetActive(!IsTriggeringDown);
    // A break still waiting would otherwise disable the collider and hide the tile after this
    // reset.
    StopTriggeredRoutine();
}

void PuzzleRoadPiece::SetTriggeringDown(bool value) {
    IsTriggeringDown = value;
    ResetBehaviour();
}

void PuzzleRoadPiece::StopTriggeredRoutine() {
    if (triggeredRoutine.IsValid()) StopRoutine(triggeredRoutine);
    triggeredRoutine = {};
}

void PuzzleRoadPiece::RoadTriggered() {
    if (PuzzleRoadTrigger) PuzzleRoadTrigger->GetSceneObject()->SetActive(false);
    StopTriggeredRoutine();
    triggeredRoutine = StartRoutine(Break());
}

engine::Routine PuzzleRoadPiece::Break() {
    const float wait = PuzzleRoad ? PuzzleRoad->WaitAfterFallDuration : 0.0f;
    const float fake = PuzzleRoad ? PuzzleRoad->FakeFallBeforeDuration : 0.0f;
    // The animation starts early so that the floor goes at the full wait. With a wait of 1.0 and a
    // lead of 0.3, it plays at 0.7 s and the collider goes at 1.0 s. A lead longer than the wait
    // gives a first pause of zero.
    co_await engine::WaitForSeconds(std::max(0.0f, wait - fake));
    if (engine::Animator* a = FractureAnimator.Get()) a->Play(Anim);
    engine::Haptics::SoftImpact();
    if (ObstacleSound::SoundOn())
        if (GameManager* game = GameManager::instance())
            if (auto* table = game->AudioManager())
                table->PlayAudio(Felmora::AudioType::PuzzleTiles, 0.0f,
                                 RemoteValues::puzzle_tile_sound_effect());
    co_await engine::WaitForSeconds(fake);
    if (engine::Collider* c = Collider.Get()) c->SetEnabled(false);
    co_await engine::WaitForSeconds(VanishDelay);
    GetSceneObject()->SetActive(false);
}

} // namespace StudioZorvik
