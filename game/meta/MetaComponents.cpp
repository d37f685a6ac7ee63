/*
 * Tells the component registry how to fill the meta screens' components from scene data. Each
 * registration ties a component name to a class and each field key to a member, and the key
 * repeats the member's name. RegisterMetaComponents is the entry point: it registers the daily
 * missions itself, then calls the two helpers for the season pass and boosters and for the themes,
 * events, offers and bonus levels. Small templates bind the members that the screens inherit from
 * their base classes. State that a component works out while running is left unbound.
 */
#include "game/meta/MetaComponents.h"

#include "game/meta/BattlePassMenuView.h"
#include "game/meta/BattlePassPanel.h"
#include "game/meta/BattlePassPanelController.h"
#include "game/meta/BattlePassPopups.h"
#include "game/meta/BonusLevels.h"
#include "game/meta/BoosterUpgradeScreens.h"
#include "game/meta/DailyMissionMenuView.h"
#include "game/meta/DailyMissionRemainingTimeArea.h"
#include "game/meta/DailyMissionReplacePopup.h"
#include "game/meta/DailyMissionsPanel.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/DailyMissionsTrackerManager.h"
#include "game/meta/DirectSales.h"
#include "game/meta/EventPanel.h"
#include "game/meta/IconFlyView.h"
#include "game/meta/MummyOffer.h"
#include "game/meta/NewDailyMissionItemRow.h"
#include "game/meta/NewDailyMissionPanel.h"
#include "game/meta/NewDailyMissionRewardView.h"
#include "game/meta/OfferPopups.h"
#include "game/meta/OfferStage.h"
#include "game/meta/ThemeGameObjectController.h"
#include "game/meta/ThemeManager.h"
#include "game/meta/ThemeMaterialController.h"
#include "game/meta/ThemeParticleObject.h"
#include "game/ui/UIObjectMovement.h"

#include "game/services/RemainingTimeText.h"
#include "game/ui/ZorvikButton.h"
#include "game/ui/ZorvikPanel.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/sdk/VideoPlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/shop/OfferCharacterUpdater.h"

