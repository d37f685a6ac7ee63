#pragma once
// The older layout of the daily-missions screen: today's five missions and one day reward chosen and
// stored per day (no carousel, no late claims), on the older day cycle that starts on the first run.
// The controller takes it only while remote "daily_mission_older_panel_active" is on (off by
// default); otherwise it stands first in the controller's panel list and is never shown.

#include "game/core/DateTime.h"
#include "game/meta/DailyMissionTypes.h"
#include "game/meta/DailyMissionsScreen.h"
#include "game/meta/NewDailyMissionItemRow.h"
#include "game/ui/ZorvikPanel.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class RawImage;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {
class OfferItemViewer;
class ShowroomCharacter;
class ZorvikButton;
namespace TimeSystem {
class RemainingTimeText;
}
} // namespace StudioZorvik

namespace StudioZorvik::DailyMissions {

class DailyMissionReplacePopup;
class DailyMissionsTrackerManager;
class DailyMissionsPanel;

/// A mission row of the older screen: the live screen's row without the past-day look.
class DailyMissionItemView : public NewDailyMissionItemRow {
public:
    void SetData(DailyMissionsPanel* panel, const DailyMission& mission, const DailyMissionNameDetail& detail,
                 int itemIndex, int id);
};

class DailyMissionsPanel : public ZorvikPanel, public DailyMissionsScreen {
public:
    /// Taken from the controller's object when left empty.
    DailyMissions::DailyMissionsTrackerManager* DailyMissionsTrackerManager = nullptr;
    /// The mission table and the mission texts: the same asset file as the live screen's.
    std::string _missionTable = "Data/DailyMissions.json";
    std::vector<DailyMissionNameDetail> MissionNamesByType;
    std::vector<DailyMission> Missions;
    std::vector<DailyMissionItemView*> ItemViews;
    /// The item reward's preview: the offer popups' viewer and updater dress the stage's character,
    /// which the stage's camera draws into `_rewardPreview`.
    OfferItemViewer* CharacterRewardContent = nullptr;
    engine::RawImage* _rewardPreview = nullptr;
    /// The preview character on a stand with its camera (the leaderboard's character stage).
    engine::SceneObject* _stageTemplate = nullptr;
    static constexpr const char* kRewardTarget = "DailyMissionOlderReward";
    engine::SceneObject* DiamondRewardContent = nullptr;
    engine::SceneObject* GiftRewardContent = nullptr;
    engine::Text* DiamondRewardText = nullptr;
    /// The item's name under its preview.
    engine::Text* CharacterRewardText = nullptr;
    ZorvikButton* _exitButton = nullptr;
    ZorvikButton* ClaimButton = nullptr;
    engine::Text* ClaimButtonText = nullptr;
    engine::Image* ClaimButtonImage = nullptr;
    /// The claim button's look by state: a sprite when named, else the colour.
    std::string ClaimButtonInProgressSprite;
    std::string ClaimButtonClaimSprite;
    engine::Color ClaimButtonInProgressColor{0.35f, 0.2f, 0.12f, 1};
    engine::Color ClaimButtonClaimColor{0.7f, 0.36f, 0, 1};
    TimeSystem::RemainingTimeText* RemainingTimeText = nullptr;
    engine::SceneObject* CoinAnimationPrefab = nullptr;
    engine::Transform* _coinAnimationTarget = nullptr;
    DailyMissions::DailyMissionReplacePopup* DailyMissionReplacePopup = nullptr;

    /// The screen's own initialisation (the controller runs it only when it chooses this layout).
    void Initialize();
    void OnShown() override;
    void OnHide() override;
    void OnDestroy() override;
    ~DailyMissionsPanel() override;

    void InitDatas();
    /// A new calendar day while the app runs: a fresh server time, then the day's data again.
    void RefreshDayFromServer();
    void DayChanged();
    void RewindNextDay();
    void SetCurrentContent(bool clearKey);
    void FillItemInfos();
    void SetRewardContent(bool hideIfGift);
    void OnClaimButtonOnClick();
    bool GetIsClaimable() const;
    void SetPushNotifTag(PushNotifState state);
    void OnDailyMissionReplaced(DailyMission mission);
    bool IsMissionTypeExist(DailyMissionType type) const;

    void ProgressMadedOn(DailyMissionType type, int amount) override;
    void SetClaimButtonText() override;
    void CheckExclamationMark() override;
    void OnGoButtonClicked(DailyMissionType type) override;
    int ReplaceDiamondAmount() const override;
    bool IsCompletedButNotDoneExist() const override;
    bool ShowsMission(DailyMissionType type, int value) const override;

    const std::vector<DailyMissionDayInfo>& MissionList() const { return _missionList; }
    const DailyMissionDayInfo& LastFilledDayInfo() const { return mLastFilledDayInfo; }
    bool IsFilled() const { return _filled; }

private:
    void SetRow(DailyMissionItemView* row, int index, int id);
    void MakeStage();
    void ShowItemPreview(const std::string& itemId);
    void HideItemPreview();

    engine::Ref<engine::SceneObject> _stage;
    engine::Ref<ShowroomCharacter> _stageCharacter;
    std::vector<DailyMissionDayInfo> _missionList;
    std::vector<int> _replacePrices;
    DailyMissionDayInfo mLastFilledDayInfo;
    bool _subscribed = false;
    bool _filled = false;
    bool _isFirstTimeShown = true;
    bool _refreshPending = false;
};

} // namespace StudioZorvik::DailyMissions
