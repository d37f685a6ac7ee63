// Scene bindings of the run screens around a run: the chest room and its keys, the gift box and the
// prize showroom, start longer and save your hair, the in-run restart, the information pages and the
// settings popup.
#include "game/ui/ChestButton.h"
#include "game/ui/ChestKey.h"
#include "game/ui/ChestKeyUI.h"
#include "game/ui/ChestPanel.h"
#include "game/ui/CharacterShowroomPopupPanel.h"
#include "game/ui/GiftBoxView.h"
#include "game/ui/SettingsPopupPanel.h"
#include "game/ui/UiComponents.h"
#include "game/ui/ZorvikButton.h"
#include "game/ui/ZorvikPopupPanel.h"
#include "game/ui/ZorvikPanel.h"
#include "game/ui/ZorvikPanelController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

void RegisterRunScreenComponents(engine::ComponentRegistry& r, const engine::ComponentBinding<ZorvikPanel>& panel,
                                 const engine::ComponentBinding<ZorvikPanelController>& controller,
                                 const engine::ComponentBinding<ZorvikPopupPanel>& popup) {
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
    r.Register<ChestButton>("ChestButton")
        .Field("_chestGo", &ChestButton::_chestGo)
        .Field("_chestImage", &ChestButton::_chestImage)
        .Field("_diamondAreaGo", &ChestButton::_diamondAreaGo)
        .Field("_diamondCountText", &ChestButton::_diamondCountText);
    r.Register<ChestPanelController>("ChestPanelController").Inherits(controller);
    r.Register<ChestKey>("ChestKey").Field("time", &ChestKey::time);
    r.Register<ChestKeyUI>("ChestKeyUI")
        .Field("backGround", &ChestKeyUI::backGround)
        .Field("allKeys", &ChestKeyUI::allKeys);

    r.Register<GiftBoxView>("GiftBoxView")
        .Field("_backgroundImage", &GiftBoxView::_backgroundImage)
        .Field("_shadowImage", &GiftBoxView::_shadowImage)
        .Field("_giftBoxImage", &GiftBoxView::_giftBoxImage)
        .Field("_progressText", &GiftBoxView::_progressText)
        .Field("_view", &GiftBoxView::_view)
        .Field("_showOnEnable", &GiftBoxView::_showOnEnable);
    r.Register<GiftBoxViewPopupPanel>("GiftBoxViewPopupPanel")
        .Inherits(popup)
        .Field("_giftBoxView", &GiftBoxViewPopupPanel::_giftBoxView);
    r.Register<CharacterShowroomPopupPanel>("CharacterShowroomPopupPanel")
        .Inherits(popup)
        .Field("_platform", &CharacterShowroomPopupPanel::_platform)
        .Field("_accessoryParent", &CharacterShowroomPopupPanel::_accessoryParent)
        .Field("_loseButton", &CharacterShowroomPopupPanel::_loseButton)
        .Field("_claimButton", &CharacterShowroomPopupPanel::_claimButton)
        .Field("_claimPrizeButton", &CharacterShowroomPopupPanel::_claimPrizeButton)
        .Field("_itemOnLaneTakedText", &CharacterShowroomPopupPanel::_itemOnLaneTakedText)
        .Field("_previewImage", &CharacterShowroomPopupPanel::_previewImage)
        .Field("_previewName", &CharacterShowroomPopupPanel::_previewName);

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
        .Field("_privacySettingsButton", &SettingsPopupPanel::_privacySettingsButton);
}

} // namespace StudioZorvik
