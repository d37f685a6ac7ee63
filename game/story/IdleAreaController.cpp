#include "game/story/IdleAreaController.h"

#include "game/core/PrefManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/story/IStoryCharacter.h"
#include "game/story/IdleAreaBuilding.h"
#include "game/story/IdleAreaInteractable.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/story/IdleAreaValues.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/ui/RectTransform.h"

namespace StudioZorvik::IdleStory {

namespace {
constexpr int kStoryEnd = -2;
}

void IdleAreaController::Initialize() {
    initialized_ = true;
    IsIdleAreaStarted = false;
    for (auto& point : _idleAreaInteractables) {
        if (!point) continue;
        if (dynamic_cast<IdleAreaBuilding*>(point.Get())) point->SetUnlockCost(0);
    }
    for (auto& point : _idleAreaInteractables)
        if (point) point->Initialize(this);
}

void IdleAreaController::IdleAreaStart(IStoryCharacter* character) {
    StoryCharacter = character;
    storyObject_ = character ? character->GetGameObject() : nullptr;
    IsIdleAreaStarted = true;
    if (engine::SceneObject* body = storyObject_.Get()) {
        startPosition_ = body->GetTransform()->Position();
        startRotation_ = body->GetTransform()->Rotation();
    }
    if (OnGameCameraActivate.Count() > 0) OnGameCameraActivate.Invoke(false);
    if (character) character->Initialize(this);
    if (OnIdleLevelEndStart.Count() > 0) OnIdleLevelEndStart.Invoke(character);
    if (IdleAreaInteractable* next = FindInteractableById(IdleAreaPrefManager::GetNextInteractionId()))
        next->EnableInteract();
}

void IdleAreaController::Update() {
    if (!IsIdleAreaStarted || !StoryCharacter) return;
    if (!storyObject_) {
        StoryCharacter = nullptr;
        return;
    }
    const engine::Vector2 direction = _joystick ? _joystick->Direction() : engine::Vector2::Zero();
    if (direction.SqrMagnitude() > 0) {
        StoryCharacter->Walk(engine::Vector3(direction.x, 0, direction.y));
    } else {
        StoryCharacter->Stop();
    }
}

void IdleAreaController::IdleAreaFinish() {
    if (engine::SceneObject* body = storyObject_.Get()) {
        body->GetTransform()->SetPosition(startPosition_);
        body->GetTransform()->SetRotation(startRotation_);
    }
    StoryCharacter = nullptr;
    storyObject_ = nullptr;
    if (OnGameCameraActivate.Count() > 0) OnGameCameraActivate.Invoke(true);
    if (OnIdleAreaFinished.Count() > 0) OnIdleAreaFinished.Invoke();
}

IdleAreaInteractable* IdleAreaController::FindInteractableById(int id) const {
    for (const auto& point : _idleAreaInteractables)
        if (point && point->ID() == id) return point.Get();
    return nullptr;
}

void IdleAreaController::NextInteraction(int currentId, int nextId) {
    lastInteraction_ = currentId;
    IdleAreaInteractable* current = FindInteractableById(currentId);
    IdleAreaInteractable* next = FindInteractableById(nextId);
    const bool unreachedBuilding =
        next && dynamic_cast<IdleAreaBuilding*>(next) && !IdleAreaValues::IsBuildingActive(nextId);
    if (nextId == kStoryEnd || unreachedBuilding) {
        if (current) current->DisableInteract();
        FinishStory();
        return;
    }
    if (current) current->DisableInteract();
    if (next) next->EnableInteract();
    IdleAreaPrefManager::SetNextInteractionId(nextId);
}

void IdleAreaController::FinishStory() {
    IdleAreaPrefManager::SetIdleAreaStoryFinished(true);
    IdleAreaPrefManager::SetStoryRestartTime(IdleAreaPrefManager::GetStoryRestartTime() + 1);
    Analytics::AnalyticsManager::Instance()->SendIdleLevelEvent(PrefManager::GetLevel(), "story_finished",
                                                                {{"story_type", "high_school"}});
    if (OnIdleAreaStoryFinished.Count() > 0) OnIdleAreaStoryFinished.Invoke();
}

} // namespace StudioZorvik::IdleStory
