#pragma once
// The character walked in the idle story area; the runner's movement controller is one.

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace StudioZorvik::IdleStory {

class IdleAreaController;
class IdleAreaInteractable;

class IStoryCharacter {
public:
    virtual ~IStoryCharacter() = default;
    virtual void Initialize(IdleAreaController* controller) = 0;
    virtual void Walk(engine::Vector3 direction) = 0;
    virtual void Stop() = 0;
    virtual void Interact(IdleAreaInteractable* interactable) = 0;
    virtual engine::SceneObject* GetGameObject() = 0;
};

} // namespace StudioZorvik::IdleStory
