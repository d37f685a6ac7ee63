#include "game/story/IdleAreaInteractable.h"

#include "engine/physics/Collider.h"

namespace StudioZorvik::IdleStory {

void IdleAreaInteractable::Initialize(IdleAreaController* controller) {
    _idleAreaController = controller;
    DisableInteract();
}

void IdleAreaInteractable::StartInteraction(std::function<void()>) {
    // The shared step of every story point; buildings and characters add their own and run the
    // completion themselves.
}

void IdleAreaInteractable::EnableInteract() {
    if (engine::Collider* trigger = _interactionCollider.Get()) trigger->SetEnabled(true);
    SetTarget(true);
}

void IdleAreaInteractable::DisableInteract() {
    if (engine::Collider* trigger = _interactionCollider.Get()) trigger->SetEnabled(false);
    SetTarget(false);
}

} // namespace StudioZorvik::IdleStory
