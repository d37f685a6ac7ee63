#include "game/story/IdleAreaBuilding.h"

#include "game/story/IdleAreaPrefManager.h"

#include "engine/physics/Collider.h"

namespace StudioZorvik::IdleStory {

void IdleAreaBuilding::Initialize(IdleAreaController* controller) {
    IdleAreaInteractable::Initialize(controller);
    NextInteractionId = IdleAreaPrefManager::GetNextBuildingInteractionId();
}

void IdleAreaBuilding::StartInteraction(std::function<void()> onComplete) {
    IdleAreaInteractable::StartInteraction(onComplete);
    _isUnlocked = true;
    if (engine::Collider* open = _openCollider.Get()) open->SetEnabled(true);
    if (onComplete) onComplete();
}

} // namespace StudioZorvik::IdleStory
