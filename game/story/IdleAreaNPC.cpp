/*
 * Shows a story character at its point: makes it from a template if needed, dresses it, puts on
 * its hair, and hides or shows its speech bubble around the dialog. Dressing happens at Initialize
 * and is tried again at each area start until _dressed is set. StartInteraction subscribes to the
 * dialog panel's shared events before it runs the completion, and DialogFinished removes the
 * subscriptions, either when a dialog finishes or when the object is destroyed.
 */
#include "game/story/IdleAreaNPC.h"

#include "game/runner/player/IStoryCharacter.h"
#include "game/story/DialogPanelController.h"
#include "game/story/IdleAreaController.h"

#include "game/character/CharacterChanger.h"
#include "game/character/ModelInfo.h"
#include "game/character/ShowroomCharacter.h"
#include "game/framework/GameObjectExt.h"
#include "game/framework/ZorvikLogger.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SpringBone.h"
#include "engine/render/SpringManager.h"

namespace StudioZorvik::IdleStory {

using DialogSystem::DialogPanelController;

namespace {
constexpr const char* kLayer = "Default";
}

void IdleAreaNPC::Initialize(IdleAreaController* controller) {
    IdleAreaInteractable::Initialize(controller);
    DressCharacter();
}

void IdleAreaNPC::IdleAreaStart(IStoryCharacter* character) {
    IdleAreaInteractable::IdleAreaStart(character);
    if (!_dressed) DressCharacter();
}

void IdleAreaNPC::DressCharacter() {
    // A character that is already set is dressed as it is; a new one is made only when there is a
    // name to dress it by.
    if (_character == nullptr && _characterTemplate != nullptr && !_characterName.empty()) {
        engine::SceneObject* made = engine::Object::Instantiate(_characterTemplate, GetTransform());
        made->SetActive(true);
        made->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
        made->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
        _character = made->GetComponent<ShowroomCharacter>();
    }
    if (_character == nullptr) return;
    // A point without a character name hides the character it has and counts as dressed, so later
    // area starts leave it alone.
    if (_characterName.empty()) {
        _character->GetSceneObject()->SetActive(false);
        _dressed = true;
        return;
    }
    if (_character->CharacterChanger == nullptr)
        _character->CharacterChanger = _character->GetComponentInChildren<SkinSystem::CharacterChanger>(true);
    if (_character->CharacterChanger != nullptr) _character->CharacterChanger->SetDress(_characterName);
    if (SkinSystem::ModelInfo* model = _character->Model()) model->GetSceneObject()->SetActive(true);
    // The character keeps the materials it was dressed in, and stands in the town's light.
    _character->IgnoreMaterialSet = true;
    GameObjectExt::SetLayerRecursively(_character->GetSceneObject(), kLayer);
    // Hair type comes before colour, so the colour goes to the hair that was just put on.
    SetHairType(_hairType);
    SetHair(_hairColor);
    engine::Ref<ShowroomCharacter> character(_character);
    // A repeated dressing drops the start still pending. The random delay of up to 2 seconds and
    // the random start phase keep characters dressed together from moving in step.
    _idleStart.Kill();
    _idleStart = engine::DelayedCall::Run(engine::Random::Range(0.0f, 2.0f), [character] {
        if (!character) return;
        SkinSystem::ModelInfo* model = character->Model();
        if (model != nullptr && model->Animator)
            model->Animator->Play("Idle", 0, engine::Random::Range(0.0f, 1.0f));
    });
}

void IdleAreaNPC::SetHairType(const std::string& hairType) {
    if (_character == nullptr || hairType.empty()) {
        _dressed = true;
        return;
    }
    // On failure _dressed is not set here, so an undressed character is tried again at the next
    // IdleAreaStart; an empty hair type counts as done.
    if (!_character->SetHairType(hairType)) {
        ZorvikLogger::Log("Prefab Null " + hairType);
        return;
    }
    _dressed = true;
    engine::SceneObject* hair = _character->Hair();
    if (hair == nullptr) return;
    // DressCharacter set the layer before this hair was put on, so the hair needs it set
    // separately.
    GameObjectExt::SetLayerRecursively(hair, kLayer);
    hair->GetTransform()->SetLocalScale(_hairScale);
    hair->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(_hairRotation));
    // The hair of a standing character does not swing.
    for (engine::SpringManager* chain : hair->GetComponentsInChildren<engine::SpringManager>(true))
        chain->SetEnabled(false);
    if (_character->CharacterChanger != nullptr) _character->CharacterChanger->UpdateBaseHair();
}

void IdleAreaNPC::SetHair(const std::string& hairColor) {
    if (_character == nullptr || hairColor.empty()) return;
    _character->SetHair(hairColor);
}

void IdleAreaNPC::StartInteraction(std::function<void()> onComplete) {
    IdleAreaInteractable::StartInteraction(onComplete);
    // A repeated interaction before the dialog finishes would subscribe twice, so _dialogHooks
    // allows one set of subscriptions at a time.
    if (!_dialogHooks) {
        DialogPanelController::OnDialogStart += ZORVIK_METHOD(this, &IdleAreaNPC::CloseCanvas);
        DialogPanelController::OnDialogPanelClosed += ZORVIK_METHOD(this, &IdleAreaNPC::OpenCanvas);
        DialogPanelController::OnDialogFinish += ZORVIK_METHOD(this, &IdleAreaNPC::DialogFinished);
        _dialogHooks = true;
    }
    IStoryCharacter* character = _idleAreaController ? _idleAreaController->StoryCharacter : nullptr;
    engine::SceneObject* body = character ? character->GetGameObject() : nullptr;
    // Moved before the completion runs, because the one from InteractWith turns the body towards
    // the point from where it then stands.
    if (body && _playerPoint) body->GetTransform()->SetPosition(_playerPoint->Position());
    if (onComplete && !_makeAnimation) onComplete();
}

void IdleAreaNPC::OnDestroy() {
    _idleStart.Kill();
    // Reuses DialogFinished to unsubscribe, as its arguments are ignored; otherwise the shared
    // events would still hold handlers of a destroyed object.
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
