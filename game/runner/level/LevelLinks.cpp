/*
 * Connects the runner's code to the level through function slots in RunnerLinks, so that the
 * caller needs neither the builder nor the initializer. The functions look up the current objects
 * at each call instead of capturing them, so they follow level changes, and they return a neutral
 * value when an object is missing. Install records which builder filled the slots, and Uninstall
 * empties them only for that same builder.
 */
#include "game/runner/level/LevelLinks.h"

#include "game/core/GameManager.h"
#include "game/runner/level/DataCapturePrefabInfo.h"
#include "game/runner/level/FinishController.h"
#include "game/runner/level/FinishMultiplierIdentity.h"
#include "game/runner/level/LevelController.h"
#include "game/runner/level/LevelFunnel.h"
#include "game/runner/level/LevelInitializer.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/player/RunnerLinks.h"

#include "engine/core/SceneObject.h"

namespace Felmora {

namespace {

// Serves only as a mark of ownership: it is compared, never dereferenced. The functions themselves
// go through LevelManager::Instance.
LevelManager* installed = nullptr;
/// The catalogue id of the holders of the second chance's respawn points.
constexpr int RespawnPointsID = 11;

// Asked anew on each use because a new level brings its own finish. Callers test for null, so the
// finish commands below do nothing without one.
StudioZorvik::FinishController* CurrentFinish() {
    return LevelManager::Instance ? LevelManager::Instance->Finish() : nullptr;
}

} // namespace

// A second call replaces all the slots and takes over ownership from the earlier builder.
void LevelLinks::Install(LevelManager* builder) {
    using StudioZorvik::FinishMultiplierIdentity;
    using StudioZorvik::RunnerLinks;
    installed = builder;
    RunnerLinks::FindLowerLimit = [] {
        LevelInitializer* initializer = LevelInitializer::instance();
        // Without an initializer the limit lies at -1000, far below an ordinary track, whereas the
        // lowest road top falls back to 1000, the same value as for a level without roads.
        return initializer ? initializer->FindLowerLimit() : -1000.0f;
    };
    RunnerLinks::LowestRoadTop = [] {
        LevelInitializer* initializer = LevelInitializer::instance();
        return initializer ? initializer->LowestRoadTop() : 1000.0f;
    };
    RunnerLinks::LevelBorder = [] {
        StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance();
        const Managers::LevelManager* funnel = gm ? gm->LevelManager() : nullptr;
        if (funnel && funnel->activeLevel) return funnel->activeLevel->levelBorder;
        // Without an active level the lane runs from -5 to 5.
        return engine::Vector2(-5, 5);
    };
    RunnerLinks::PlayerPoint = []() -> engine::Transform* {
        LevelInitializer* initializer = LevelInitializer::instance();
        return initializer ? initializer->PlayerPoint() : nullptr;
    };
    RunnerLinks::GetPlayerZPositions = [] {
        return LevelManager::Instance ? LevelManager::Instance->GetPlayerZPositions()
                                      : std::vector<float>{0, 0};
    };
    RunnerLinks::RespawnPoints = [] {
        std::vector<engine::Transform*> points;
        if (LevelManager::Instance == nullptr) return points;
        for (const auto& object : LevelManager::Instance->CurrentObjects) {
            // Empty references and holders without children are passed over, as a childless holder
            // offers no point. What is returned is the holder's transform, not its children.
            if (!object || object->ChildCount() == 0) continue;
            const auto* info = object->GetSceneObject()->GetComponent<StudioZorvik::DataCapturePrefabInfo>();
            if (info && info->PrefabId == RespawnPointsID) points.push_back(object.Get());
        }
        return points;
    };
    RunnerLinks::SetActiveFinishMultipliers = [](bool active) {
        if (auto* finish = CurrentFinish()) finish->SetActiveFinishMultipliers(active);
    };
    RunnerLinks::ActivateFinishMultipliers = [](bool active) {
        if (auto* finish = CurrentFinish()) finish->ActivateFinishMultipliers(active);
    };
    RunnerLinks::ActivatePodyumLight = [](float time) {
        if (auto* finish = CurrentFinish()) finish->ActivatePodyumLight(time);
    };
    RunnerLinks::UpdateFinishMultiplierText = [] {
        if (auto* finish = CurrentFinish()) finish->UpdateFinishMultiplierText();
    };
    RunnerLinks::GetLastHighScoreMultiplier = []() -> FinishMultiplierIdentity* {
        auto* finish = CurrentFinish();
        return finish ? finish->lastHighScoreMultiplier() : nullptr;
    };
    // The same member name reads without an argument and stores with one. The two readers around
    // this one return the same value.
    RunnerLinks::SetLastHighScoreMultiplier = [](FinishMultiplierIdentity* step) {
        if (auto* finish = CurrentFinish()) finish->lastHighScoreMultiplier(step);
    };
    RunnerLinks::LastHighScoreStep = []() -> FinishMultiplierIdentity* {
        auto* finish = CurrentFinish();
        return finish ? finish->lastHighScoreMultiplier() : nullptr;
    };
    // This and the two functions below need only the step itself, so they work without a finish. A
    // null step gives index 0, false and height 0.
    RunnerLinks::MultiplierIndex = [](const FinishMultiplierIdentity* step) {
        return step ? step->multiplierIndex : 0;
    };
    RunnerLinks::IsHighScoreMultiplier = [](const FinishMultiplierIdentity* step) {
        return step && step->IsHighScoreMultiplier();
    };
    RunnerLinks::StepHeight = [](const FinishMultiplierIdentity* step) {
        // The height is taken in world space, so it can be compared with other world positions
        // whatever the step's parent.
        return step ? step->GetTransform()->Position().y : 0.0f;
    };
}

void LevelLinks::Uninstall(LevelManager* builder) {
    using StudioZorvik::RunnerLinks;
    // When a new builder has installed itself before the old one is removed, the old one's call
    // arrives late and must not empty the new one's slots.
    if (installed != builder) return;
    installed = nullptr;
    // Each slot filled in Install is emptied here, so a link added there needs a line here too;
    // otherwise it would stay callable after the builder is gone.
    RunnerLinks::FindLowerLimit = {};
    RunnerLinks::LowestRoadTop = {};
    RunnerLinks::LevelBorder = {};
    RunnerLinks::PlayerPoint = {};
    RunnerLinks::GetPlayerZPositions = {};
    RunnerLinks::RespawnPoints = {};
    RunnerLinks::SetActiveFinishMultipliers = {};
    RunnerLinks::ActivateFinishMultipliers = {};
    RunnerLinks::ActivatePodyumLight = {};
    RunnerLinks::UpdateFinishMultiplierText = {};
    RunnerLinks::GetLastHighScoreMultiplier = {};
    RunnerLinks::SetLastHighScoreMultiplier = {};
    RunnerLinks::LastHighScoreStep = {};
    RunnerLinks::MultiplierIndex = {};
    RunnerLinks::IsHighScoreMultiplier = {};
    RunnerLinks::StepHeight = {};
}

} // namespace Felmora
