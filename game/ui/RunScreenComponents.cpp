// Scene bindings of the run screens around a run: the chest room and its keys, the gift box and the
// prize showroom, start longer and save your hair, the in-run restart, the information pages and the
// settings popup.
#include "game/character/ShowroomCharacter.h"
#include "game/ui/CharacterShowroomPopupPanel.h"
#include "game/ui/ChestButton.h"
#include "game/ui/ChestKey.h"
#include "game/ui/ChestKeyUI.h"
#include "game/ui/ChestPanel.h"
#include "game/ui/GiftBoxView.h"
#include "game/ui/GiftProgressController.h"
#include "game/ui/InformationPopupPanel.h"

#include "engine/sdk/VideoPlayer.h"

#include "game/ui/RestartButtonController.h"
#include "game/ui/SaveYourHairView.h"
#include "game/ui/SettingsPopupPanel.h"
#include "game/ui/StartLongerButton.h"
#include "game/ui/UiComponents.h"
#include "game/ui/ZorvikButton.h"
#include "game/ui/ZorvikPanel.h"
#include "game/ui/ZorvikPanelController.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

// The caller builds the three base bindings before this runs and passes them in, so a screen adds
// just its own members and picks up the base ones through Inherits. Every string here repeats its
// member's name exactly. The compiler checks the member pointer but not the string, so renaming a
// member still compiles while the key stays old; change the key and the scenes that use it
// together. Members left out of a chain, such as runtime flags and counters, are not scene data
// under that type.
void RegisterRunScreenComponents(engine::ComponentRegistry& r,
                                 const engine::ComponentBinding<ZorvikPanel>& panel,
                                 const engine::ComponentBinding<ZorvikPanelController>& controller,
                                 const engine::ComponentBinding<ZorvikPopupPanel>& popup) {
    // The one screen here built on the plain panel binding rather than the popup one. The order of
    // _chestButtons matters to code that walks the list: the automatic player in RunScreenTaps
    // presses the first closed, pressable chest in it and skips null entries. That player falls
    // back to _continueButton when no chest can be opened, so a room with that key unset would
    // leave it with nothing to press. The key count and the animation flag it also reads are not
    // bound here.
    r.Register<ChestPanel>("ChestPanel")
        .Inherits(panel)
        .Field("_keyBase", &ChestPanel::_keyBase)
        .Field("_coinAnimationPrefab", &ChestPanel::_coinAnimationPrefab)
        .Field("_coinAnimationTarget", &ChestPanel::_coinAnimationTarget)
        .Field("_prizeEndGO", &ChestPanel::_prizeEndGO)
        .Field("_chestRewardedABContentGO", &ChestPanel::_chestRewardedABContentGO)
        .Field("_chestButtons", &ChestPanel::_chestButtons)
        .Field("_openAllButton", &ChestPanel::_openAllButton)
        .Field("_moreKeysButton", &ChestPanel::_moreKeysButton)
        .Field("_continueButton", &ChestPanel::_continueButton)
        .Field("_moneyText", &ChestPanel::_moneyText)
        .Field("_tapChest", &ChestPanel::_tapChest)
        .Field("_bestPrize", &ChestPanel::_bestPrize)
        .Field("_keyBoxImage", &ChestPanel::_keyBoxImage);
    // Holds the visuals of a single chest. Whether the chest is open, and the button that
    // RunScreenTaps presses through Button(), have no key here, so neither can be set from this
    // entry.
    r.Register<ChestButton>("ChestButton")
        .Field("_chestGo", &ChestButton::_chestGo)
        .Field("_chestImage", &ChestButton::_chestImage)
        .Field("_diamondAreaGo", &ChestButton::_diamondAreaGo)
        .Field("_diamondCountText", &ChestButton::_diamondCountText);
    // Adds no keys of its own; whatever a scene sets on it comes from the controller binding,
    // which no other registration in this function uses.
    r.Register<ChestPanelController>("ChestPanelController").Inherits(controller);
    // The key is the bare member name without an underscore, as the member is declared; adding one
    // for uniformity would change the key.
    r.Register<ChestKey>("ChestKey").Field("time", &ChestKey::time);
    r.Register<ChestKeyUI>("ChestKeyUI")
        .Field("backGround", &ChestKeyUI::backGround)
        .Field("allKeys", &ChestKeyUI::allKeys);

    // _view is the object whose visibility stands for the gift box: RunScreenTaps counts the box
    // as met when _view is set and active in the hierarchy, not when this component merely exists.
    r.Register<GiftBoxView>("GiftBoxView")
        .Field("_backgroundImage", &GiftBoxView::_backgroundImage)
        .Field("_shadowImage", &GiftBoxView::_shadowImage)
        .Field("_giftBoxImage", &GiftBoxView::_giftBoxImage)
        .Field("_progressText", &GiftBoxView::_progressText)
        .Field("_view", &GiftBoxView::_view)
        .Field("_showOnEnable", &GiftBoxView::_showOnEnable);
    // Mixes keys with and without an underscore, and spells nodeColours with a "u" while the
    // settings popup below uses "Color". Both follow their members, so neither spelling can be
    // evened out here alone.
    r.Register<GiftProgressController>("GiftProgressController")
        .Field("nodes", &GiftProgressController::nodes)
        .Field("nodeColours", &GiftProgressController::nodeColours)
        .Field("giftText", &GiftProgressController::giftText)
        .Field("bgImage", &GiftProgressController::bgImage)
        .Field("_bar", &GiftProgressController::_bar);
    // Wraps a gift box in a popup by reference: _giftBoxView points to a GiftBoxView component,
    // whose images and text are bound under that type's own entry above, not repeated here.
    r.Register<GiftBoxViewPopupPanel>("GiftBoxViewPopupPanel")
        .Inherits(popup)
        .Field("_giftBoxView", &GiftBoxViewPopupPanel::_giftBoxView);
    // Of the three buttons, RunScreenTaps tries _claimPrizeButton first and _loseButton second,
    // and waits while neither can be pressed; it never presses _claimButton, since that claim
    // wants an ad. Wiring two of these keys to each other's buttons would therefore change how a
    // run gets past this screen. _stageTemplate is the single member in this function bound with
    // Asset instead of Field, so keep that call when editing the chain.
    r.Register<CharacterShowroomPopupPanel>("CharacterShowroomPopupPanel")
        .Inherits(popup)
        .Field("ShowroomCharacterRef", &CharacterShowroomPopupPanel::ShowroomCharacterRef)
        .Field("_platform", &CharacterShowroomPopupPanel::_platform)
        .Field("_accessoryParent", &CharacterShowroomPopupPanel::_accessoryParent)
        .Asset("_stageTemplate", &CharacterShowroomPopupPanel::_stageTemplate)
        .Field("_loseButton", &CharacterShowroomPopupPanel::_loseButton)
        .Field("_claimButton", &CharacterShowroomPopupPanel::_claimButton)
        .Field("_claimPrizeButton", &CharacterShowroomPopupPanel::_claimPrizeButton)
        .Field("_itemOnLaneTakedText", &CharacterShowroomPopupPanel::_itemOnLaneTakedText)
        .Field("_previewName", &CharacterShowroomPopupPanel::_previewName);

    // The on and off colours are one shared pair, while the sound, music and vibration rows have
    // an object and a text each. The text key for the third row says "vibration" where its object
    // key says "vibrate"; both match their members.
    r.Register<SettingsPopupPanel>("SettingsPopupPanel")
        .Inherits(popup)
        .Field("_onButtonColor", &SettingsPopupPanel::_onButtonColor)
        .Field("_offButtonColor", &SettingsPopupPanel::_offButtonColor)
        .Field("_soundButtonObject", &SettingsPopupPanel::_soundButtonObject)
        .Field("_musicButtonObject", &SettingsPopupPanel::_musicButtonObject)
        .Field("_vibrateButtonObject", &SettingsPopupPanel::_vibrateButtonObject)
        .Field("_soundText", &SettingsPopupPanel::_soundText)
        .Field("_musicText", &SettingsPopupPanel::_musicText)
        .Field("_vibrationText", &SettingsPopupPanel::_vibrationText)
        .Field("_exitButton", &SettingsPopupPanel::_exitButton)
        .Field("_privacySettingsButton", &SettingsPopupPanel::_privacySettingsButton)
        .Field("_rateButton", &SettingsPopupPanel::_rateButton);

    // The default and Corvane objects have separate keys, and so do their ad icons, so setting one
    // variant's keys leaves the other's untouched.
    r.Register<StartLongerButton>("StartLongerButton")
        .Field("_defaultObject", &StartLongerButton::_defaultObject)
        .Field("_corvaneObject", &StartLongerButton::_corvaneObject)
        .Field("_priceText", &StartLongerButton::_priceText)
        .Field("_freeText", &StartLongerButton::_freeText)
        .Field("_adIcon", &StartLongerButton::_adIcon)
        .Field("_corvaneAdIcon", &StartLongerButton::_corvaneAdIcon)
        .Field("_startLongerCountText", &StartLongerButton::_startLongerCountText);
    // SaveYourHairView.cpp tests these references for null before use, so an unset one drops its
    // part of the screen. _saveYourHairCountText needs care in the hierarchy: its parent object is
    // treated as the badge and switched on and off with the number of stored uses, so anything
    // else placed under that parent disappears with it.
    r.Register<SaveYourHairView>("SaveYourHairView")
        .Field("_view", &SaveYourHairView::_view)
        .Field("_barImage", &SaveYourHairView::_barImage)
        .Field("_saveYourHairButton", &SaveYourHairView::_saveYourHairButton)
        .Field("_saveYourHairDescText", &SaveYourHairView::_saveYourHairDescText)
        .Field("_saveYourHairCountText", &SaveYourHairView::_saveYourHairCountText)
        .Field("_adIcon", &SaveYourHairView::_adIcon);
    // The three offers are bound flat: a root and a button for each, plus a price text for the
    // diamond row alone, seven keys in all. The list and dictionary of RestartUIContent are public
    // too but have no key, so they are not filled through this entry, and neither is the private
    // state such as the shown price.
    r.Register<RestartButtonController>("RestartButtonController")
        .Field("_freeRoot", &RestartButtonController::_freeRoot)
        .Field("_freeButton", &RestartButtonController::_freeButton)
        .Field("_diamondRoot", &RestartButtonController::_diamondRoot)
        .Field("_diamondText", &RestartButtonController::_diamondText)
        .Field("_diamondButton", &RestartButtonController::_diamondButton)
        .Field("_rewardedRoot", &RestartButtonController::_rewardedRoot)
        .Field("_rewardedButton", &RestartButtonController::_rewardedButton);
    // Page data is spread over several keys sharing the _page prefix, next to the widgets that
    // show a page. A new kind of page data needs both a member and a line here, or scenes cannot
    // supply it.
    r.Register<InformationPopupPanel>("InformationPopupPanel")
        .Inherits(popup)
        .Field("closeButObject", &InformationPopupPanel::closeButObject)
        .Field("titleText", &InformationPopupPanel::titleText)
        .Field("subtitleText", &InformationPopupPanel::subtitleText)
        .Field("contentText", &InformationPopupPanel::contentText)
        .Field("panelCloseAnimationSpeed", &InformationPopupPanel::panelCloseAnimationSpeed)
        .Field("_pageTypes", &InformationPopupPanel::_pageTypes)
        .Field("_pageEvents", &InformationPopupPanel::_pageEvents)
        .Field("_pageTitles", &InformationPopupPanel::_pageTitles)
        .Field("_pageSubtitles", &InformationPopupPanel::_pageSubtitles)
        .Field("_pageContents", &InformationPopupPanel::_pageContents)
        .Field("_pageClips", &InformationPopupPanel::_pageClips)
        .Field("vp", &InformationPopupPanel::vp);
    // Per-feature data (keys, sprites, start levels and the plural text members) sits beside the
    // widgets of the popup itself. Several names differ by one letter, such as _headerTexts and
    // _headerText, or _descriptionTexts and _descriptionText, so check the plural when editing:
    // the string and the member pointer must name the same one.
    r.Register<LockedFeatureInfoPopupPanel>("LockedFeatureInfoPopupPanel")
        .Inherits(popup)
        .Field("_featureKeys", &LockedFeatureInfoPopupPanel::_featureKeys)
        .Field("_headerTexts", &LockedFeatureInfoPopupPanel::_headerTexts)
        .Field("_featureSprites", &LockedFeatureInfoPopupPanel::_featureSprites)
        .Field("_descriptionTexts", &LockedFeatureInfoPopupPanel::_descriptionTexts)
        .Field("_startLevelKeys", &LockedFeatureInfoPopupPanel::_startLevelKeys)
        .Field("_defaultStartLevels", &LockedFeatureInfoPopupPanel::_defaultStartLevels)
        .Field("_buttonTexts", &LockedFeatureInfoPopupPanel::_buttonTexts)
        .Field("_exitButton", &LockedFeatureInfoPopupPanel::_exitButton)
        .Field("_playLevelsButton", &LockedFeatureInfoPopupPanel::_playLevelsButton)
        .Field("_headerText", &LockedFeatureInfoPopupPanel::_headerText)
        .Field("_descriptionText", &LockedFeatureInfoPopupPanel::_descriptionText)
        .Field("_playLevelsButtonText", &LockedFeatureInfoPopupPanel::_playLevelsButtonText)
        .Field("_featureImage", &LockedFeatureInfoPopupPanel::_featureImage);
}

} // namespace StudioZorvik
