/*
 * Points the static hooks of RunnerLinks at small functions that reach the player's visuals and
 * the booster manager. The visuals hooks look their target up from the hub at the moment of the
 * call, so a player whose visuals are replaced later is still found. A hook that finds no target
 * does nothing, or answers 0 where a count is asked. The functions capture nothing, so installing
 * them again merely stores the same ones.
 */
#include "game/runner/player/HairLinks.h"

#include "game/runner/player/BoosterManager.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerVisualController.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

namespace {

// Prefers the reference the hub holds and searches the hub's own scene object when that is unset.
// Callers must expect null.
PlayerVisualController* Visuals(PlayerController* hub) {
    if (hub == nullptr) return nullptr;
    if (hub->PlayerVisualController) return hub->PlayerVisualController;
    return hub->GetSceneObject()->GetComponent<PlayerVisualController>();
}

} // namespace

void InstallHairLinks() {
    using L = RunnerLinks;
    L::VisualsInit = [](PlayerController* hub) {
        if (PlayerVisualController* v = Visuals(hub)) v->Init();
    };
    L::VisualsAddHair = [](PlayerController* hub) {
        if (PlayerVisualController* v = Visuals(hub)) v->AddHair();
    };
    L::TotalCutCount = [](PlayerController* hub) {
        PlayerVisualController* v = Visuals(hub);
        return v ? v->TotalCutCount : 0;
    };
    L::CollectedTotalHairCount = [](PlayerController* hub) {
        PlayerVisualController* v = Visuals(hub);
        return v ? v->CollectedTotalHairCount : 0;
    };
    L::SetSaveHairShieldActive = [](PlayerController* hub, bool active) {
        if (PlayerVisualController* v = Visuals(hub)) v->SetSaveHairShieldActive(active);
    };
    L::RedressForLowQuality = [](PlayerController* hub) {
        if (PlayerVisualController* v = Visuals(hub)) v->SetCharacterData("", true);
    };

    L::ActivateBoosterFromPickup = [](engine::SceneObject* pickup, PlayerController* hub) {
        BoosterSystem::BoosterManager* manager = BoosterSystem::BoosterManager::instance;
        if (manager == nullptr || pickup == nullptr) return;
        auto* go = pickup->GetComponent<BoosterSystem::BoosterGO>();
        // The touched object may be a child of the booster, so its parents are searched too,
        // inactive ones included, and the first match is taken.
        if (go == nullptr) {
            auto found = pickup->GetComponentsInParent<BoosterSystem::BoosterGO>(true);
            if (!found.empty()) go = found.front();
        }
        if (go) manager->ActivateBooster(go->BoosterType, hub);
    };
}

} // namespace StudioZorvik
