/*
 * Tells the component registry which leaderboard components exist, under which names, and which of
 * their members can be set from data. Each Register call yields a binding on which the fields are
 * chained, pairing a name string with a member pointer. Panels and the panel controller also take
 * over the fields of a base binding passed in by the caller, so those bases have to be registered
 * first. The compiler does not check the name strings, so renaming a member leaves the data name
 * as it was until the string is changed too.
 */
#include "game/leaderboard/LeaderboardComponents.h"

#include "game/character/CharacterChanger.h"
#include "game/character/ShowroomCharacter.h"
#include "game/leaderboard/GameEndLeaderboardPopup.h"
#include "game/leaderboard/GameWinLeaderboardController.h"
#include "game/leaderboard/LeaderboardCharacterUpdater.h"
#include "game/leaderboard/LeaderboardFullCell.h"
#include "game/leaderboard/LeaderboardListPanels.h"
#include "game/leaderboard/LeaderboardMenuView.h"
#include "game/leaderboard/LeaderboardPanelController.h"
#include "game/leaderboard/LeaderboardPopups.h"
#include "game/ui/ZorvikButton.h"
#include "game/ui/ZorvikPanel.h"
#include "game/ui/ZorvikPanelController.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

void RegisterControls(engine::ComponentRegistry& r) {
    // InputField is a general control that may already be registered elsewhere, so it is added
    // only if the name is still free. Its limit is bound through a setter, so loading the value
    // runs SetCharacterLimit instead of writing a member.
    if (r.Find("InputField") == nullptr)
        r.Register<engine::InputField>("InputField")
            .Setter("characterLimit", &engine::InputField::SetCharacterLimit);
}

// The two lists share their fields (declared on their common base).
template <class T>
void RegisterList(engine::ComponentBinding<T> binding, const engine::ComponentBinding<ZorvikPanel>& panel) {
    using B = LeaderboardListBase;
// Makes the data name from the member's own name and turns the base class's member pointer into
// one of T, to match a binding of T. For LeaderboardPanel, LB_FIELD(_loading) becomes
// .Field("_loading", ...) with &LeaderboardListBase::_loading cast to a LeaderboardPanel member
// pointer.
#define LB_FIELD(name) .Field(#name, static_cast<decltype(std::declval<B&>().name) T::*>(&B::name))
    // A field added to LeaderboardListBase is bound for both lists by one more entry here; without
    // it, data cannot set the field on either.
    binding.Inherits(panel) LB_FIELD(_vScroller) LB_FIELD(_leaderboardFullCellPrefab) LB_FIELD(_playerCell)
        LB_FIELD(_remaininTimeText) LB_FIELD(_weekCountText) LB_FIELD(_tournamentNameText)
            LB_FIELD(_backButton) LB_FIELD(_infoButton) LB_FIELD(_tournamentEndedText)
                LB_FIELD(_continueButton) LB_FIELD(_goBackButton) LB_FIELD(_loading) LB_FIELD(_cellViewSize);
#undef LB_FIELD
}

} // namespace

