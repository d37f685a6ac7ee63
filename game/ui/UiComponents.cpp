/*
 * Ties the type and key names of the scene data to C++ classes and their members, so that loaded
 * components take their values from the data. RegisterUiComponents drives it: engine controls
 * first, then the manager, the panels and their controllers, then the small widgets, and last the
 * run screens, which get the same registry and the base bindings. Field names a data member,
 * Setter a method that takes the value. The key strings are the contract with the data: renaming a
 * C++ member leaves its string as it is, and changing a string cuts off the data that uses it.
 */
#include "game/ui/UiComponents.h"

#include "game/core/CanvasManager.h"
#include "game/framework/FixedScrollRect.h"
#include "game/ui/CoinAnimation.h"
#include "game/ui/DiamondIconChange.h"
#include "game/ui/DynamicRewardMultiplier.h"
#include "game/ui/DynamicRewardedView.h"
#include "game/ui/FeverBar.h"
#include "game/ui/FeverButton.h"
#include "game/ui/FirstClickController.h"
#include "game/ui/GameEndPanelController.h"
#include "game/ui/GameFailPanel.h"
#include "game/ui/GameWinPanel.h"
#include "game/ui/LeaderboardViews.h"
#include "game/ui/LevelBarController.h"
#include "game/ui/MainPanel.h"
#include "game/ui/MainPanelController.h"
#include "game/ui/MenuView.h"
#include "game/ui/MessageController.h"
#include "game/ui/MoneyParticleFlyView.h"
#include "game/ui/MoneyView.h"
#include "game/ui/PopupPanelController.h"
#include "game/ui/SaveYourHairView.h"
#include "game/ui/ScaleAnimation.h"
#include "game/ui/SetScreenPosition.h"
#include "game/ui/SkipLevelButtonController.h"
#include "game/ui/TapToStartHints.h"
#include "game/ui/UIDiamond.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIObjectMovement.h"
#include "game/ui/VisualFeedback.h"
#include "game/ui/ZorvikButton.h"
#include "game/ui/ZorvikPanel.h"
#include "game/ui/ZorvikPanelController.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