namespace StudioZorvik {

namespace {

// Gives the inherited panel list a member pointer type that names T. Writing &T::_panels would not
// do it, because the type of that expression names the class that declares the member,
// ZorvikPanelController. The cast compiles only while T derives from that class.
template <class T> auto Panels() {
    return static_cast<std::vector<ZorvikPanel*> T::*>(&ZorvikPanelController::_panels);
}
// Does the same for a panel's inherited EventName. It leaves IsAutoEventActive unbound, while the
// Panel helper further down binds both.
template <class T> auto PanelEvent() {
    return static_cast<std::string T::*>(&ZorvikPanel::EventName);
}
// Does the same for the button that menu entries inherit from MenuView; BoosterCard uses it too,
// so a card has to stay a MenuView.
template <class T> auto Button() {
    return static_cast<ZorvikButton * T::*>(&MenuView::_button);
}

// Registers the season pass screens, the booster screens and the icon flight view. The member
// pointers are formed in a free function, so each member bound here has to be accessible from
// outside its class; making one private stops the build.
void RegisterSeasonPassAndBoosters(engine::ComponentRegistry& r) {
    using namespace BattlePass;
    using namespace BoosterSystem;
    // The inherited panel list comes first, then the references that only this controller has: the
    // skip tier popup, the info panel and the reward list.
    r.Register<BattlePassPanelController>("BattlePassPanelController")
        .Field("_panels", Panels<BattlePassPanelController>())
        .Field("_skipTierPopupPanel", &BattlePassPanelController::_skipTierPopupPanel)
        .Field("_infoPanel", &BattlePassPanelController::_infoPanel)
        .Field("_passRewardList", &BattlePassPanelController::_passRewardList);
    // The row template and the row height are both scene data, so a change to the template's
    // height in the scene needs the matching change to _rowHeight there, not in code.
    r.Register<BattlePassPanel>("BattlePassPanel")
        .Field("EventName", PanelEvent<BattlePassPanel>())
        .Field("_exitButton", &BattlePassPanel::_exitButton)
        .Field("_unlockPremiumButton", &BattlePassPanel::_unlockPremiumButton)
        .Field("_infoPopupButton", &BattlePassPanel::_infoPopupButton)
        .Field("_progressBarButton", &BattlePassPanel::_progressBarButton)
        .Field("_battlePassTimeText", &BattlePassPanel::_battlePassTimeText)
        .Field("_progressBarImage", &BattlePassPanel::_progressBarImage)
        .Field("_progressBarText", &BattlePassPanel::_progressBarText)
        .Field("_nextTierText", &BattlePassPanel::_nextTierText)
        .Field("_unlockPremiumButtonText", &BattlePassPanel::_unlockPremiumButtonText)
        .Field("_unlockPremiumButtonShineRect", &BattlePassPanel::_unlockPremiumButtonShineRect)
        .Field("_premiumTextShineRect", &BattlePassPanel::_premiumTextShineRect)
        .Field("_scroller", &BattlePassPanel::_scroller)
        .Field("_rowTemplate", &BattlePassPanel::_rowTemplate)
        .Field("_rowHeight", &BattlePassPanel::_rowHeight);
    // The free and the premium side have the same set of fields under two prefixes. A reference
    // added to one side usually needs its twin here as well, or that side stays without it.
    r.Register<BattlePassRowView>("BattlePassRowView")
        .Field("_tickSprite", &BattlePassRowView::_tickSprite)
        .Field("_lockSprite", &BattlePassRowView::_lockSprite)
        .Field("_tierIndexText", &BattlePassRowView::_tierIndexText)
        .Field("_skipTierButton", &BattlePassRowView::_skipTierButton)
        .Field("_topLine", &BattlePassRowView::_topLine)
        .Field("_bottomLine", &BattlePassRowView::_bottomLine)
        .Field("_tierFillImage", &BattlePassRowView::_tierFillImage)
        .Field("_tierTextBackgroundImage", &BattlePassRowView::_tierTextBackgroundImage)
        .Field("_giftImage", &BattlePassRowView::_giftImage)
        .Field("_shineImage", &BattlePassRowView::_shineImage)
        .Field("_freeRewardButton", &BattlePassRowView::_freeRewardButton)
        .Field("_freeRewardImage", &BattlePassRowView::_freeRewardImage)
        .Field("_freeRewardStatusImage", &BattlePassRowView::_freeRewardStatusImage)
        .Field("_freeRewardMessageBoxText", &BattlePassRowView::_freeRewardMessageBoxText)
        .Field("_freeRewardMessageButton", &BattlePassRowView::_freeRewardMessageButton)
        .Field("_freeRewardItemDescriptionText", &BattlePassRowView::_freeRewardItemDescriptionText)
        .Field("_premiumRewardButton", &BattlePassRowView::_premiumRewardButton)
        .Field("_premiumRewardImage", &BattlePassRowView::_premiumRewardImage)
        .Field("_premiumRewardStatusImage", &BattlePassRowView::_premiumRewardStatusImage)
        .Field("_premiumRewardMessageBoxText", &BattlePassRowView::_premiumRewardMessageBoxText)
        .Field("_premiumRewardMessageButton", &BattlePassRowView::_premiumRewardMessageButton)
        .Field("_premiumRewardItemDescriptionText", &BattlePassRowView::_premiumRewardItemDescriptionText);
    // Binds just the two answer buttons; this registration has no EventName, unlike that of
    // BattlePassPopupPanel below.
    r.Register<BattlePassSkipTierPopupPanel>("BattlePassSkipTierPopupPanel")
        .Field("_yesButton", &BattlePassSkipTierPopupPanel::_yesButton)
        .Field("_noButton", &BattlePassSkipTierPopupPanel::_noButton);
    r.Register<BattlePassInfoPanel>("BattlePassInfoPanel")
        .Field("_exitButton", &BattlePassInfoPanel::_exitButton)
        .Field("_topContainer", &BattlePassInfoPanel::_topContainer)
        .Field("_midContainer", &BattlePassInfoPanel::_midContainer)
        .Field("_bottomContainer", &BattlePassInfoPanel::_bottomContainer);
    // Writes out the two casts that the Popup template makes, since that template is declared
    // further down and cannot be used at this point. A base field added to Popup therefore has to
    // be added here by hand.
    r.Register<BattlePassPopupPanel>("BattlePassPopupPanel")
        .Field("EventName", static_cast<std::string BattlePassPopupPanel::*>(&ZorvikPopupPanel::EventName))
        .Field("IsAutoEventActive",
               static_cast<bool BattlePassPopupPanel::*>(&ZorvikPopupPanel::IsAutoEventActive))
        .Field("_exitButton", &BattlePassPopupPanel::_exitButton)
        .Field("_continueButton", &BattlePassPopupPanel::_continueButton)
        .Field("_timerText", &BattlePassPopupPanel::_timerText);
    // The button is inherited from MenuView and needs the cast; the other members belong to the
    // view and are bound directly.
    r.Register<BattlePassMenuView>("BattlePassMenuView")
        .Field("_button", Button<BattlePassMenuView>())
        .Field("_timerText", &BattlePassMenuView::_timerText)
        .Field("_progressImage", &BattlePassMenuView::_progressImage)
        .Field("_progressText", &BattlePassMenuView::_progressText)
        .Field("_claimYourPrizeText", &BattlePassMenuView::_claimYourPrizeText)
        .Field("_badgePrizeCountText", &BattlePassMenuView::_badgePrizeCountText)
        .Field("_nameText", &BattlePassMenuView::_nameText)
        .Field("_battlePassObjects", &BattlePassMenuView::_battlePassObjects)
        .Field("_currencyView", &BattlePassMenuView::_currencyView);
    // The two final heights are numbers in the scene data, next to the rectangles they are named
    // for, so the movement can be tuned without a rebuild.
    r.Register<BattlePassCurrencyView>("BattlePassCurrencyView")
        .Field("_iconRect", &BattlePassCurrencyView::_iconRect)
        .Field("_plusOneCircleRect", &BattlePassCurrencyView::_plusOneCircleRect)
        .Field("_iconFinalYPos", &BattlePassCurrencyView::_iconFinalYPos)
        .Field("_plusOneFinalYPos", &BattlePassCurrencyView::_plusOneFinalYPos);

    // Besides the panels, the controller gets its booster data through this binding, so the
    // boosters offered are described by data and not by this code.
    r.Register<BoosterUpgradePanelController>("BoosterUpgradePanelController")
        .Field("_panels", Panels<BoosterUpgradePanelController>())
        .Field("_boosterDatas", &BoosterUpgradePanelController::_boosterDatas);
    // _rowTemplate and _scroller are bound as in the season pass panel, but there is no row height
    // key here; a scene that gives one would name a field this component does not have.
    r.Register<BoosterUpgradePanel>("BoosterUpgradePanel")
        .Field("EventName", PanelEvent<BoosterUpgradePanel>())
        .Field("_exitButton", &BoosterUpgradePanel::_exitButton)
        .Field("_getFreeButton", &BoosterUpgradePanel::_getFreeButton)
        .Field("_getFreeButtonText", &BoosterUpgradePanel::_getFreeButtonText)
        .Field("_scroller", &BoosterUpgradePanel::_scroller)
        .Field("_rowTemplate", &BoosterUpgradePanel::_rowTemplate);
    // The completed look is supplied as two sprites, one for the item and one for its background,
    // alongside the image and text references of the normal look.
    r.Register<BoosterUpgradeItemView>("BoosterUpgradeItemView")
        .Field("_headerText", &BoosterUpgradeItemView::_headerText)
        .Field("_descriptionText", &BoosterUpgradeItemView::_descriptionText)
        .Field("_boosterIconImage", &BoosterUpgradeItemView::_boosterIconImage)
        .Field("_boosterLevelImages", &BoosterUpgradeItemView::_boosterLevelImages)
        .Field("_boosterLevelTexts", &BoosterUpgradeItemView::_boosterLevelTexts)
        .Field("_upgradeButton", &BoosterUpgradeItemView::_upgradeButton)
        .Field("_upgradePriceText", &BoosterUpgradeItemView::_upgradePriceText)
        .Field("_upgradeButtonDiamondImage", &BoosterUpgradeItemView::_upgradeButtonDiamondImage)
        .Field("_completedText", &BoosterUpgradeItemView::_completedText)
        .Field("_boosterComingContainer", &BoosterUpgradeItemView::_boosterComingContainer)
        .Field("_completedSprite", &BoosterUpgradeItemView::_completedSprite)
        .Field("_completedBoosterBackgroundSprite",
               &BoosterUpgradeItemView::_completedBoosterBackgroundSprite)
        .Field("_backgroundImage", &BoosterUpgradeItemView::_backgroundImage);
    r.Register<BoosterMenuView>("BoosterMenuView")
        .Field("_button", Button<BoosterMenuView>())
        .Field("_exclamationMarkImage", &BoosterMenuView::_exclamationMarkImage);
    // One class serves every booster card: the type, the icon and the preference key for the level
    // come from the data and tell the cards apart. Two cards given the same _boosterLevelPrefKey
    // would name the same stored level.
    r.Register<BoosterCard>("BoosterCard")
        .Field("_button", Button<BoosterCard>())
        .Field("_boosterType", &BoosterCard::_boosterType)
        .Field("_boosterIcon", &BoosterCard::_boosterIcon)
        .Field("_boosterLevelPrefKey", &BoosterCard::_boosterLevelPrefKey)
        .Field("_rwContent", &BoosterCard::_rwContent)
        .Field("_diamondContent", &BoosterCard::_diamondContent)
        .Field("_maxContent", &BoosterCard::_maxContent)
        .Field("_shineParticle", &BoosterCard::_shineParticle)
        .Field("_backgroundImage", &BoosterCard::_backgroundImage)
        .Field("_diamondBG", &BoosterCard::_diamondBG)
        .Field("_rwBG", &BoosterCard::_rwBG)
        .Field("_maxBG", &BoosterCard::_maxBG)
        .Field("_boosterLevel", &BoosterCard::_boosterLevel)
        .Field("_boosterIconImage", &BoosterCard::_boosterIconImage)
        .Field("_boosterLevelDiamond", &BoosterCard::_boosterLevelDiamond);

    // Only the sprite names are bound. The three target positions are public too, but they are
    // left out because the main menu reports them while the game runs.
    r.Register<IconFlyView>("IconFlyView")
        .Field("_feverModeSprite", &IconFlyView::_feverModeSprite)
        .Field("_startLongerSprite", &IconFlyView::_startLongerSprite)
        .Field("_saveYourHairSprite", &IconFlyView::_saveYourHairSprite);
}

// Binds the two fields inherited from ZorvikPopupPanel and returns the binding for further Field
// calls. The argument is the temporary that Register returns, which lives until the end of the
// full statement. Chain the other fields in that same statement; a reference kept beyond it would
// dangle.
template <class P> engine::ComponentBinding<P>& Popup(engine::ComponentBinding<P>&& b) {
    return b.Field("EventName", static_cast<std::string P::*>(&ZorvikPopupPanel::EventName))
        .Field("IsAutoEventActive", static_cast<bool P::*>(&ZorvikPopupPanel::IsAutoEventActive));
}
// The counterpart of Popup for classes derived from ZorvikPanel. The two bases each declare their
// own EventName and IsAutoEventActive, so one template cannot serve both. The returned reference
// has the same short life.
template <class P> engine::ComponentBinding<P>& Panel(engine::ComponentBinding<P>&& b) {
    return b.Field("EventName", static_cast<std::string P::*>(&ZorvikPanel::EventName))
        .Field("IsAutoEventActive", static_cast<bool P::*>(&ZorvikPanel::IsAutoEventActive));
}
// Binds the same member as Panels but wraps the whole registration, so a controller with no fields
// of its own needs no chain after it.
template <class C> engine::ComponentBinding<C>& Controller(engine::ComponentBinding<C>&& b) {
    return b.Field("_panels", static_cast<std::vector<ZorvikPanel*> C::*>(&ZorvikPanelController::_panels));
}
// Does for MenuView's button what Controller does for the panel list.
template <class V> engine::ComponentBinding<V>& Entry(engine::ComponentBinding<V>&& b) {
    return b.Field("_button", static_cast<ZorvikButton * V::*>(&MenuView::_button));
}

// Registers the theme components, the offer stage and popups, the event screen, the bonus levels
// and the direct sales screens. The wrapper templates above keep the inherited fields the same in
// each family.
void RegisterOfferComponents(engine::ComponentRegistry& r) {
    // The component's name serves as the sign that this function has already run, so a second call
    // does not add the enum again. The block has to stay above the registration of
    // ThemeGameObjectController: below it, the name would already be found on the first call and
    // the enum would never be added.
    if (r.Find("ThemeGameObjectController") == nullptr) {
        std::vector<std::pair<std::string, ThemeType>> themes;
        // The pairs come from the enum's own name table, so scene data spells a theme as the
        // enumerator is spelled, for example normal_theme. A theme added to that table is picked
        // up without a change here, while renaming one breaks the data that uses the old name.
        for (ThemeType value : ::EnumNames::Values<ThemeType>())
            themes.emplace_back(::EnumNames::ToString(value), value);
        // The list is handed over by move, as nothing below uses it.
        r.Enum<ThemeType>(std::move(themes));
    }
    // The objects and their themes arrive as two separate fields, so scene data has to fill in
    // both.
    r.Register<ThemeGameObjectController>("ThemeGameObjectController")
        .Field("_objects", &ThemeGameObjectController::_objects)
        .Field("_objectThemes", &ThemeGameObjectController::_objectThemes);
    // Both fields use Read with their own function, since neither value can be copied straight
    // into the member: the material is given as text and must be looked up, and the theme data has
    // its own parser. A reader returns false and fills in the error text when it rejects its
    // value.
    r.Register<ThemeMaterialController>("ThemeMaterialController")
        .Read("_sharedMaterial",
              [](ThemeMaterialController& c, const engine::Json& j, std::string& error) {
                  // The type is checked first because get<std::string> throws on a value that is
                  // not a string, and a wrong value should end as an error text instead.
                  if (!j.is_string()) {
                      error = "expected the material's colour text";
                      return false;
                  }
                  // The resolver is tested when the field is read, not when the component is
                  // registered. It can therefore be set after registration, but must be in place
                  // before data with this component is read.
                  if (!ThemeManager::ResolveMaterial) {
                      error = "no material resolver is set";
                      return false;
                  }
                  c._sharedMaterial = ThemeManager::ResolveMaterial(j.get<std::string>());
                  // dump keeps the JSON quotes, so for the value red the message ends in "red"
                  // with its quotes, which makes an empty or padded name visible.
                  if (!c._sharedMaterial) error = "no material " + j.dump();
                  // The member is assigned before this test, so after a failed lookup it holds
                  // null and the reader returns false.
                  return c._sharedMaterial != nullptr;
              })
        .Read("_themeDatas", [](ThemeMaterialController& c, const engine::Json& j, std::string& error) {
            return ReadThemeDatas(j, c._themeDatas, error);
        });
    // Uses the same ReadThemeDatas as the material controller, so a change to that function
    // affects how both components read their data.
    r.Register<ThemeParticleObject>("ThemeParticleObject")
        .Read("_themeDatas", [](ThemeParticleObject& p, const engine::Json& j, std::string& error) {
            return ReadThemeDatas(j, p._themeDatas, error);
        });
    // The template is bound with Asset and the position with Field. The stage templates of the
    // daily mission screens are bound with Asset as well.
    r.Register<OfferStage>("OfferStage")
        .Asset("_stageTemplate", &OfferStage::_stageTemplate)
        .Field("_stagePosition", &OfferStage::_stagePosition);

    // Names the event list file. The member starts as Data/EventPanels, without the .json ending,
    // and a name given in the scene should follow that form.
    Controller(r.Register<EventPanelController>("EventPanelController"))
        .Field("_eventPanelList", &EventPanelController::_eventPanelList);
    // Has one key for each member listed as a scene reference in the header, in the same order,
    // which makes a missing one easy to spot. The sprites, colours and texts of an event are not
    // scene fields; they come from the event list. The home positions and prices are private
    // members set at run time.
    Panel(r.Register<EventPanel>("EventPanel"))
        .Field("_background", &EventPanel::_background)
        .Field("_descriptionText", &EventPanel::_descriptionText)
        .Field("_exitButton", &EventPanel::_exitButton)
        .Field("_headerContainer", &EventPanel::_headerContainer)
        .Field("_eventNameText", &EventPanel::_eventNameText)
        .Field("_timerText", &EventPanel::_timerText)
        .Field("_unlockedText", &EventPanel::_unlockedText)
        .Field("_enableContainer", &EventPanel::_enableContainer)
        .Field("_enableText", &EventPanel::_enableText)
        .Field("_enableButton", &EventPanel::_enableButton)
        .Field("_enableButtonImage", &EventPanel::_enableButtonImage)
        .Field("_toggleImage", &EventPanel::_toggleImage)
        .Field("_themeInfoContainer", &EventPanel::_themeInfoContainer)
        .Field("_themeScrollRect", &EventPanel::_themeScrollRect)
        .Field("_rewardsImageContainer", &EventPanel::_rewardsImageContainer)
        .Field("_videoPlayer", &EventPanel::_videoPlayer)
        .Field("_videoPanelFrame", &EventPanel::_videoPanelFrame)
        .Field("_rewardsImage", &EventPanel::_rewardsImage)
        .Field("_rewardsText", &EventPanel::_rewardsText)
        .Field("_claimButton", &EventPanel::_claimButton)
        .Field("_claimButtonText", &EventPanel::_claimButtonText)
        .Field("_diamondPriceText", &EventPanel::_diamondPriceText)
        .Field("_watchRewardedButton", &EventPanel::_watchRewardedButton)
        .Field("_watchButtonText", &EventPanel::_watchButtonText)
        .Field("_rewardedCountText", &EventPanel::_rewardedCountText)
        .Field("_watchRewardedWatchImage", &EventPanel::_watchRewardedWatchImage);
    // The button comes from Entry, and the countdown text is the only field the view adds.
    Entry(r.Register<HalloweenMenuView>("HalloweenMenuView"))
        .Field("_timerText", &HalloweenMenuView::_timerText);

    Entry(r.Register<MummyOfferMenuView>("MummyOfferMenuView"))
        .Field("_timerText", &MummyOfferMenuView::_timerText);
    // The popup refers to an OfferStage through _offerStage instead of holding a stage template of
    // its own; JustForYouPopUpPanel below does the same.
    Popup(r.Register<MummyPopupPanel>("MummyPopupPanel"))
        .Field("_backButton", &MummyPopupPanel::_backButton)
        .Field("_watchButton", &MummyPopupPanel::_watchButton)
        .Field("_watchButtonRWText", &MummyPopupPanel::_watchButtonRWText)
        .Field("_remainingTime", &MummyPopupPanel::_remainingTime)
        .Field("_offerStage", &MummyPopupPanel::_offerStage);
    // The keys are matched as text against the scene data, so shineIamge and the others have to
    // stay exactly as the data spells them. Renaming a member in the class does not require a new
    // key, but changing a key requires changing each scene that uses it.
    Popup(r.Register<JustForYouPopUpPanel>("JustForYouPopUpPanel"))
        .Field("platform", &JustForYouPopUpPanel::platform)
        .Field("accessoryParent", &JustForYouPopUpPanel::accessoryParent)
        .Field("buttonLoading", &JustForYouPopUpPanel::buttonLoading)
        .Field("buttonText", &JustForYouPopUpPanel::buttonText)
        .Field("giftImage", &JustForYouPopUpPanel::giftImage)
        .Field("_claimButton", &JustForYouPopUpPanel::_claimButton)
        .Field("loseButton", &JustForYouPopUpPanel::loseButton)
        .Field("continueButton", &JustForYouPopUpPanel::continueButton)
        .Field("shineIamge", &JustForYouPopUpPanel::shineIamge)
        .Field("loadingIcon", &JustForYouPopUpPanel::loadingIcon)
        .Field("offerText", &JustForYouPopUpPanel::offerText)
        .Field("offerCharacterUpdater", &JustForYouPopUpPanel::offerCharacterUpdater)
        .Field("_offerStage", &JustForYouPopUpPanel::_offerStage);
    // Shares several keys with JustForYouPopUpPanel, such as platform and accessoryParent, yet
    // each class binds its own members. Nothing is inherited between the two registrations, so a
    // shared field has to be added to both.
    Popup(r.Register<SpecialOfferPopUpPanel>("SpecialOfferPopUpPanel"))
        .Field("platform", &SpecialOfferPopUpPanel::platform)
        .Field("accessoryParent", &SpecialOfferPopUpPanel::accessoryParent)
        .Field("_notOfferClaimButton", &SpecialOfferPopUpPanel::_notOfferClaimButton)
        .Field("loseButton", &SpecialOfferPopUpPanel::loseButton)
        .Field("offerText", &SpecialOfferPopUpPanel::offerText)
        .Field("offerCharacterUpdater", &SpecialOfferPopUpPanel::offerCharacterUpdater);
    // Only the buttons and the label are references.
    Popup(r.Register<NeedMoreDiamondPopupPanel>("NeedMoreDiamondPopupPanel"))
        .Field("_exitButton", &NeedMoreDiamondPopupPanel::_exitButton)
        .Field("_getFreeButton", &NeedMoreDiamondPopupPanel::_getFreeButton)
        .Field("_getFreeButtonText", &NeedMoreDiamondPopupPanel::_getFreeButtonText);

    // The row data is a plain struct and not a component, so its fields are bound through
    // StructFields, which takes no registry. The keys have no leading underscore because the
    // struct's members have none.
    engine::StructFields<BonusLevelRowData>::Bind()
        .Field("Level", &BonusLevelRowData::Level)
        .Field("LevelImage", &BonusLevelRowData::LevelImage)
        .Field("LevelSlogan", &BonusLevelRowData::LevelSlogan);
    // The locked and unlocked colours are data, so the look of a row can be changed in the scene.
    // The border has a colour for both states, while the level image has a key for the locked one
    // only.
    r.Register<BonusLevelRow>("BonusLevelRow")
        .Field("_levelImage", &BonusLevelRow::_levelImage)
        .Field("_levelSlogan", &BonusLevelRow::_levelSlogan)
        .Field("_triesPanel", &BonusLevelRow::_triesPanel)
        .Field("_levelCompleteCount", &BonusLevelRow::_levelCompleteCount)
        .Field("_playButton", &BonusLevelRow::_playButton)
        .Field("_borderImage", &BonusLevelRow::_borderImage)
        .Field("_topFillImage", &BonusLevelRow::_topFillImage)
        .Field("_bottomFillImage", &BonusLevelRow::_bottomFillImage)
        .Field("_lockImage", &BonusLevelRow::_lockImage)
        .Field("_checkImage", &BonusLevelRow::_checkImage)
        .Field("_levelImageLockedColor", &BonusLevelRow::_levelImageLockedColor)
        .Field("_borderLockedColor", &BonusLevelRow::_borderLockedColor)
        .Field("_borderUnlockedColor", &BonusLevelRow::_borderUnlockedColor);
    // The row prefab, the list of levels and the scroll parts are all supplied by the scene.
    // Adding a bonus level is thus a change to the data under _bonusLevels, not to this
    // registration.
    Popup(r.Register<BonusLevelPopupPanel>("BonusLevelPopupPanel"))
        .Field("_bonusLevelRowPrefab", &BonusLevelPopupPanel::_bonusLevelRowPrefab)
        .Field("_bonusLevels", &BonusLevelPopupPanel::_bonusLevels)
        .Field("_scrollRect", &BonusLevelPopupPanel::_scrollRect)
        .Field("_viewport", &BonusLevelPopupPanel::_viewport)
        .Field("_content", &BonusLevelPopupPanel::_content)
        .Field("_exitButton", &BonusLevelPopupPanel::_exitButton);
    // Has a second button next to the inherited one, for the locked feature info. The inherited
    // _button is bound by Entry, so it must not be listed again here.
    Entry(r.Register<BonusLevelMenuView>("BonusLevelMenuView"))
        .Field("_openLockedFeatureInfoPanelButton", &BonusLevelMenuView::_openLockedFeatureInfoPanelButton)
        .Field("_colorEffect", &BonusLevelMenuView::_colorEffect)
        .Field("_background", &BonusLevelMenuView::_background)
        .Field("_lockedColor", &BonusLevelMenuView::_lockedColor)
        .Field("_defaultColor", &BonusLevelMenuView::_defaultColor);

    // Needs no chain: the panel list bound by Controller is all that this component takes from the
    // scene.
    Controller(r.Register<DirectSalesPanelController>("DirectSalesPanelController"));
    Panel(r.Register<DirectSalesPanel>("DirectSalesPanel"))
        .Field("_directSalesInfoContainer", &DirectSalesPanel::_directSalesInfoContainer)
        .Field("_bonusLevelButton", &DirectSalesPanel::_bonusLevelButton)
        .Field("_directSalesLogoImage", &DirectSalesPanel::_directSalesLogoImage);
    // Holds a reference to the direct sales controller, so a scene that sets this field needs both
    // controllers in it.
    Controller(r.Register<BonusLevelPanelController>("BonusLevelPanelController"))
        .Field("_directSalesPanelController", &BonusLevelPanelController::_directSalesPanelController);
    // The loading object, image and text are separate references, as are the enter button and its
    // label, so the scene has to connect each one.
    Panel(r.Register<BonusLevelPanel>("BonusLevelPanel"))
        .Field("_headerText", &BonusLevelPanel::_headerText)
        .Field("_backgroundImage", &BonusLevelPanel::_backgroundImage)
        .Field("_loadingObject", &BonusLevelPanel::_loadingObject)
        .Field("_loadingImage", &BonusLevelPanel::_loadingImage)
        .Field("_loadingText", &BonusLevelPanel::_loadingText)
        .Field("_exitButton", &BonusLevelPanel::_exitButton)
        .Field("_enterButton", &BonusLevelPanel::_enterButton)
        .Field("_enterButtonText", &BonusLevelPanel::_enterButtonText);
}

} // namespace

// The entry point for all meta components. It has to run before a scene that names any of them is
// read, since the registry finds a class by the name given here. The names carry no namespace, so
// two classes of the same name in different namespaces would collide.
void RegisterMetaComponents(engine::ComponentRegistry& r) {
    using namespace DailyMissions;
    // The countdown text is also used outside the daily missions, so it is registered only if the
    // registry does not know the name yet. An earlier registration is kept as it is.
    if (r.Find("RemainingTimeText") == nullptr)
        r.Register<TimeSystem::RemainingTimeText>("RemainingTimeText")
            .Field("_text", &TimeSystem::RemainingTimeText::_text);
    // Makes the same cast as the Panels template, written out in place.
    r.Register<DailyMissionsPanelController>("DailyMissionsPanelController")
        .Field("_panels", static_cast<std::vector<ZorvikPanel*> DailyMissionsPanelController::*>(
                              &ZorvikPanelController::_panels));
    // Has no fields to fill; it is registered so that scene data can name the component.
    r.Register<DailyMissionsTrackerManager>("DailyMissionsTrackerManager");
    // The daily missions' two layouts stay unbuilt while the missions are off (the remote switch's
    // default) or the layout is not the one in use: each builds its children when it first needs them.
    r.Register<NewDailyMissionPanel>("NewDailyMissionPanel")
        .ChildrenBuiltWhenNeeded()
        .Field("EventName", static_cast<std::string NewDailyMissionPanel::*>(&ZorvikPanel::EventName))
        .Field("_missionTable", &NewDailyMissionPanel::_missionTable)
        .Field("_remainingTimeText", &NewDailyMissionPanel::_remainingTimeText)
        .Field("_dailyMissionItemViews", &NewDailyMissionPanel::_dailyMissionItemViews)
        .Field("_exitButton", &NewDailyMissionPanel::_exitButton)
        .Field("_claimButton", &NewDailyMissionPanel::_claimButton)
        .Field("_claimButtonText", &NewDailyMissionPanel::_claimButtonText)
        .Field("_dailyMissionReplacePopup", &NewDailyMissionPanel::_dailyMissionReplacePopup)
        .Field("_coinAnimationStartPoint", &NewDailyMissionPanel::_coinAnimationStartPoint)
        .Field("_coinAnimationTarget", &NewDailyMissionPanel::_coinAnimationTarget)
        .Field("_coinAnimationPrefab", &NewDailyMissionPanel::_coinAnimationPrefab)
        .Field("_rewardScroller", &NewDailyMissionPanel::_rewardScroller)
        .Field("_rewardCellTemplate", &NewDailyMissionPanel::_rewardCellTemplate)
        .Field("_rewardScrollTime", &NewDailyMissionPanel::_rewardScrollTime)
        .Field("_rewardRightButton", &NewDailyMissionPanel::_rewardRightButton)
        .Field("_rewardLeftButton", &NewDailyMissionPanel::_rewardLeftButton)
        .Field("_indexTable", &NewDailyMissionPanel::_indexTable)
        .Field("_indexTemplate", &NewDailyMissionPanel::_indexTemplate)
        .Field("_dayText", &NewDailyMissionPanel::_dayText)
        .Field("_completePanel", &NewDailyMissionPanel::_completePanel)
        .Field("_rewardedPanel", &NewDailyMissionPanel::_rewardedPanel)
        .Field("_claimedPanel", &NewDailyMissionPanel::_claimedPanel)
        .Field("_watchRewardedButton", &NewDailyMissionPanel::_watchRewardedButton)
        .Field("_watchRewardedButtonText", &NewDailyMissionPanel::_watchRewardedButtonText)
        .Field("_watchRewardedDescriptionText", &NewDailyMissionPanel::_watchRewardedDescriptionText)
        .Field("_dailyMissionItemViewsParent", &NewDailyMissionPanel::_dailyMissionItemViewsParent)
        .Field("_passedDailyMissionItemViewsParent",
               &NewDailyMissionPanel::_passedDailyMissionItemViewsParent)
        .Field("_passedDailyMissionItemViews", &NewDailyMissionPanel::_passedDailyMissionItemViews);
    // The preview's width, height and field of view are data, so they can be adjusted per reward
    // view without touching the code. The stage template is an asset, as in OfferStage.
    r.Register<NewDailyMissionRewardView>("NewDailyMissionRewardView")
        .Field("_diamondRewardObject", &NewDailyMissionRewardView::_diamondRewardObject)
        .Field("_diamondRewardText", &NewDailyMissionRewardView::_diamondRewardText)
        .Field("_giftRewardObject", &NewDailyMissionRewardView::_giftRewardObject)
        .Field("_itemRewardObject", &NewDailyMissionRewardView::_itemRewardObject)
        .Field("_itemRewardText", &NewDailyMissionRewardView::_itemRewardText)
        .Field("_dayLabel", &NewDailyMissionRewardView::_dayLabel)
        .Field("_preview", &NewDailyMissionRewardView::_preview)
        .Asset("_stageTemplate", &NewDailyMissionRewardView::_stageTemplate)
        .Field("_previewWidth", &NewDailyMissionRewardView::_previewWidth)
        .Field("_previewHeight", &NewDailyMissionRewardView::_previewHeight)
        .Field("_previewFieldOfView", &NewDailyMissionRewardView::_previewFieldOfView);
    // Unlike the other registrations, this one keeps its binding in a variable, because
    // DailyMissionItemView below takes its fields from it.
    auto row = r.Register<NewDailyMissionItemRow>("NewDailyMissionItemRow");
    // All the fields are added before the binding is passed to Inherits, so the older row gets the
    // full set. A new row field belongs in this chain, where both rows receive it.
    row.Field("DescriptionText", &NewDailyMissionItemRow::DescriptionText)
        .Field("ProgressFillImage", &NewDailyMissionItemRow::ProgressFillImage)
        .Field("_progressBackFillImage", &NewDailyMissionItemRow::_progressBackFillImage)
        .Field("ProgressText", &NewDailyMissionItemRow::ProgressText)
        .Field("MainBGImage", &NewDailyMissionItemRow::MainBGImage)
        .Field("_ripImage", &NewDailyMissionItemRow::_ripImage)
        .Field("_defaultBGColor", &NewDailyMissionItemRow::_defaultBGColor)
        .Field("_passedBGColor", &NewDailyMissionItemRow::_passedBGColor)
        .Field("RewardedWatchButton", &NewDailyMissionItemRow::RewardedWatchButton)
        .Field("GoButton", &NewDailyMissionItemRow::GoButton)
        .Field("ReplaceButton", &NewDailyMissionItemRow::ReplaceButton)
        .Field("DoneButton", &NewDailyMissionItemRow::DoneButton)
        .Field("RewardedWatchButtonContent", &NewDailyMissionItemRow::RewardedWatchButtonContent)
        .Field("GoButtonContent", &NewDailyMissionItemRow::GoButtonContent)
        .Field("DoneButtonContent", &NewDailyMissionItemRow::DoneButtonContent)
        .Field("TickContent", &NewDailyMissionItemRow::TickContent)
        .Field("ReplaceContent", &NewDailyMissionItemRow::ReplaceContent);
    // The older screen: its rows are the live rows without the past-day look.
    r.Register<DailyMissionItemView>("DailyMissionItemView").Inherits(row);
    // The claim button's two states, in progress and claim, each have a sprite and a colour in the
    // data. The keys mix names with and without a leading underscore because they follow the
    // members; the data has to use the exact form.
    r.Register<DailyMissionsPanel>("DailyMissionsPanel")
        .ChildrenBuiltWhenNeeded()
        .Field("EventName", static_cast<std::string DailyMissionsPanel::*>(&ZorvikPanel::EventName))
        .Field("_missionTable", &DailyMissionsPanel::_missionTable)
        .Field("ItemViews", &DailyMissionsPanel::ItemViews)
        .Field("CharacterRewardContent", &DailyMissionsPanel::CharacterRewardContent)
        .Field("CharacterRewardText", &DailyMissionsPanel::CharacterRewardText)
        .Field("_rewardPreview", &DailyMissionsPanel::_rewardPreview)
        .Asset("_stageTemplate", &DailyMissionsPanel::_stageTemplate)
        .Field("DiamondRewardContent", &DailyMissionsPanel::DiamondRewardContent)
        .Field("GiftRewardContent", &DailyMissionsPanel::GiftRewardContent)
        .Field("DiamondRewardText", &DailyMissionsPanel::DiamondRewardText)
        .Field("_exitButton", &DailyMissionsPanel::_exitButton)
        .Field("ClaimButton", &DailyMissionsPanel::ClaimButton)
        .Field("ClaimButtonText", &DailyMissionsPanel::ClaimButtonText)
        .Field("ClaimButtonImage", &DailyMissionsPanel::ClaimButtonImage)
        .Field("ClaimButtonInProgressSprite", &DailyMissionsPanel::ClaimButtonInProgressSprite)
        .Field("ClaimButtonClaimSprite", &DailyMissionsPanel::ClaimButtonClaimSprite)
        .Field("ClaimButtonInProgressColor", &DailyMissionsPanel::ClaimButtonInProgressColor)
        .Field("ClaimButtonClaimColor", &DailyMissionsPanel::ClaimButtonClaimColor)
        .Field("RemainingTimeText", &DailyMissionsPanel::RemainingTimeText)
        .Field("CoinAnimationPrefab", &DailyMissionsPanel::CoinAnimationPrefab)
        .Field("_coinAnimationTarget", &DailyMissionsPanel::_coinAnimationTarget)
        .Field("DailyMissionReplacePopup", &DailyMissionsPanel::DailyMissionReplacePopup);
    // Paying with diamonds and watching an ad each have a button and a content reference, so
    // either choice can be addressed separately from the other.
    r.Register<DailyMissionReplacePopup>("DailyMissionReplacePopup")
        .Field("ReplaceWithDiamondText", &DailyMissionReplacePopup::ReplaceWithDiamondText)
        .Field("ReplaceRemainingText", &DailyMissionReplacePopup::ReplaceRemainingText)
        .Field("ReplaceWithDiamondButton", &DailyMissionReplacePopup::ReplaceWithDiamondButton)
        .Field("ReplaceWithRewardedButton", &DailyMissionReplacePopup::ReplaceWithRewardedButton)
        .Field("NoButton", &DailyMissionReplacePopup::NoButton)
        .Field("ReplaceWithDiamondContent", &DailyMissionReplacePopup::ReplaceWithDiamondContent)
        .Field("ReplaceWithRewardedContent", &DailyMissionReplacePopup::ReplaceWithRewardedContent);
    r.Register<DailyMissionRemainingTimeArea>("DailyMissionRemainingTimeArea")
        .Field("TimeDisplayText", &DailyMissionRemainingTimeArea::TimeDisplayText);
    // Writes out the cast that the Button template makes for the inherited button.
    r.Register<DailyMissionMenuView>("DailyMissionMenuView")
        .Field("_button", static_cast<ZorvikButton * DailyMissionMenuView::*>(&MenuView::_button))
        .Field("_exclamationMarkImage", &DailyMissionMenuView::_exclamationMarkImage)
        .Field("_dailyMissionMenuViewTimeText", &DailyMissionMenuView::_dailyMissionMenuViewTimeText);
    // Both helpers get the same registry, and this function is the only place that calls them, so
    // a helper added to this file takes effect only once it is called here too.
    RegisterSeasonPassAndBoosters(r);
    RegisterOfferComponents(r);
}

} // namespace StudioZorvik
