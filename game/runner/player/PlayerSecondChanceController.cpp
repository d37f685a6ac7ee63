/*
 * Brings the runner back after a failed run. SetSecondChanceInfo takes a snapshot of the pose, the
 * body's constraints and the hair's spring parameters; the revive event leads to
 * PlayerGivenSecondChance, which moves the character to the target from FindRespawnTarget, writes
 * the snapshot back and takes a new one. AwakeM has to run first, because the back-link it stores
 * gates both the capture and the revive. The animator flags are cleared a moment later by a
 * delayed call, once the direct part of the revive is over.
 */
#include "game/runner/player/PlayerSecondChanceController.h"

#include "game/character/ModelInfo.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/UIEvents.h"
#include "game/framework/FelUtil.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/GiyotinFader.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/SpringManager.h"
#include "engine/routine/DelayedCall.h"

#include <algorithm>

namespace StudioZorvik {

using engine::Vector3;

namespace {
// Matched as a part of the object name, so ReSpawnPoint(Clone) counts too, while the player
// point's name below has to match in full.
constexpr const char* kRespawnName = "ReSpawnPoint";
constexpr const char* kPlayerPointName = "PlayerPoint(Clone)";

// Depth first: a child is tested, then its whole subtree, then the next sibling. The root itself
// is not tested, and a null root gives null, so a caller may pass a missing level straight in.
engine::Transform* FindDescendant(engine::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    for (int i = 0; i < root->ChildCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        if (child->GetSceneObject()->Name() == name) return child;
        if (engine::Transform* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

/// Candidates ordered by the player's distance to their first child, nearest first.
void SortByFirstChildDistance(std::vector<engine::Transform*>& candidates, Vector3 from) {
    // A candidate needs at least one child, because child 0 is read without a test; both callers
    // filter for that first. Candidates at equal distance keep their incoming order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [from](engine::Transform* a, engine::Transform* b) {
                         return Vector3::Distance(from, a->GetChild(0)->Position()) <
                                Vector3::Distance(from, b->GetChild(0)->Position());
                     });
}
} // namespace

void PlayerSecondChanceController::AwakeM(PlayerController* hub) {
    playerController = hub;
    secondChanceInfo = std::make_shared<SecondChanceInfo>();
    secondChanceInfo->rbConstraints = engine::RigidbodyConstraints::FreezeRotation;
}

void PlayerSecondChanceController::OnEnable() {
    // The event is a static member, so OnDisable has to take out the same method, or the event
    // would keep a handler bound to a component that is gone.
    PlayerController::OnPlayerGivenSecondChance +=
        ZORVIK_METHOD(this, &PlayerSecondChanceController::PlayerGivenSecondChance);
}

void PlayerSecondChanceController::OnDisable() {
    PlayerController::OnPlayerGivenSecondChance -=
        ZORVIK_METHOD(this, &PlayerSecondChanceController::PlayerGivenSecondChance);
}

void PlayerSecondChanceController::SetSecondChanceInfo() {
    PlayerController* hub = playerController;
    if (!hub) return;
    secondChanceInfo =
        hub->ModelInfo ? hub->ModelInfo->GetSecondChanceValues() : std::make_shared<SecondChanceInfo>();
    // Constraints and spring set are laid over the values from the model, so they come after it. A
    // missing body or spring manager leaves the field as it was.
    if (hub->rb) secondChanceInfo->rbConstraints = hub->rb->Constraints();
    if (HairBaseController* hair = hub->GetHairBaseController())
        if (engine::SpringManager* springs = hair->SpringBones())
            secondChanceInfo->lastSpringAsset = springs->SharedParameters();
}

void PlayerSecondChanceController::SetConstraints(engine::RigidbodyConstraints constraints) {
    if (secondChanceInfo) secondChanceInfo->rbConstraints = constraints;
}

engine::Transform* PlayerSecondChanceController::FindRespawnTarget() const {
    const Vector3 player = GetTransform()->Position();
    if (RunnerLinks::RespawnPoints) {
        std::vector<engine::Transform*> candidates = RunnerLinks::RespawnPoints();
        // Entries without a child are dropped because child 0 is both the point measured in the
        // sort and the transform returned.
        std::erase_if(candidates, [](engine::Transform* t) { return !t || t->ChildCount() == 0; });
        if (!candidates.empty()) {
            SortByFirstChildDistance(candidates, player);
            // Distance gives the order and z decides what is ahead. With the player at z 50 and
            // points at 48, 60 and 90, the order is 48, 60, 90; 48 is passed over as behind and 60
            // wins.
            for (engine::Transform* c : candidates)
                if (c->Position().z > player.z) return c->GetChild(0);
            // Nothing lies ahead, so the nearest point behind is used.
            return candidates.front()->GetChild(0);
        }
    }
    engine::Log::Info("ReSpawnPoint not exist inside2! => Trying to select Closest!");
    std::vector<engine::Transform*> named;
    // Second choice: a scan over the transforms of the scene by name. Here the nearest one wins,
    // whether it is ahead or behind.
    for (engine::Transform* t : engine::Object::FindObjectsOfType<engine::Transform>()) {
        if (t->ChildCount() > 0 && t->GetSceneObject()->Name().find(kRespawnName) != std::string::npos)
            named.push_back(t);
    }
    if (!named.empty()) {
        SortByFirstChildDistance(named, player);
        return named.front();
    }
    engine::Log::Info("ReSpawnPoint not exist inside3! => Trying to select PlayerPoint!");
    Felmora::LevelManager* levels = Felmora::LevelManager::Instance;
    return FindDescendant(levels && levels->LevelParent ? levels->LevelParent->GetTransform() : nullptr,
                          kPlayerPointName);
}

void PlayerSecondChanceController::PlayerGivenSecondChance() {
    PlayerController* hub = playerController;
    if (!hub) return;
    GameManager* game = GameManager::instance();
    if (game) game->SetPreviousAppClosedLocation();
    if (hub->lastFallTrigger) hub->lastFallTrigger->SetEnabled(true);

    // The target is picked before the player is moved, since the search measures from the place of
    // the fall.
    engine::Transform* target = FindRespawnTarget();
    if (RunnerLinks::ForceCheckTrackObjects) RunnerLinks::ForceCheckTrackObjects(GetTransform());

    hub->SetAnimation(AnimationType::Idle);
    if (hub->animator) hub->animator->Play("Idle", 0);
    // A revive always follows a run end, which keeps a pose; without one the current pose stays.
    if (hub->ModelInfo && secondChanceInfo) hub->ModelInfo->SetSecondChanceValues(secondChanceInfo.get());
    if (target) {
        GetTransform()->SetPosition(target->Position());
    } else {
        engine::Log::Warning("Revive without a respawn point: the player stays where it fell.");
    }
    if (auto* springs = GetComponent<engine::SpringManager>()) springs->SetEnabled(true);
    if (game) {
        game->gameEnd = false;
        game->gameFinish = false;
    }
    hub->gameFinish = false;
    // Without a snapshot the body falls back to frozen rotation, the same default AwakeM stores.
    const engine::RigidbodyConstraints constraints =
        secondChanceInfo ? secondChanceInfo->rbConstraints : engine::RigidbodyConstraints::FreezeRotation;
    if (hub->movementController) hub->movementController->PlayerGivenSecondChance(constraints);
    if (HairBaseController* hair = hub->GetHairBaseController(); hair && secondChanceInfo)
        if (engine::SpringManager* springs = hair->SpringBones())
            springs->SetSharedParameters(secondChanceInfo->lastSpringAsset);
    if (CameraMovement* cam = CameraMovement::instance()) cam->followObject = GetTransform();
    // The fail handler in PlayerTriggerController took this tag off the player; it has to be back
    // before the run goes on.
    GetSceneObject()->SetTag(Felmora::FelUtil::PLAYER);
    // The used snapshot is dropped and a new one is taken after the constraints and the spring set
    // were handed back, so the next revive starts from the restored state and not from the fallen
    // one.
    secondChanceInfo.reset();
    SetSecondChanceInfo();

    // The hub may be destroyed within the 0.05 seconds, so the call holds a Ref and tests it
    // instead of keeping the plain pointer.
    engine::Ref<PlayerController> hubRef = hub;
    engine::DelayedCall::Run(0.05f, [hubRef] {
        if (!hubRef) return;
        if (hubRef->animator) {
            hubRef->animator->SetBool(Felmora::FelUtil::FALLBACK, false);
            hubRef->animator->SetBool(Felmora::FelUtil::FAIL, false);
        }
        hubRef->SetAnimation(AnimationType::Idle);
        if (hubRef->animator) hubRef->animator->Play("Idle", 0);
    });

    if (hub->deathReasonObject) {
        hub->deathReasonObject->SetActive(false);
        hub->deathReasonObject = nullptr;
    }
    if (RemoteValues::IsCameraFaderEnabled()) GiyotinFader::ResetRoadFaders();
    hub->CloseRagdoll();
    if (UIEvents* ui = UIEvents::bus) ui->OnFirstClickControl.Invoke(true);
}

} // namespace StudioZorvik
