#pragma once
// A story character of the idle area: reaching it places the walked character at its talking point
// and opens the character's dialog; its speech bubble hides while the dialog runs.

#include "game/story/IdleAreaInteractable.h"

namespace engine {
class Transform;
}

namespace StudioZorvik::IdleStory {

class IdleAreaNPC : public IdleAreaInteractable {
public:
    IdleAreaNPC() { _interactableType = InteractableType::Character; }

    /// Where the walked character stands during the dialog; none leaves it where it is.
    engine::Ref<engine::Transform> _playerPoint;
    /// The character plays its own animation first; nothing opens the dialog then.
    bool _makeAnimation = false;
    /// The speech bubble over the character.
    engine::SceneObject* _speechBubble = nullptr;

    /// Moves the walked character to the talking point, then runs the completion unless the
    /// character plays its own animation.
    void StartInteraction(std::function<void()> onComplete) override;
    void OnDestroy() override;
    void OpenCanvas();
    void CloseCanvas();

private:
    bool _dialogHooks = false;
    void DialogFinished(int, int);
};

} // namespace StudioZorvik::IdleStory
