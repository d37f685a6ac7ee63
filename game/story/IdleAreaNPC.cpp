#include "game/story/IdleAreaNPC.h"

#include "game/story/IStoryCharacter.h"
#include "game/story/IdleAreaController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace StudioZorvik::IdleStory {

void IdleAreaNPC::StartInteraction(std::function<void()> onComplete) {
    IdleAreaInteractable::StartInteraction(onComplete);
    IStoryCharacter* character = _idleAreaController ? _idleAreaController->StoryCharacter : nullptr;
    engine::SceneObject* body = character ? character->GetGameObject() : nullptr;
    if (body && _playerPoint) body->GetTransform()->SetPosition(_playerPoint->Position());
    if (onComplete && !_makeAnimation) onComplete();
}

} // namespace StudioZorvik::IdleStory
