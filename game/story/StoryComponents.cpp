/*
 * Connects the idle story's classes to the keys of the scene data, so that their objects can be
 * filled by name. RegisterStoryComponents works from top to bottom, giving the registry a name for
 * a type and then a chain of key strings, tied to member pointers or setters. Types that share a
 * base class take their common keys from PointFields or PanelFields and add their own through the
 * same binding. No scene is read and no component is made here; the bindings are only descriptions
 * for later use.
 */
#include "game/story/StoryComponents.h"

#include "game/character/ShowroomCharacter.h"
#include "game/story/DialogPanel.h"
#include "game/story/DialogPanelController.h"
#include "game/story/IdleAreaBuilding.h"
#include "game/story/IdleAreaCamera.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaCrowd.h"
#include "game/story/IdleAreaNPC.h"
#include "game/story/IdleAreaPanelController.h"
#include "game/story/IdleAreaPopups.h"
#include "game/ui/ZorvikButton.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

// Adds the keys that buildings and NPCs have in common, so both spell them alike and a new shared
// key is written once. T has to derive from IdleAreaInteractable, and not through a virtual or
// ambiguous base, or the casts do not compile.
template <class T> void PointFields(engine::ComponentBinding<T>& b) {
    using namespace IdleStory;
    // An inherited member keeps the base class in its pointer type: even &IdleAreaBuilding::_id is
    // an int IdleAreaInteractable::*. The cast makes it an int T::*, matching the
    // ComponentBinding<T> it is added to. Each cast also repeats the member's type, so changing
    // _unlockCost from int to float in the base stops this from compiling until the cast follows.
    // In a form such as engine::Text * T::*, the first star belongs to the member's own type.
    b.Field("_id", static_cast<int T::*>(&IdleAreaInteractable::_id))
        .Field("_interactionCollider",
               static_cast<engine::Ref<engine::Collider> T::*>(&IdleAreaInteractable::_interactionCollider))
        .Field("_unlockCost", static_cast<int T::*>(&IdleAreaInteractable::_unlockCost))
        .Field("_canvas", static_cast<engine::SceneObject * T::*>(&IdleAreaInteractable::_canvas))
        .Field("_fillRoot", static_cast<engine::Transform * T::*>(&IdleAreaInteractable::_fillRoot))
        .Field("_unlockCostText", static_cast<engine::Text * T::*>(&IdleAreaInteractable::_unlockCostText))
        .Field("_playerSpawnPoints",
               static_cast<std::vector<engine::Transform*> T::*>(&IdleAreaInteractable::_playerSpawnPoints))
        .Field("_playerSpawnPointColliderSize",
               static_cast<float T::*>(&IdleAreaInteractable::_playerSpawnPointColliderSize))
        .Field("_playerSpawnPointColliderLayer",
               static_cast<int T::*>(&IdleAreaInteractable::_playerSpawnPointColliderLayer));
}

// Does for ZorvikPanel what PointFields does for story points; DialogPanel, IdleAreaPanel and
// IdleAreaLoadingPanel go through it. A type that takes these two keys from another base has to
// list them itself, as the reward popup does.
template <class T> void PanelFields(engine::ComponentBinding<T>& b) {
    b.Field("EventName", static_cast<std::string T::*>(&ZorvikPanel::EventName))
        .Field("IsAutoEventActive", static_cast<bool T::*>(&ZorvikPanel::IsAutoEventActive));
}

} // namespace

