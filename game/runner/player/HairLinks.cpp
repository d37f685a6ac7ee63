#include "game/runner/player/HairLinks.h"

#include "game/runner/player/BoosterManager.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerVisualController.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpringManager.h"

namespace StudioZorvik {

namespace {

PlayerVisualController* Visuals(PlayerController* hub) {
    if (hub == nullptr) return nullptr;
    if (hub->PlayerVisualController) return hub->PlayerVisualController;
    return hub->GetSceneObject()->GetComponent<PlayerVisualController>();
}

} // namespace

void InstallHairLinks() {
    using L = RunnerLinks;
    L::FindHairSet = [](engine::SceneObject* player,
                        engine::SceneObject*& hairObject) -> HairBaseController* {
        hairObject = nullptr;
        if (player == nullptr) return nullptr;
        auto* hair = player->GetComponentInChildren<HairBaseController>(true);
        if (hair) hairObject = hair->GetSceneObject();
        return hair;
    };
    L::CarriesHairSet = [](engine::SceneObject* o) {
        return o && o->GetComponent<HairBaseController>() != nullptr;
    };
    L::PrepareSpringKit = [](HairBaseController* h) { h->PrepareSpringKit(); };
    L::LongestHairCount = [](HairBaseController* h) { return h->GetLongestHairStrand().longestHairCount(); };
    L::GetSpringParameters = [](HairBaseController* h) -> std::shared_ptr<engine::SpringParameters> {
        engine::SpringManager* spring = h->SpringBones();
        return spring ? spring->SharedParameters() : nullptr;
    };
    L::SetSpringParameters = [](HairBaseController* h, std::shared_ptr<engine::SpringParameters> p) {
        if (engine::SpringManager* spring = h->SpringBones()) spring->SetSharedParameters(std::move(p));
    };
    L::PrepareLevelEndSpringKit = [](HairBaseController* h) { h->PrepareLevelEndSpringKit(); };
    L::CloseHair = [](HairBaseController* h) { h->CloseHair(); };
    L::StartHairTween = [](HairBaseController* h) { h->StartHairTween(); };
    L::ActivateTapAndOpenHair = [](HairBaseController* h) { h->ActivateTapAndOpenHair(); };
    L::MakeLongHair = [](HairBaseController* h, int count) { h->MakeLongHair(count); };
    L::HairStrands = [](engine::SceneObject* player) {
        std::vector<engine::SceneObject*> strands;
        HairBaseController* hair =
            player ? player->GetComponentInChildren<HairBaseController>(true) : nullptr;
        if (hair == nullptr) return strands;
        engine::Transform* t = hair->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i)
            if (t->GetChild(i)->GetSceneObject()->GetComponent<HairController>())
                strands.push_back(t->GetChild(i)->GetSceneObject());
        return strands;
    };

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
        if (go == nullptr) {
            auto found = pickup->GetComponentsInParent<BoosterSystem::BoosterGO>(true);
            if (!found.empty()) go = found.front();
        }
        if (go) manager->ActivateBooster(go->BoosterType, hub);
    };
}

} // namespace StudioZorvik
