#pragma once
// A story character of the idle area: reaching it places the walked character at its talking point
// and opens the character's dialog; its speech bubble hides while the dialog runs.

#include "game/story/IdleAreaInteractable.h"

#include "engine/routine/DelayedCall.h"

#include <string>

namespace engine {
class Transform;
}

namespace StudioZorvik {
class ShowroomCharacter;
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
    /// The dressed character: made from the template under this object when none is given.
    ShowroomCharacter* _character = nullptr;
    engine::SceneObject* _characterTemplate = nullptr;
    /// The skin the character wears (a shop skin id; empty hides the character), its hair style and
    /// colour (shop item ids) and the hair's local scale and Euler angles.
    std::string _characterName;
    std::string _hairType;
    std::string _hairColor;
    engine::Vector3 _hairScale{1, 1, 1};
    engine::Vector3 _hairRotation{0, 0, 0};

    /// As every story point, then dresses the character through the shop's skin system.
    void Initialize(IdleAreaController* controller) override;
    /// A dressing that could not finish at start-up (the style templates load with the game manager)
    /// finishes at the area's start.
    void IdleAreaStart(IStoryCharacter* character) override;
    /// Step 1 of the preview steps: the style's template under the head, placed and scaled.
    void SetHairType(const std::string& hairType);
    /// Steps 2 and 3: the colour on the strands and the base hair cap.
    void SetHair(const std::string& hairColor);
    ShowroomCharacter* Character() const { return _character; }

    /// Moves the walked character to the talking point, then runs the completion unless the
    /// character plays its own animation.
    void StartInteraction(std::function<void()> onComplete) override;
    void OnDestroy() override;
    void OpenCanvas();
    void CloseCanvas();

private:
    void DressCharacter();
    bool _dialogHooks = false;
    bool _dressed = false;
    engine::DelayedCallHandle _idleStart;
    void DialogFinished(int, int);
};

} // namespace StudioZorvik::IdleStory
