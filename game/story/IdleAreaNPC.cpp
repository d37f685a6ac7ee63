#include "game/story/IdleAreaNPC.h"

#include "game/story/DialogPanelController.h"
#include "game/story/IStoryCharacter.h"
#include "game/story/IdleAreaController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace StudioZorvik::IdleStory {

using DialogSystem::DialogPanelController;

void IdleAreaNPC::StartInteraction(std::function<void()> onComplete) {
    IdleAreaInteractable::StartInteraction(onComplete);
    if (!_dialogHooks) {
        DialogPanelController::OnDialogStart += ZORVIK_METHOD(this, &IdleAreaNPC::CloseCanvas);
        DialogPanelController::OnDialogPanelClosed += ZORVIK_METHOD(this, &IdleAreaNPC::OpenCanvas);
        DialogPanelController::OnDialogFinish += ZORVIK_METHOD(this, &IdleAreaNPC::DialogFinished);
        _dialogHooks = true;
    }
    IStoryCharacter* character = _idleAreaController ? _idleAreaController->StoryCharacter : nullptr;
    engine::SceneObject* body = character ? character->GetGameObject() : nullptr;
    if (body && _playerPoint) body->GetTransform()->SetPosition(_playerPoint->Position());
    if (onComplete && !_makeAnimation) onComplete();
}

void IdleAreaNPC::OnDestroy() {
    if (_dialogHooks) DialogFinished(0, 0);
}

void IdleAreaNPC::OpenCanvas() {
    if (_speechBubble != nullptr) _speechBubble->SetActive(true);
}

void IdleAreaNPC::CloseCanvas() {
    if (_speechBubble != nullptr) _speechBubble->SetActive(false);
}

void IdleAreaNPC::DialogFinished(int, int) {
    DialogPanelController::OnDialogStart -= ZORVIK_METHOD(this, &IdleAreaNPC::CloseCanvas);
    DialogPanelController::OnDialogPanelClosed -= ZORVIK_METHOD(this, &IdleAreaNPC::OpenCanvas);
    DialogPanelController::OnDialogFinish -= ZORVIK_METHOD(this, &IdleAreaNPC::DialogFinished);
    _dialogHooks = false;
}

} // namespace StudioZorvik::IdleStory