// Each engine type is registered only if Find does not know its name yet, so a registration made
// earlier under that name stays in force with its own setters, and those listed here are not added
// to it. The enum names are set outside these checks, so they are in place either way.
void RegisterEngineControls(engine::ComponentRegistry& r) {
    // The list controls every scrolling screen is made of.
    if (r.Find("ScrollRect") == nullptr)
        r.Register<engine::ScrollRect>("ScrollRect")
            .Setter("horizontal", &engine::ScrollRect::SetHorizontal)
            .Setter("vertical", &engine::ScrollRect::SetVertical);
    // A game type, registered without a Find check. The casts give both method pointers the class
    // FixedScrollRect: for a method inherited from a base, & yields a pointer to a member of the
    // base, even when it is written with the derived name.
    r.Register<FixedScrollRect>("FixedScrollRect")
        .Setter("horizontal", static_cast<void (FixedScrollRect::*)(bool)>(&FixedScrollRect::SetHorizontal))
        .Setter("vertical", static_cast<void (FixedScrollRect::*)(bool)>(&FixedScrollRect::SetVertical));
    if (r.Find("RectMask2D") == nullptr) r.Register<engine::RectMask2D>("RectMask2D");
    if (r.Find("ListView") == nullptr)
        r.Register<engine::ListView>("ListView").Setter("spacing", &engine::ListView::SetSpacing);
    // SetSpacing belongs to the shared base of both layout groups, so its pointer has the base's
    // class. Casting it to the derived class is legal, as a HorizontalLayoutGroup is also a
    // HorizontalOrVerticalLayoutGroup, and makes the setter match the registered type.
    if (r.Find("HorizontalLayoutGroup") == nullptr)
        r.Register<engine::HorizontalLayoutGroup>("HorizontalLayoutGroup")
            .Setter("spacing", static_cast<void (engine::HorizontalLayoutGroup::*)(float)>(
                                   &engine::HorizontalOrVerticalLayoutGroup::SetSpacing));
    using engine::CanvasScaler;
    // Each pair ties a text to an enum value: "ScaleWithScreenSize" gives
    // ScaleMode::ScaleWithScreenSize. The pairs are written by hand, so a new enumerator has no
    // name until it is added here.
    engine::EnumNames<CanvasScaler::ScaleMode>::Set(
        {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
         {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
    engine::EnumNames<CanvasScaler::ScreenMatchMode>::Set(
        {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
         {"Expand", CanvasScaler::ScreenMatchMode::Expand},
         {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
    // The data key need not match the method's name: screenMatchMode goes to SetMatchMode. The two
    // mode setters take enums, whose names are the tables set just above.
    if (r.Find("CanvasScaler") == nullptr)
        r.Register<CanvasScaler>("CanvasScaler")
            .Setter("uiScaleMode", &CanvasScaler::SetUiScaleMode)
            .Setter("referenceResolution", &CanvasScaler::SetReferenceResolution)
            .Setter("matchWidthOrHeight", &CanvasScaler::SetMatchWidthOrHeight)
            .Setter("screenMatchMode", &CanvasScaler::SetMatchMode);
    using engine::TextAnchor;
    // The first word is the vertical place and the second the horizontal one, so "LowerRight" is
    // the bottom right corner and "MiddleCenter" the centre. The alignment key of Text takes these
    // names.
    engine::EnumNames<TextAnchor>::Set({{"UpperLeft", TextAnchor::UpperLeft},
                                        {"UpperCenter", TextAnchor::UpperCenter},
                                        {"UpperRight", TextAnchor::UpperRight},
                                        {"MiddleLeft", TextAnchor::MiddleLeft},
                                        {"MiddleCenter", TextAnchor::MiddleCenter},
                                        {"MiddleRight", TextAnchor::MiddleRight},
                                        {"LowerLeft", TextAnchor::LowerLeft},
                                        {"LowerCenter", TextAnchor::LowerCenter},
                                        {"LowerRight", TextAnchor::LowerRight}});
    engine::EnumNames<engine::FontStyle>::Set({{"Normal", engine::FontStyle::Normal},
                                               {"Bold", engine::FontStyle::Bold},
                                               {"Italic", engine::FontStyle::Italic},
                                               {"BoldAndItalic", engine::FontStyle::BoldAndItalic}});
    // raycastTarget comes from Graphic, the base of Text, so its pointer is cast to Text before it
    // is bound. The cast on SetColor likewise fixes the exact signature, one Color argument.
    if (r.Find("Text") == nullptr)
        r.Register<engine::Text>("Text")
            .Setter("text", &engine::Text::SetText)
            .Setter("alignment", &engine::Text::SetAlignment)
            .Setter("fontSize", &engine::Text::SetFontSize)
            .Setter("color", static_cast<void (engine::Text::*)(engine::Color)>(&engine::Text::SetColor))
            .Setter("alignment", &engine::Text::SetAlignment)
            .Setter("fontStyle", &engine::Text::SetFontStyle)
            .Setter("raycastTarget",
                    static_cast<void (engine::Text::*)(bool)>(&engine::Graphic::SetRaycastTarget));
    if (r.Find("Button") == nullptr) r.Register<engine::Button>("Button");
    // Binds two height switches besides the spacing. The horizontal group above binds the spacing
    // alone, so a childControlHeight key has no setter there from this function.
    if (r.Find("VerticalLayoutGroup") == nullptr)
        r.Register<engine::VerticalLayoutGroup>("VerticalLayoutGroup")
            .Setter("spacing", static_cast<void (engine::VerticalLayoutGroup::*)(float)>(
                                   &engine::HorizontalOrVerticalLayoutGroup::SetSpacing))
            .Setter("childControlHeight",
                    static_cast<void (engine::VerticalLayoutGroup::*)(bool)>(
                        &engine::HorizontalOrVerticalLayoutGroup::SetChildControlHeight))
            .Setter("childForceExpandHeight",
                    static_cast<void (engine::VerticalLayoutGroup::*)(bool)>(
                        &engine::HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight));
    // Outline derives from Shadow and takes both setters from it, so the pointers are cast from
    // Shadow to Outline. Shadow, registered next, names the same methods and needs no cast.
    if (r.Find("Outline") == nullptr)
        r.Register<engine::Outline>("Outline")
            .Setter("effectColor",
                    static_cast<void (engine::Outline::*)(engine::Color)>(&engine::Shadow::SetEffectColor))
            .Setter("effectDistance", static_cast<void (engine::Outline::*)(engine::Vector2)>(
                                          &engine::Shadow::SetEffectDistance));
    if (r.Find("Shadow") == nullptr)
        r.Register<engine::Shadow>("Shadow")
            .Setter("effectColor", &engine::Shadow::SetEffectColor)
            .Setter("effectDistance", &engine::Shadow::SetEffectDistance);
}

// Registers the small widgets, again without Find checks. The members bound here must be
// accessible, because their addresses are taken outside the class; private run-time state, such as
// the tween sequence of UIObjectMovement, stays out of the data.
void RegisterWidgets(engine::ComponentRegistry& r) {
    r.Register<ScaleAnimation>("ScaleAnimation");
    // The text may be left out of the data: VisualFeedback::Awake then looks for a Text on its own
    // object.
    r.Register<VisualFeedback>("VisualFeedback").Field("_visualText", &VisualFeedback::_visualText);
    // A key absent from the data leaves the class default, so _duration stays 1.0 and _object and
    // _effect stay null. The order of _waypoints counts, as the object appears at the first and
    // flies along the rest.
    r.Register<UIObjectMovement>("UIObjectMovement")
        .Field("_duration", &UIObjectMovement::_duration)
        .Field("_object", &UIObjectMovement::_object)
        .Field("_effect", &UIObjectMovement::_effect)
        .Field("_waypoints", &UIObjectMovement::_waypoints);
    r.Register<SetScreenPosition>("SetScreenPosition")
        .Field("IpadPos", &SetScreenPosition::IpadPos)
        .Field("IpadScale", &SetScreenPosition::IpadScale)
        .Field("LowPhonePos", &SetScreenPosition::LowPhonePos)
        .Field("LowPhoneScale", &SetScreenPosition::LowPhoneScale)
        .Field("HighPhonePos", &SetScreenPosition::HighPhonePos)
        .Field("HighPhoneScale", &SetScreenPosition::HighPhoneScale)
        .Field("animateOnEnable", &SetScreenPosition::animateOnEnable);
    using Axis = UIDiamond::RotationAxis;
    // The axis field of UIDiamond is an enum, so it is named by letter: "Y" gives Axis::Y. The
    // table is set before the type that uses it is registered.
    engine::EnumNames<Axis>::Set({{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});
    r.Register<UIDiamond>("UIDiamond").Field("time", &UIDiamond::time).Field("axis", &UIDiamond::axis);
    r.Register<DiamondIconChange>("DiamondIconChange")
        .Field("_oldIcon", &DiamondIconChange::_oldIcon)
        .Field("_newIcon", &DiamondIconChange::_newIcon);
    r.Register<CoinAnimation>("CoinAnimation")
        .Field("coinPrefab", &CoinAnimation::coinPrefab)
        .Field("targetTransform", &CoinAnimation::targetTransform);
    // The run's fever bar and button.
    r.Register<UI::FeverBar>("FeverBar")
        .Field("_fillImage", &UI::FeverBar::_fillImage)
        .Field("_canvasGroup", &UI::FeverBar::_canvasGroup)
        .Field("_pexaFillSprite", &UI::FeverBar::_pexaFillSprite);
    // The key is the bare class name: the C++ class is UI::FeverButton, while the data says
    // "FeverButton".
    r.Register<UI::FeverButton>("FeverButton")
        .Field("_defaultObject", &UI::FeverButton::_defaultObject)
        .Field("_pexaObject", &UI::FeverButton::_pexaObject)
        .Field("_corvaneObject", &UI::FeverButton::_corvaneObject)
        .Field("_feverCountText", &UI::FeverButton::_feverCountText)
        .Field("_feverText", &UI::FeverButton::_feverText)
        .Field("_freeText", &UI::FeverButton::_freeText)
        .Field("_adIcon", &UI::FeverButton::_adIcon)
        .Field("_corvaneAdImage", &UI::FeverButton::_corvaneAdImage);
    // The older generation of the bar and the button (FeverBar, FeverButton in the global namespace)
    // and of the start-longer button (LongHairButton) is not named by any scene: the game scene holds
    // the current ones.
}

} // namespace

// The panel bases are never placed themselves: their fields are bound once here, outside the
// registry, and handed to each screen that derives from them.
const engine::ComponentBinding<ZorvikPanel>& PanelBaseFields() {
    // Both objects are static because they must outlive the call: the binding is built on
    // panelFields, and callers get a reference to the binding. They are set up on the first call;
    // later calls return the same binding without adding the fields again.
    static engine::ComponentType panelFields;
    static const auto panel = engine::ComponentBinding<ZorvikPanel>(panelFields)
                                  .Field("EventName", &ZorvikPanel::EventName)
                                  .Field("IsAutoEventActive", &ZorvikPanel::IsAutoEventActive);
    return panel;
}

const engine::ComponentBinding<ZorvikPanelController>& ControllerBaseFields() {
    // Same scheme as for the panels, with one field: the list that GetPanel searches. Its order in
    // the data matters, since ZorvikPanelController::Initialize picks the active panel by index,
    // so index 0 is the first entry.
    static engine::ComponentType controllerFields;
    static const auto controller = engine::ComponentBinding<ZorvikPanelController>(controllerFields)
                                       .Field("_panels", &ZorvikPanelController::_panels);
    return controller;
}

// Fetches the base bindings before the first Inherits that takes them. The registrations made
// directly here have no Find check, unlike the engine controls, so the function counts on being
// called once for a registry.
void RegisterUiComponents(engine::ComponentRegistry& r) {
    RegisterEngineControls(r);
    const auto& panel = PanelBaseFields();
    const auto& controller = ControllerBaseFields();
    // These members are filled from the data, so a new panel controller needs both a member in
    // UIManager and a line here; without the line the data cannot reach it.
    r.Register<UIManager>("UIManager")
        .Field("_popupPanelController", &UIManager::_popupPanelController)
        .Field("_mainPanelController", &UIManager::_mainPanelController)
        .Field("_gameEndPanelController", &UIManager::_gameEndPanelController)
        .Field("_messageController", &UIManager::_messageController)
        .Field("_boosterUpgradePanelController", &UIManager::_boosterUpgradePanelController)
        .Field("_dailyMissionsPanelController", &UIManager::_dailyMissionsPanelController)
        .Field("_eventPanelController", &UIManager::_eventPanelController)
        .Field("_chestPanelController", &UIManager::_chestPanelController)
        .Field("_leaderboardPanelController", &UIManager::_leaderboardPanelController)
        .Field("_battlePassPanelController", &UIManager::_battlePassPanelController)
        .Field("_bonusLevelPanelController", &UIManager::_bonusLevelPanelController)
        .Field("_idleAreaPanelController", &UIManager::_idleAreaPanelController);
    r.Register<CanvasManager>("CanvasManager");
    r.Register<MessageController>("MessageController")
        .Field("_messageGO", &MessageController::_messageGO)
        .Field("_messageText", &MessageController::_messageText);
    // AudioType is a plain int in the class, cast to Felmora::AudioType at the tap. Keys left out
    // keep the defaults: event name "_button", sound 0, the event switched on, and no target
    // graphics, in which case the engine button does the tinting.
    r.Register<ZorvikButton>("ZorvikButton")
        .Field("EventName", &ZorvikButton::EventName)
        .Field("AudioType", &ZorvikButton::AudioType)
        .Field("IsAutoEventActive", &ZorvikButton::IsAutoEventActive)
        .Field("TargetGraphics", &ZorvikButton::TargetGraphics);
    // The popup base has a binding of its own, apart from ZorvikPanel. popupFields is static and
    // outlasts this function; the binding is a local, passed by reference to
    // RegisterRunScreenComponents at the end. No type registered directly in this function
    // inherits from it.
    static engine::ComponentType popupFields;
    auto popup = engine::ComponentBinding<ZorvikPopupPanel>(popupFields)
                     .Field("EventName", &ZorvikPopupPanel::EventName)
                     .Field("IsAutoEventActive", &ZorvikPopupPanel::IsAutoEventActive);
    // Registered without Inherits(controller), so the _panels key is not bound for it; its popups
    // come through _popupKeys and _popupPanels.
    r.Register<PopupPanelController>("PopupPanelController")
        .Field("_popupBackground", &PopupPanelController::_popupBackground)
        .Field("_popupKeys", &PopupPanelController::_popupKeys)
        .Field("_popupPanels", &PopupPanelController::_popupPanels);

    r.Register<MoneyView>("MoneyView")
        .Field("_moneyText", &MoneyView::_moneyText)
        .Field("_backgroundImage", &MoneyView::_backgroundImage)
        .Field("_defaultColor", &MoneyView::_defaultColor)
        .Field("_earnedColor", &MoneyView::_earnedColor);
    r.Register<FirstClickController>("FirstClickController")
        .Field("infiniteHand", &FirstClickController::infiniteHand);
    r.Register<InfiniteHandAnim>("InfiniteHandAnim")
        .Field("loopPathPoints", &InfiniteHandAnim::loopPathPoints)
        .Field("hand", &InfiniteHandAnim::hand)
        .Field("infinity", &InfiniteHandAnim::infinity);
    r.Register<SwipeToPlayContentController>("SwipeToPlayContentController")
        .Field("ContentA", &SwipeToPlayContentController::ContentA)
        .Field("ContentB", &SwipeToPlayContentController::ContentB);
    r.Register<TipText>("TipText").Field("tipText", &TipText::tipText);
    r.Register<PlayButton>("PlayButton");
    r.Register<LevelBarController>("LevelBarController")
        .Field("slider", &LevelBarController::slider)
        .Field("levelText", &LevelBarController::levelText)
        .Field("fill", &LevelBarController::fill)
        .Field("minValue", &LevelBarController::minValue)
        .Field("maxValue", &LevelBarController::maxValue);
    // Inherits adds the fields of the panel base, so EventName and IsAutoEventActive can be set on
    // a MainPanel though they are not listed. With EventName "main" and IsAutoEventActive true,
    // switching the object on runs OnEnable, then OnShown, which sends "main" with the current
    // level.
    r.Register<MainPanel>("MainPanel")
        .Inherits(panel)
        .Field("_moneyView", &MainPanel::_moneyView)
        .Field("_levelText", &MainPanel::_levelText)
        .Field("_levelNumberText", &MainPanel::_levelNumberText)
        .Field("_levelBar", &MainPanel::_levelBar)
        .Field("_settingsButton", &MainPanel::_settingsButton)
        .Field("_feverAndStartLongerParent", &MainPanel::_feverAndStartLongerParent)
        .Field("_bannerWhiteBox", &MainPanel::_bannerWhiteBox)
        .Field("_diamondDebugButtonGO", &MainPanel::_diamondDebugButtonGO)
        .Field("_swipeToPlayGO", &MainPanel::_swipeToPlayGO)
        .Field("_firstClickControlGO", &MainPanel::_firstClickControlGO)
        .Field("_firstClickController", &MainPanel::_firstClickController)
        .Field("_startLongerButtonParent", &MainPanel::_startLongerButtonParent)
        .Field("_feverObject", &MainPanel::_feverObject)
        .Field("_confetti", &MainPanel::_confetti)
        .Field("_blockerButton", &MainPanel::_blockerButton)
        .Field("_rightPanel", &MainPanel::_rightPanel)
        .Field("_leftPanel", &MainPanel::_leftPanel)
        .Field("_leaderboardMenuView", &MainPanel::_leaderboardMenuView)
        .Field("_dailyMissionMenuView", &MainPanel::_dailyMissionMenuView)
        .Field("_boosterMenuView", &MainPanel::_boosterMenuView)
        .Field("_saveYourHairView", &MainPanel::_saveYourHairView)
        .Field("_featureMenuViews", &MainPanel::_featureMenuViews);
    // The inherited _panels list is the one field bound for this controller.
    r.Register<MainPanelController>("MainPanelController").Inherits(controller);

    r.Register<DynamicRewardMultiplier>("DynamicRewardMultiplier");
    r.Register<DynamicRewardedView>("DynamicRewardedView")
        .Field("_multiplierTexts", &DynamicRewardedView::_multiplierTexts)
        .Field("_animationTime", &DynamicRewardedView::_animationTime)
        .Field("_rotationBorder", &DynamicRewardedView::_rotationBorder)
        .Field("_arrowPivotPoint", &DynamicRewardedView::_arrowPivotPoint)
        .Field("_dynamicRewardedButton", &DynamicRewardedView::_dynamicRewardedButton)
        .Field("_getButton", &DynamicRewardedView::_getButton)
        .Field("_getButtonText", &DynamicRewardedView::_getButtonText)
        .Field("_buttonDiamondText", &DynamicRewardedView::_buttonDiamondText)
        .Field("_buttonDiamondImage", &DynamicRewardedView::_buttonDiamondImage)
        .Field("_continueButton", &DynamicRewardedView::_continueButton)
        .Field("_buttonHairText", &DynamicRewardedView::_buttonHairText)
        .Field("_diamondRewardIcon", &DynamicRewardedView::_diamondRewardIcon)
        .Field("_rewardPlusText", &DynamicRewardedView::_rewardPlusText)
        .Field("_hairPlusText", &DynamicRewardedView::_hairPlusText);
    // Used by the _winPanelType field below: "Bonus" gives WinPanelType::Bonus. A type added to
    // the enum needs a pair here before a scene can name it.
    engine::EnumNames<GameWinPanel::WinPanelType>::Set(
        {{"Default", GameWinPanel::WinPanelType::Default},
         {"Leaderboard", GameWinPanel::WinPanelType::Leaderboard},
         {"Bonus", GameWinPanel::WinPanelType::Bonus}});
    r.Register<GameWinPanel>("GameWinPanel")
        .Inherits(panel)
        .Field("_winPanelType", &GameWinPanel::_winPanelType)
        .Field("_getButton", &GameWinPanel::_getButton)
        .Field("_getButtonRewardText", &GameWinPanel::_getButtonRewardText)
        .Field("_claimX3Button", &GameWinPanel::_claimX3Button)
        .Field("_claimButtonRewardText", &GameWinPanel::_claimButtonRewardText)
        .Field("_adMultiplierText", &GameWinPanel::_adMultiplierText)
        .Field("_claimDiamondPosition", &GameWinPanel::_claimDiamondPosition)
        .Field("_defaultDynamicRewardedView", &GameWinPanel::_defaultDynamicRewardedView)
        .Field("_leaderboardDynamicRewardedView", &GameWinPanel::_leaderboardDynamicRewardedView)
        .Field("_remainingTimeText", &GameWinPanel::_remainingTimeText)
        .Field("_leaderboardPopup", &GameWinPanel::_leaderboardPopup)
        .Field("_leaderboardDiamondIcon", &GameWinPanel::_leaderboardDiamondIcon)
        .Field("_rewardDiamondText", &GameWinPanel::_rewardDiamondText)
        .Field("_rewardHairText", &GameWinPanel::_rewardHairText);
    r.Register<SkipLevelButtonController>("SkipLevelButtonController");
    // IsAutoEventActive starts false in ZorvikPanel, unlike in ZorvikButton, so with the base
    // OnShown a panel reports being shown only when the flag has been turned on, for instance from
    // the data.
    r.Register<GameFailPanel>("GameFailPanel")
        .Inherits(panel)
        .Field("_headerText", &GameFailPanel::_headerText)
        .Field("_skipLevelButton", &GameFailPanel::_skipLevelButton)
        .Field("_secondChanceButton", &GameFailPanel::_secondChanceButton)
        .Field("_retryButton", &GameFailPanel::_retryButton)
        .Field("_reasonText", &GameFailPanel::_reasonText)
        .Field("_fallReason", &GameFailPanel::_fallReason)
        .Field("_obstacleReason", &GameFailPanel::_obstacleReason)
        .Field("_hairReason", &GameFailPanel::_hairReason);
    r.Register<GameEndPanelController>("GameEndPanelController")
        .Inherits(controller)
        .Field("_tapAndHold", &GameEndPanelController::_tapAndHold);
    r.Register<MoneyParticleFlyView>("MoneyParticleFlyView")
        .Field("_startPos", &MoneyParticleFlyView::_startPos)
        .Field("_hairStartPos", &MoneyParticleFlyView::_hairStartPos)
        .Field("_targetPos", &MoneyParticleFlyView::_targetPos)
        .Field("_money", &MoneyParticleFlyView::_money)
        .Field("_hair", &MoneyParticleFlyView::_hair)
        .Field("_particleCount", &MoneyParticleFlyView::_particleCount)
        .Field("_hairsCount", &MoneyParticleFlyView::_hairsCount)
        .Field("_moneyText", &MoneyParticleFlyView::_moneyText)
        .Field("_moneyPanel", &MoneyParticleFlyView::_moneyPanel);
    RegisterWidgets(r);
    // Gets all three base bindings, so the run screens can share the base fields of the screens
    // above, and a field added to a base binding reaches both groups.
    RegisterRunScreenComponents(r, panel, controller, popup);
}

} // namespace StudioZorvik
