#pragma once
// The daily-missions screen: today's five mission rows, the claim button of today's reward, the exit
// button and the countdown to midnight. It owns the day's data flow: it runs the day cycle, fills the
// rows, starts the tracker, receives its progress and pays the rewards.

#include "game/core/DateTime.h"
#include "game/meta/DailyMissionTypes.h"
#include "game/meta/DailyMissionsScreen.h"
#include "game/ui/ZorvikPanel.h"

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/ListView.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {
struct ShopItemData;
class ZorvikButton;
namespace TimeSystem {
class RemainingTimeText;
}
} // namespace StudioZorvik

namespace StudioZorvik::DailyMissions {

class DailyMissionReplacePopup;
class DailyMissionsPanelController;
class DailyMissionsTrackerManager;
class NewDailyMissionItemRow;
class NewDailyMissionRewardView;

class NewDailyMissionPanel : public ZorvikPanel,
                             public engine::IListViewDataSource,
                             public DailyMissionsScreen {
public:
    /// The mission table and the mission texts (one per type, in value order): an asset file.
    std::string _missionTable = "Data/DailyMissions.json";
    std::vector<DailyMission> _missions;
    std::vector<DailyMissionNameDetail> _missionNamesByType;

    TimeSystem::RemainingTimeText* _remainingTimeText = nullptr;
    std::vector<NewDailyMissionItemRow*> _dailyMissionItemViews;
    ZorvikButton* _exitButton = nullptr;
    ZorvikButton* _claimButton = nullptr;
    engine::Text* _claimButtonText = nullptr;
    DailyMissionReplacePopup* _dailyMissionReplacePopup = nullptr;
    engine::Transform* _coinAnimationStartPoint = nullptr;
    engine::Transform* _coinAnimationTarget = nullptr;
    engine::SceneObject* _coinAnimationPrefab = nullptr;

    // The day-reward carousel: the cycle's days up to today, the last cell being today.
    engine::ListView* _rewardScroller = nullptr;
    NewDailyMissionRewardView* _rewardCellTemplate = nullptr;
    float _rewardScrollTime = 0.25f;
    ZorvikButton* _rewardRightButton = nullptr;
    ZorvikButton* _rewardLeftButton = nullptr;
    engine::SceneObject* _indexTable = nullptr;
    engine::SceneObject* _indexTemplate = nullptr;
    engine::Text* _dayText = nullptr;
    engine::SceneObject* _completePanel = nullptr;
    engine::SceneObject* _rewardedPanel = nullptr;
    engine::SceneObject* _claimedPanel = nullptr;
    ZorvikButton* _watchRewardedButton = nullptr;
    engine::Text* _watchRewardedButtonText = nullptr;
    engine::Text* _watchRewardedDescriptionText = nullptr;
    engine::SceneObject* _dailyMissionItemViewsParent = nullptr;
    engine::SceneObject* _passedDailyMissionItemViewsParent = nullptr;
    std::vector<NewDailyMissionItemRow*> _passedDailyMissionItemViews;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void OnHide() override;
    /// Leaves the static event it joined (the object may never have been active, so no OnDestroy).
    ~NewDailyMissionPanel() override;

    void InitDatas();
    void DayChanged();
    void RewindNextDay();
    /// A new calendar day while the app runs: a fresh server time, then the day's data again.
    void RefreshDayFromServer();

    void SetCurrentContent();
    void FillItemInfos();
    void ArrangeDailyMissions();
    void SetClaimButtonText() override;
    void SetPushNotifTag(PushNotifState state);

    void ProgressMadedOn(DailyMissionType type, int amount) override;
    void OnGoButtonClicked(DailyMissionType type) override;
    void OnClaimButtonOnClick();
    bool GetIsClaimable() const;
    void OnDailyMissionReplaced(DailyMission mission);

    bool IsCompletedButNotDoneExist() const override;

    int GetNumberOfCells(engine::ListView* list) override;
    float GetCellViewSize(engine::ListView* list, int dataIndex) override;
    engine::CellView* GetCellView(engine::ListView* list, int dataIndex, int cellIndex) override;
    /// The accessory previews of the cycle's days up to today, made once and lent to the cells.
    void SetAccessories();
    const std::vector<engine::Ref<engine::SceneObject>>& RewardsAccessoryObjects() const {
        return _rewardsAccessoryObjects;
    }
    void InitScroll();
    void OnRightButtonClicked();
    void OnLeftButtonClicked();
    void OnScrollerIndexChanged();
    void SetIndexTable();
    void FillPassedDailyMissionItemInfos(int index);
    /// Run 0.1 s after the screen shows: from the first day to today, sliding when a past day waits.
    void ShowSequence();
    void OnDailyMissionRewardWatchRewardedButtonClicked();
    void OnRewardedFinished();
    void ClaimPreviousDayReward();
    int CellCount() const;
    /// Whether one of today's rows shows a mission of this type and value.
    bool ShowsMission(DailyMissionType type, int value) const override;
    int ReplaceDiamondAmount() const override;
    void CheckExclamationMark() override;

    DailyMissionsTrackerManager* TrackerManager() const { return _dailyMissionsTrackerManager; }
    const DateTime& CurrentTime() const { return _currentTime; }
    bool IsFilled() const { return _filled; }
    int ScrollCurrentDayIndex() const { return _scrollCurrentDayIndex; }
    const DailyMissionDayInfo& LastFilledDayInfo() const { return _lastFilledDayInfo; }

private:
    void RunTimeRoutine();
    /// Waits until the time service runs, then fetches the server time and hands it on.
    static engine::Routine FetchWhenTimeServiceRuns(std::function<void()> arrived);
    bool LoadMissionTable();
    const DailyMission* MissionById(int id) const;
    const DailyMissionNameDetail* NamesOf(const DailyMission& mission) const;
    void SetRow(NewDailyMissionItemRow* row, int index, int id);
    /// Pays a cycle day's reward as today's claim does (diamonds or the item, equipped and shown).
    void GrantDayReward(int day);
    void Jump(int index, bool animated);

    DailyMissionsTrackerManager* _dailyMissionsTrackerManager = nullptr;
    DailyMissionsPanelController* _dailyMissionsPanelController = nullptr;
    std::vector<DailyMissionDayInfo> _missionList;
    std::vector<const ShopItemData*> _rewardsAccessoryDatas;
    std::vector<engine::Ref<engine::SceneObject>> _rewardsAccessoryObjects;
    std::vector<int> _replacePrices;
    DailyMissionDayInfo _lastFilledDayInfo;
    int _scrollCurrentDayIndex = 0;
    DateTime _currentTime{};
    bool _isFirstTimeShown = true;
    bool _subscribed = false;
    bool _filled = false;
    bool _refreshPending = false;
};

} // namespace StudioZorvik::DailyMissions