// Call this once the panel and controller bindings exist, since they are used here as bases.
// Registration only describes the types; no component is created.
void RegisterLeaderboardComponents(engine::ComponentRegistry& r,
                                   const engine::ComponentBinding<ZorvikPanel>& panel,
                                   const engine::ComponentBinding<ZorvikPanelController>& controller) {
    RegisterControls(r);
    // The one entry built on the controller binding; the panels below build on the panel binding
    // instead.
    r.Register<LeaderboardPanelController>("LeaderboardPanelController")
        .Inherits(controller)
        .Field("_fakeNameListPath", &LeaderboardPanelController::_fakeNameListPath);
    // A plain row view with no base binding, so every field that data may set has to be listed
    // here.
    r.Register<LeaderboardFullCell>("LeaderboardFullCell")
        .Field("cell", &LeaderboardFullCell::cell)
        .Field("specialCell", &LeaderboardFullCell::specialCell)
        .Field("idLabel", &LeaderboardFullCell::idLabel)
        .Field("nameLabel", &LeaderboardFullCell::nameLabel)
        .Field("hairScoreLabel", &LeaderboardFullCell::hairScoreLabel)
        .Field("specialCellTierNameText", &LeaderboardFullCell::specialCellTierNameText)
        .Field("changeNameButton", &LeaderboardFullCell::changeNameButton)
        .Field("background", &LeaderboardFullCell::background)
        .Field("specialCellBg", &LeaderboardFullCell::specialCellBg)
        .Field("specialTierImage", &LeaderboardFullCell::specialTierImage)
        .Field("playerColor", &LeaderboardFullCell::playerColor)
        .Field("tierEvenRowColors", &LeaderboardFullCell::tierEvenRowColors)
        .Field("tierOddRowColors", &LeaderboardFullCell::tierOddRowColors)
        .Field("tierTextColors", &LeaderboardFullCell::tierTextColors)
        .Field("tierBgColors", &LeaderboardFullCell::tierBgColors)
        .Field("tierSprites", &LeaderboardFullCell::tierSprites);

    // T is deduced from the binding that Register returns, so both lists run through the same
    // template and differ only in class and registered name.
    RegisterList(r.Register<LeaderboardPanel>("LeaderboardPanel"), panel);
    RegisterList(r.Register<LeaderboardPopupPanel>("LeaderboardPopupPanel"), panel);

    r.Register<LeaderboardCollectRewardPopupPanel>("LeaderboardCollectRewardPopupPanel")
        .Inherits(panel)
        .Field("_rankFrameImage", &LeaderboardCollectRewardPopupPanel::_rankFrameImage)
        .Field("_diamondCountText", &LeaderboardCollectRewardPopupPanel::_diamondCountText)
        .Field("_hairCountText", &LeaderboardCollectRewardPopupPanel::_hairCountText)
        .Field("_collectButton", &LeaderboardCollectRewardPopupPanel::_collectButton)
        .Field("_diamondIcon", &LeaderboardCollectRewardPopupPanel::_diamondIcon)
        .Field("_rankFrameGradients", &LeaderboardCollectRewardPopupPanel::_rankFrameGradients);
    r.Register<LeaderboardEndPopupPanel>("LeaderboardEndPopupPanel")
        .Inherits(panel)
        .Field("_leaderboardNameText", &LeaderboardEndPopupPanel::_leaderboardNameText)
        .Field("_weekNameText", &LeaderboardEndPopupPanel::_weekNameText)
        .Field("_rankFrameImage", &LeaderboardEndPopupPanel::_rankFrameImage)
        .Field("_resultDescriptionText", &LeaderboardEndPopupPanel::_resultDescriptionText)
        .Field("_rankIconImage", &LeaderboardEndPopupPanel::_rankIconImage)
        .Field("_rankText", &LeaderboardEndPopupPanel::_rankText)
        .Field("_descriptionText", &LeaderboardEndPopupPanel::_descriptionText)
        .Field("_diamondIcon", &LeaderboardEndPopupPanel::_diamondIcon)
        .Field("_diamondCountText", &LeaderboardEndPopupPanel::_diamondCountText)
        .Field("_collectButton", &LeaderboardEndPopupPanel::_collectButton)
        .Field("_rankFrameGradients", &LeaderboardEndPopupPanel::_rankFrameGradients)
        .Field("_rankIconImages", &LeaderboardEndPopupPanel::_rankIconImages);
    r.Register<LeaderboardNameChangePopupPanel>("LeaderboardNameChangePopupPanel")
        .Inherits(panel)
        .Field("_inputfield", &LeaderboardNameChangePopupPanel::_inputfield)
        .Field("_rejectedImage", &LeaderboardNameChangePopupPanel::_rejectedImage)
        .Field("_acceptedImage", &LeaderboardNameChangePopupPanel::_acceptedImage)
        .Field("_enterButton", &LeaderboardNameChangePopupPanel::_enterButton)
        .Field("_retryButton", &LeaderboardNameChangePopupPanel::_retryButton)
        .Field("_doneButton", &LeaderboardNameChangePopupPanel::_doneButton)
        .Field("_exitButton", &LeaderboardNameChangePopupPanel::_exitButton)
        .Field("_createDiamondButton", &LeaderboardNameChangePopupPanel::_createDiamondButton)
        .Field("_inputfieldButton", &LeaderboardNameChangePopupPanel::_inputfieldButton)
        .Field("_invalidNameText", &LeaderboardNameChangePopupPanel::_invalidNameText)
        .Field("_diamondButtonCG", &LeaderboardNameChangePopupPanel::_diamondButtonCG);
    r.Register<LeaderboardNoInternetConnectionPopupPanel>("LeaderboardNoInternetConnectionPopupPanel")
        .Inherits(panel)
        .Field("_panel", &LeaderboardNoInternetConnectionPopupPanel::_panel);
    // The odd spelling of tierRankRext is in both the string and the member. Data has to use the
    // string exactly as it stands, so change it only together with the data.
    r.Register<LeaderboardInfoTierCell>("LeaderboardInfoTierCell")
        .Field("tierRankRext", &LeaderboardInfoTierCell::tierRankRext)
        .Field("tierNameText", &LeaderboardInfoTierCell::tierNameText)
        .Field("tierRewardText", &LeaderboardInfoTierCell::tierRewardText)
        .Field("tierImage", &LeaderboardInfoTierCell::tierImage);
    r.Register<LeaderboardTierInfoPopupPanel>("LeaderboardTierInfoPopupPanel")
        .Inherits(panel)
        .Field("_tierSprites", &LeaderboardTierInfoPopupPanel::_tierSprites)
        .Field("_gridParent", &LeaderboardTierInfoPopupPanel::_gridParent)
        .Field("_tierCellPrefab", &LeaderboardTierInfoPopupPanel::_tierCellPrefab)
        .Field("_closeButton", &LeaderboardTierInfoPopupPanel::_closeButton);

    // Only the references wired up in data are bound; the routine handle and the two flags are
    // run-time state and stay out. The order of _cells in data matters: row i is shown in cell i,
    // and the cells' starting positions become the slots from top to bottom.
    r.Register<GameEndLeaderboardPopup>("GameEndLeaderboardPopup")
        .Field("_cells", &GameEndLeaderboardPopup::_cells)
        .Field("_loadingObject", &GameEndLeaderboardPopup::_loadingObject)
        .Field("_noConnectionObject", &GameEndLeaderboardPopup::_noConnectionObject)
        .Field("_retryConnectionButton", &GameEndLeaderboardPopup::_retryConnectionButton)
        .Field("_openLeaderboardPopupButton", &GameEndLeaderboardPopup::_openLeaderboardPopupButton)
        .Field("_leaderboardPanelController", &GameEndLeaderboardPopup::_leaderboardPanelController);
    // Has no fields to bind, because it finds its camera itself in Awake.
    r.Register<GameWinLeaderboardController>("GameWinLeaderboardController");
    r.Register<LeaderboardMenuView>("LeaderboardMenuView")
        .Field("_button", &LeaderboardMenuView::_button)
        .Field("_timerText", &LeaderboardMenuView::_timerText)
        .Field("_loadingObject", &LeaderboardMenuView::_loadingObject)
        .Field("_leaderboardOldIcon", &LeaderboardMenuView::_leaderboardOldIcon)
        .Field("_leaderboardNewIcon", &LeaderboardMenuView::_leaderboardNewIcon);
    // ShowroomCharacter and _platform may be left out of the data, as MakeStage then takes them
    // from the stage. The template is bound as an asset because it is the source MakeStage
    // instantiates from, not an object already in the scene.
    r.Register<LeaderboardCharacterUpdater>("LeaderboardCharacterUpdater")
        .Field("ShowroomCharacter", &LeaderboardCharacterUpdater::ShowroomCharacter)
        .Field("_platform", &LeaderboardCharacterUpdater::_platform)
        .Asset("_stageTemplate", &LeaderboardCharacterUpdater::_stageTemplate);
}

} // namespace StudioZorvik
