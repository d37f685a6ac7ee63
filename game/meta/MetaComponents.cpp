#include "game/meta/MetaComponents.h"

#include "game/meta/BattlePassMenuView.h"
#include "game/meta/BattlePassPanel.h"
#include "game/meta/BattlePassPanelController.h"
#include "game/meta/BattlePassPopups.h"
#include "game/meta/BoosterUpgradeScreens.h"
#include "game/meta/DailyMissionMenuView.h"
#include "game/meta/IconFlyView.h"
#include "game/ui/UIObjectMovement.h"
#include "game/meta/DailyMissionReplacePopup.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/DailyMissionsTrackerManager.h"
#include "game/meta/NewDailyMissionItemRow.h"
#include "game/meta/NewDailyMissionPanel.h"
#include "game/meta/NewDailyMissionRewardView.h"

#include "game/services/RemainingTimeText.h"
#include "game/ui/ZorvikButton.h"
#include "game/ui/ZorvikPanel.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

namespace {

template <class T> auto Panels() {
    return static_cast<std::vector<ZorvikPanel*> T::*>(&ZorvikPanelController::_panels);
}
template <class T> auto PanelEvent() {
    return static_cast<std::string T::*>(&ZorvikPanel::EventName);
}
template <class T> auto Button() {
    return static_cast<ZorvikButton * T::*>(&MenuView::_button);
}

void RegisterSeasonPassAndBoosters(engine::ComponentRegistry& r) {
    using namespace BattlePass;
    using namespace BoosterSystem;
    r.Register<BattlePassPanelController>("BattlePassPanelController")
        .Field("_panels", Panels<BattlePassPanelController>())
        .Field("_skipTierPopupPanel", &BattlePassPanelController::_skipTierPopupPanel)
        .Field("_infoPanel", &BattlePassPanelController::_infoPanel)
        .Field("_passRewardList", &BattlePassPanelController::_passRewardList);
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
    r.Register<BattlePassSkipTierPopupPanel>("BattlePassSkipTierPopupPanel")
        .Field("_yesButton", &BattlePassSkipTierPopupPanel::_yesButton)
        .Field("_noButton", &BattlePassSkipTierPopupPanel::_noButton);
    r.Register<BattlePassInfoPanel>("BattlePassInfoPanel")
        .Field("_exitButton", &BattlePassInfoPanel::_exitButton)
        .Field("_topContainer", &BattlePassInfoPanel::_topContainer)
        .Field("_midContainer", &BattlePassInfoPanel::_midContainer)
        .Field("_bottomContainer", &BattlePassInfoPanel::_bottomContainer);
    r.Register<BattlePassPopupPanel>("BattlePassPopupPanel")
        .Field("EventName", static_cast<std::string BattlePassPopupPanel::*>(&ZorvikPopupPanel::EventName))
        .Field("IsAutoEventActive", static_cast<bool BattlePassPopupPanel::*>(&ZorvikPopupPanel::IsAutoEventActive))
        .Field("_exitButton", &BattlePassPopupPanel::_exitButton)
        .Field("_continueButton", &BattlePassPopupPanel::_continueButton)
        .Field("_timerText", &BattlePassPopupPanel::_timerText);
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
    r.Register<BattlePassCurrencyView>("BattlePassCurrencyView")
        .Field("_iconRect", &BattlePassCurrencyView::_iconRect)
        .Field("_plusOneCircleRect", &BattlePassCurrencyView::_plusOneCircleRect)
        .Field("_iconFinalYPos", &BattlePassCurrencyView::_iconFinalYPos)
        .Field("_plusOneFinalYPos", &BattlePassCurrencyView::_plusOneFinalYPos);

    r.Register<BoosterUpgradePanelController>("BoosterUpgradePanelController")
        .Field("_panels", Panels<BoosterUpgradePanelController>())
        .Field("_boosterDatas", &BoosterUpgradePanelController::_boosterDatas);
    r.Register<BoosterUpgradePanel>("BoosterUpgradePanel")
        .Field("EventName", PanelEvent<BoosterUpgradePanel>())
        .Field("_exitButton", &BoosterUpgradePanel::_exitButton)
        .Field("_getFreeButton", &BoosterUpgradePanel::_getFreeButton)
        .Field("_getFreeButtonText", &BoosterUpgradePanel::_getFreeButtonText)
        .Field("_scroller", &BoosterUpgradePanel::_scroller)
        .Field("_rowTemplate", &BoosterUpgradePanel::_rowTemplate);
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
        .Field("_completedBoosterBackgroundSprite", &BoosterUpgradeItemView::_completedBoosterBackgroundSprite)
        .Field("_backgroundImage", &BoosterUpgradeItemView::_backgroundImage);
    r.Register<BoosterMenuView>("BoosterMenuView")
        .Field("_button", Button<BoosterMenuView>())
        .Field("_exclamationMarkImage", &BoosterMenuView::_exclamationMarkImage);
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

    r.Register<IconFlyView>("IconFlyView")
        .Field("_feverModeSprite", &IconFlyView::_feverModeSprite)
        .Field("_startLongerSprite", &IconFlyView::_startLongerSprite)
        .Field("_saveYourHairSprite", &IconFlyView::_saveYourHairSprite);
}

} // namespace