// The names and key strings are the contract with stored scenes, and the compiler checks only the
// member pointers. Renaming a C++ member means changing the pointer and leaving the string alone;
// changing the string breaks the match with data that still uses the old key.
void RegisterStoryComponents(engine::ComponentRegistry& r) {
    using namespace IdleStory;
    using namespace DialogSystem;
    // InputField and Joystick are engine types that other code may register too, so they are added
    // only while the name is free. If it is taken, the earlier binding stays as it is, with its
    // own keys. Setter takes a method instead of a member, so the value from the data goes through
    // SetCharacterLimit rather than straight into a field.
    if (r.Find("InputField") == nullptr)
        r.Register<engine::InputField>("InputField")
            .Setter("characterLimit", &engine::InputField::SetCharacterLimit);
    // When the name is already taken, handleRange is not added to the existing binding either.
    if (r.Find("Joystick") == nullptr)
        r.Register<engine::Joystick>("Joystick").Setter("handleRange", &engine::Joystick::SetHandleRange);

    // These two structs are values inside other data, not components, so they are bound by type
    // and get no registered name. The keys keep the members' spelling, "CharaterPosition" and
    // "CharaterRotation" included; a tidied key would not match data written with this one.
    engine::StructFields<CharacterPosition>::Bind()
        .Field("CharacterId", &CharacterPosition::CharacterId)
        .Field("CharaterPosition", &CharacterPosition::CharaterPosition)
        .Field("CharaterRotation", &CharacterPosition::CharaterRotation);
    engine::StructFields<CharacterPositionsOnDialog>::Bind()
        .Field("CharacterId", &CharacterPositionsOnDialog::CharacterId)
        .Field("DialogId", &CharacterPositionsOnDialog::DialogId)
        .Field("CharacterPositions", &CharacterPositionsOnDialog::CharacterPositions);
    // The NPC parents are separate members with one key each, not a list keyed by place, so a
    // further place needs a new member in the controller and a new key here. The radius and
    // interval of the NPC check are keys as well, which lets them be tuned in the scene without a
    // rebuild.
    r.Register<IdleAreaController>("IdleAreaController")
        .Field("_areaRoot", &IdleAreaController::_areaRoot)
        .Field("_idleLevelEndCamera", &IdleAreaController::_idleLevelEndCamera)
        .Field("_arrow", &IdleAreaController::_arrow)
        .Field("_joystick", &IdleAreaController::_joystick)
        .Field("_idleAreaInteractables", &IdleAreaController::_idleAreaInteractables)
        .Field("_spawnPoints", &IdleAreaController::_spawnPoints)
        .Field("_characterPositionsOnDialogs", &IdleAreaController::_characterPositionsOnDialogs)
        .Field("_lowPolyNPCParent", &IdleAreaController::_lowPolyNPCParent)
        .Field("_mapNPCsParent", &IdleAreaController::_mapNPCsParent)
        .Field("_schoolNPCsParent", &IdleAreaController::_schoolNPCsParent)
        .Field("_libraryNPCsParent", &IdleAreaController::_libraryNPCsParent)
        .Field("_coffeeShopNPCsParent", &IdleAreaController::_coffeeShopNPCsParent)
        .Field("_gymNPCsParent", &IdleAreaController::_gymNPCsParent)
        .Field("_idleAreaLowPolyNPCs", &IdleAreaController::_idleAreaLowPolyNPCs)
        .Field("_checkNPCRadius", &IdleAreaController::_checkNPCRadius)
        .Field("_checkNPCInterval", &IdleAreaController::_checkNPCInterval);
    // PointFields takes the binding by non-const reference, so the result of Register gets a name
    // first. T is then deduced as IdleAreaBuilding, and the building ends up with the nine shared
    // keys followed by nine of its own.
    auto building = r.Register<IdleAreaBuilding>("IdleAreaBuilding");
    PointFields(building);
    // No casts from here on: these members belong to IdleAreaBuilding itself, so their pointers
    // already have the right class. Moving one of them up into the base would call for a cast, or
    // a place in PointFields.
    building.Field("_buildingName", &IdleAreaBuilding::_buildingName)
        .Field("_openCollider", &IdleAreaBuilding::_openCollider)
        .Field("_roofObject", &IdleAreaBuilding::_roofObject)
        .Field("_leftDoorObject", &IdleAreaBuilding::_leftDoorObject)
        .Field("_rightDoorObject", &IdleAreaBuilding::_rightDoorObject)
        .Field("_additionalObjects", &IdleAreaBuilding::_additionalObjects)
        .Field("_checkIfInsideCollider", &IdleAreaBuilding::_checkIfInsideCollider)
        .Field("_defaultSpawnPoint", &IdleAreaBuilding::_defaultSpawnPoint)
        .Field("_doorBlocker", &IdleAreaBuilding::_doorBlocker);
    auto npc = r.Register<IdleAreaNPC>("IdleAreaNPC");
    PointFields(npc);
    // The template goes through Asset while the keys around it go through Field, the same split as
    // for _stageTemplate in the reward popup. Keep a new template reference on the Asset side to
    // match.
    npc.Field("_playerPoint", &IdleAreaNPC::_playerPoint)
        .Field("_makeAnimation", &IdleAreaNPC::_makeAnimation)
        .Field("_speechBubble", &IdleAreaNPC::_speechBubble)
        .Field("_character", &IdleAreaNPC::_character)
        .Asset("_characterTemplate", &IdleAreaNPC::_characterTemplate)
        .Field("_characterName", &IdleAreaNPC::_characterName)
        .Field("_hairType", &IdleAreaNPC::_hairType)
        .Field("_hairColor", &IdleAreaNPC::_hairColor)
        .Field("_hairScale", &IdleAreaNPC::_hairScale)
        .Field("_hairRotation", &IdleAreaNPC::_hairRotation);
    r.Register<IdleAreaTriggerRelay>("IdleAreaTriggerRelay")
        .Field("_target", &IdleAreaTriggerRelay::_target)
        .Field("_isOpenArea", &IdleAreaTriggerRelay::_isOpenArea);
    // Apart from the speed, the keys form three pairs of an offset and a rotation: normal,
    // close-up and choice. Another camera position needs both halves bound, or the half left out
    // cannot be set through this binding.
    r.Register<IdleAreaCameraController>("IdleAreaCameraController")
        .Field("_speed", &IdleAreaCameraController::_speed)
        .Field("_positionOffset", &IdleAreaCameraController::_positionOffset)
        .Field("_normalRotation", &IdleAreaCameraController::_normalRotation)
        .Field("_closeUpOffset", &IdleAreaCameraController::_closeUpOffset)
        .Field("_closeUpRotation", &IdleAreaCameraController::_closeUpRotation)
        .Field("_choiceOffset", &IdleAreaCameraController::_choiceOffset)
        .Field("_choiceRotation", &IdleAreaCameraController::_choiceRotation);
    r.Register<IdleAreaArrowIndicator>("IdleAreaArrowIndicator")
        .Field("_distance", &IdleAreaArrowIndicator::_distance)
        .Field("_height", &IdleAreaArrowIndicator::_height);
    r.Register<IdleAreaBillboard>("IdleAreaBillboard").Field("_camera", &IdleAreaBillboard::_camera);
    // The crowd's types are added to the same registry by their own function, so a caller needs
    // just this one call for the whole story. A new crowd type belongs in that function rather
    // than in this list.
    RegisterCrowdComponents(r);

    // _panels is declared in ZorvikPanelController, hence the cast to a member of the derived
    // controller, for the reason given in PointFields. The area's controller below repeats it with
    // its own class, as these two are the only users and share no helper.
    r.Register<DialogPanelController>("DialogPanelController")
        .Field("_panels", static_cast<std::vector<ZorvikPanel*> DialogPanelController::*>(
                              &ZorvikPanelController::_panels))
        .Field("_notEnoughHairPanel", &DialogPanelController::_notEnoughHairPanel);
    // Bound without PanelFields, so this list offers no EventName or IsAutoEventActive key for the
    // panel.
    r.Register<DialogNotEnoughHairPanel>("DialogNotEnoughHairPanel")
        .Field("_currencyImage", &DialogNotEnoughHairPanel::_currencyImage)
        .Field("_progressText", &DialogNotEnoughHairPanel::_progressText)
        .Field("_backButton", &DialogNotEnoughHairPanel::_backButton)
        .Field("_getButton", &DialogNotEnoughHairPanel::_getButton);
    auto dialog = r.Register<DialogPanel>("DialogPanel");
    PanelFields(dialog);
    dialog.Field("_leftSpeechView", &DialogPanel::_leftSpeechView)
        .Field("_middleSpeechView", &DialogPanel::_middleSpeechView)
        .Field("_rightSpeechView", &DialogPanel::_rightSpeechView)
        .Field("_backButton", &DialogPanel::_backButton)
        .Field("_completeSpeechButton", &DialogPanel::_completeSpeechButton)
        .Field("_nextSpeechButton", &DialogPanel::_nextSpeechButton)
        .Field("_cutPointSkipButton", &DialogPanel::_cutPointSkipButton)
        .Field("_playLevelsButton", &DialogPanel::_playLevelsButton)
        .Field("_spendHairScoreButton", &DialogPanel::_spendHairScoreButton)
        .Field("_spendHairButtonText", &DialogPanel::_spendHairButtonText)
        .Field("_playLevelsButtonText", &DialogPanel::_playLevelsButtonText);
    // One speech view type is registered, and none of its keys says which side it is on. Left,
    // middle and right exist only as three separate keys of DialogPanel, so the side follows from
    // the key that refers to the view.
    r.Register<DialogSpeechView>("DialogSpeechView")
        .Field("_viewObject", &DialogSpeechView::_viewObject)
        .Field("_nameText", &DialogSpeechView::_nameText)
        .Field("_nameTag", &DialogSpeechView::_nameTag)
        .Field("_characterImage", &DialogSpeechView::_characterImage)
        .Field("_speechText", &DialogSpeechView::_speechText)
        .Field("_speechBoxShadow", &DialogSpeechView::_speechBoxShadow)
        .Field("_speechBoxNotchShadow", &DialogSpeechView::_speechBoxNotchShadow)
        .Field("_speechBoxArrowImage", &DialogSpeechView::_speechBoxArrowImage)
        .Field("_continueIndicator", &DialogSpeechView::_continueIndicator)
        .Field("_choicesParent", &DialogSpeechView::_choicesParent)
        .Field("_choiceViews", &DialogSpeechView::_choiceViews);
    // These keys tie the view to its parts in the scene. The wording and price of a choice are not
    // among them; they are ChoiceText and Price in the story file's records.
    r.Register<DialogChoiceView>("DialogChoiceView")
        .Field("_choiceText", &DialogChoiceView::_choiceText)
        .Field("_priceText", &DialogChoiceView::_priceText)
        .Field("_priceTag", &DialogChoiceView::_priceTag)
        .Field("_choiceButton", &DialogChoiceView::_choiceButton)
        .Field("_notEnoughHair", &DialogChoiceView::_notEnoughHair)
        .Field("_pressedTintImage", &DialogChoiceView::_pressedTintImage);

    // The dialog controller is a key of this one, so the link between the two controllers is made
    // by the scene data and not by the order in which the types are registered.
    r.Register<IdleAreaPanelController>("IdleAreaPanelController")
        .Field("_panels", static_cast<std::vector<ZorvikPanel*> IdleAreaPanelController::*>(
                              &ZorvikPanelController::_panels))
        .Field("_dialogPanelController", &IdleAreaPanelController::_dialogPanelController)
        .Field("_menuView", &IdleAreaPanelController::_menuView)
        .Field("_idleAreaInfoPopupPanel", &IdleAreaPanelController::_idleAreaInfoPopupPanel)
        .Field("_forceInfoPopupPanel", &IdleAreaPanelController::_forceInfoPopupPanel);
    r.Register<IdleAreaInfoPopupPanel>("IdleAreaInfoPopupPanel")
        .Field("_backgroundObjectButton", &IdleAreaInfoPopupPanel::_backgroundObjectButton)
        .Field("_backButton", &IdleAreaInfoPopupPanel::_backButton)
        .Field("_infoText", &IdleAreaInfoPopupPanel::_infoText);
    // The three members are inherited from IdleAreaInfoPopupPanel, so the keys are the same but
    // each pointer is cast to the derived class. The two lists are written out separately: a key
    // added to the plain info popup has to be added here too if this popup is to accept it.
    r.Register<IdleAreaMoreStoryUnlockedInfoPopupPanel>("IdleAreaMoreStoryUnlockedInfoPopupPanel")
        .Field("_backgroundObjectButton",
               static_cast<ZorvikButton * IdleAreaMoreStoryUnlockedInfoPopupPanel::*>(
                   &IdleAreaInfoPopupPanel::_backgroundObjectButton))
        .Field("_backButton", static_cast<ZorvikButton * IdleAreaMoreStoryUnlockedInfoPopupPanel::*>(
                                  &IdleAreaInfoPopupPanel::_backButton))
        .Field("_infoText", static_cast<engine::Text * IdleAreaMoreStoryUnlockedInfoPopupPanel::*>(
                                &IdleAreaInfoPopupPanel::_infoText));
    auto reward = r.Register<IdleAreaRewardPopupPanel>("IdleAreaRewardPopupPanel");
    // The two event keys carry the same names as in PanelFields but are taken from
    // ZorvikPopupPanel, so that helper, which names ZorvikPanel, is not used. If a key is renamed
    // there, this copy has to follow to keep panels and popups alike in the data.
    reward
        .Field("EventName",
               static_cast<std::string IdleAreaRewardPopupPanel::*>(&ZorvikPopupPanel::EventName))
        .Field("IsAutoEventActive",
               static_cast<bool IdleAreaRewardPopupPanel::*>(&ZorvikPopupPanel::IsAutoEventActive))
        .Field("_backButton", &IdleAreaRewardPopupPanel::_backButton)
        .Field("_shopButton", &IdleAreaRewardPopupPanel::_shopButton)
        .Asset("_stageTemplate", &IdleAreaRewardPopupPanel::_stageTemplate);
    auto hud = r.Register<IdleAreaPanel>("IdleAreaPanel");
    PanelFields(hud);
    // IdleAreaController has a _joystick key as well. The two are set independently by the scene
    // data, and nothing in these bindings makes them refer to the same joystick.
    hud.Field("_headerObject", &IdleAreaPanel::_headerObject)
        .Field("_backButton", &IdleAreaPanel::_backButton)
        .Field("_backButtonText", &IdleAreaPanel::_backButtonText)
        .Field("_infoButton", &IdleAreaPanel::_infoButton)
        .Field("_joystickGameObject", &IdleAreaPanel::_joystickGameObject)
        .Field("_joystick", &IdleAreaPanel::_joystick)
        .Field("_joystickHandle", &IdleAreaPanel::_joystickHandle)
        .Field("_hairScoreObject", &IdleAreaPanel::_hairScoreObject)
        .Field("_hairScoreText", &IdleAreaPanel::_hairScoreText)
        .Field("_storyName", &IdleAreaPanel::_storyName)
        .Field("_changeNameButton", &IdleAreaPanel::_changeNameButton)
        .Field("_nameChangeView", &IdleAreaPanel::_nameChangeView);
    // There is no key for the length of a name here; a limit on typed text is the characterLimit
    // key of the InputField component.
    r.Register<IdleAreaPanelNameChangeView>("IdleAreaPanelNameChangeView")
        .Field("_inputField", &IdleAreaPanelNameChangeView::_inputField)
        .Field("_inputText", &IdleAreaPanelNameChangeView::_inputText)
        .Field("_changeButton", &IdleAreaPanelNameChangeView::_changeButton)
        .Field("_backButton", &IdleAreaPanelNameChangeView::_backButton)
        .Field("_invalidNameText", &IdleAreaPanelNameChangeView::_invalidNameText)
        .Field("_invalidImage", &IdleAreaPanelNameChangeView::_invalidImage);
    auto curtain = r.Register<IdleAreaLoadingPanel>("IdleAreaLoadingPanel");
    PanelFields(curtain);
    // The shared panel keys are already in the binding at this point; only the images are
    // particular to this panel.
    curtain.Field("_backgroundImage", &IdleAreaLoadingPanel::_backgroundImage)
        .Field("_leftSideImage", &IdleAreaLoadingPanel::_leftSideImage)
        .Field("_rightSideImage", &IdleAreaLoadingPanel::_rightSideImage);
    // The bar, the complete-levels, notification, more-stories and locked objects are bound
    // independently of each other. No key says which of them is showing, so that choice is not
    // part of the scene data described here.
    r.Register<IdleAreaMenuView>("IdleAreaMenuView")
        .Field("_openPanelButton", &IdleAreaMenuView::_openPanelButton)
        .Field("_barObject", &IdleAreaMenuView::_barObject)
        .Field("_fillImage", &IdleAreaMenuView::_fillImage)
        .Field("_fillText", &IdleAreaMenuView::_fillText)
        .Field("_completeLevelsObject", &IdleAreaMenuView::_completeLevelsObject)
        .Field("_completeLevelsText", &IdleAreaMenuView::_completeLevelsText)
        .Field("_notificationObject", &IdleAreaMenuView::_notificationObject)
        .Field("_moreStoriesComingObject", &IdleAreaMenuView::_moreStoriesComingObject)
        .Field("_lockedObject", &IdleAreaMenuView::_lockedObject)
        .Field("_lockedText", &IdleAreaMenuView::_lockedText);
}

} // namespace StudioZorvik
