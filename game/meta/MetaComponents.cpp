#include "game/meta/MetaComponents.h"

#include "game/meta/DailyMissionMenuView.h"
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
}

} // namespace StudioZorvik