void RegisterMetaComponents(engine::ComponentRegistry& r) {
    using namespace DailyMissions;
    if (r.Find("RemainingTimeText") == nullptr)
        r.Register<TimeSystem::RemainingTimeText>("RemainingTimeText")
            .Field("_text", &TimeSystem::RemainingTimeText::_text);
    r.Register<DailyMissionsPanelController>("DailyMissionsPanelController")
        .Field("_panels", static_cast<std::vector<ZorvikPanel*> DailyMissionsPanelController::*>(
                              &ZorvikPanelController::_panels));
    r.Register<DailyMissionsTrackerManager>("DailyMissionsTrackerManager");
    r.Register<NewDailyMissionPanel>("NewDailyMissionPanel")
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
    r.Register<NewDailyMissionRewardView>("NewDailyMissionRewardView")
        .Field("_diamondRewardObject", &NewDailyMissionRewardView::_diamondRewardObject)
        .Field("_diamondRewardText", &NewDailyMissionRewardView::_diamondRewardText)
        .Field("_giftRewardObject", &NewDailyMissionRewardView::_giftRewardObject)
        .Field("_itemRewardObject", &NewDailyMissionRewardView::_itemRewardObject)
        .Field("_itemRewardText", &NewDailyMissionRewardView::_itemRewardText)
        .Field("_dayLabel", &NewDailyMissionRewardView::_dayLabel);
    r.Register<NewDailyMissionItemRow>("NewDailyMissionItemRow")
        .Field("DescriptionText", &NewDailyMissionItemRow::DescriptionText)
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
    r.Register<DailyMissionReplacePopup>("DailyMissionReplacePopup")
        .Field("ReplaceWithDiamondText", &DailyMissionReplacePopup::ReplaceWithDiamondText)
        .Field("ReplaceRemainingText", &DailyMissionReplacePopup::ReplaceRemainingText)
        .Field("ReplaceWithDiamondButton", &DailyMissionReplacePopup::ReplaceWithDiamondButton)
        .Field("ReplaceWithRewardedButton", &DailyMissionReplacePopup::ReplaceWithRewardedButton)
        .Field("NoButton", &DailyMissionReplacePopup::NoButton)
        .Field("ReplaceWithDiamondContent", &DailyMissionReplacePopup::ReplaceWithDiamondContent)
        .Field("ReplaceWithRewardedContent", &DailyMissionReplacePopup::ReplaceWithRewardedContent);
    r.Register<DailyMissionMenuView>("DailyMissionMenuView")
        .Field("_button", static_cast<ZorvikButton * DailyMissionMenuView::*>(&MenuView::_button))
        .Field("_exclamationMarkImage", &DailyMissionMenuView::_exclamationMarkImage)
        .Field("_dailyMissionMenuViewTimeText", &DailyMissionMenuView::_dailyMissionMenuViewTimeText);
    RegisterSeasonPassAndBoosters(r);
}

} // namespace StudioZorvik
