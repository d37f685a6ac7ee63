#pragma once
// A story point of the idle area: a building or a story character. Only the point the story waits
// for is enabled (its interaction trigger on); reaching it runs the point's interaction, which the
// story character completes in its own way.

#include "game/story/InteractableType.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Collider;
}

namespace StudioZorvik::IdleStory {

class IdleAreaController;

class IdleAreaInteractable : public engine::Component {
public:
    InteractableType _interactableType = InteractableType::Building;
    int _id = 0;
    /// The trigger the story character walks into.
    engine::Ref<engine::Collider> _interactionCollider;
    /// Hair score the point asks for before its interaction runs; buildings ask for none.
    int _unlockCost = 20;

    InteractableType Type() const { return _interactableType; }
    int ID() const { return _id; }
    int UnlockCost() const { return _unlockCost; }
    void SetUnlockCost(int cost) { _unlockCost = cost; }
    bool IsTarget() const { return _isThisTarget; }
    IdleAreaController* Controller() const { return _idleAreaController; }

    /// Remembers the area's controller and starts disabled.
    virtual void Initialize(IdleAreaController* controller);
    /// The point's interaction; the kinds of story point run the completion after their own steps.
    virtual void StartInteraction(std::function<void()> onComplete);

    /// The point becomes the story's next target: its trigger is switched on.
    void EnableInteract();
    void DisableInteract();
    void SetTarget(bool isTarget) { _isThisTarget = isTarget; }

protected:
    IdleAreaController* _idleAreaController = nullptr;
    bool _isThisTarget = false;
};

} // namespace StudioZorvik::IdleStory
