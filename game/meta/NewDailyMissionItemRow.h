#pragma once
// One mission row of the daily-missions screen: the text, a progress bar and count, and one of the
// button contents (go with replace, watch an ad, Done, a tick), or the greyed look of a past day.

#include "game/meta/DailyMissionTypes.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {
class ZorvikButton;
}

namespace StudioZorvik::DailyMissions {

class DailyMissionsScreen;
class DailyMissionReplacePopup;

class NewDailyMissionItemRow : public engine::Component {
public:
    engine::Text* DescriptionText = nullptr;
    engine::Image* ProgressFillImage = nullptr;
    engine::Image* _progressBackFillImage = nullptr;
    engine::Text* ProgressText = nullptr;
    engine::Image* MainBGImage = nullptr;
    engine::SceneObject* _ripImage = nullptr;
    engine::Color _defaultBGColor{1, 1, 1, 1};
    engine::Color _passedBGColor{0.55f, 0.55f, 0.6f, 1};
    engine::Color _defaultPprogressBackFillImageColor{0.2f, 0.2f, 0.3f, 1};
    engine::Color _passedPprogressBackFillImageColor{0.4f, 0.4f, 0.45f, 1};
    engine::Color _inProgressFillColor{0.76f, 0.09f, 0.36f, 1};
    engine::Color _completedFillColor{0.12f, 0.5f, 0.24f, 1};

    ZorvikButton* RewardedWatchButton = nullptr;
    ZorvikButton* GoButton = nullptr;
    ZorvikButton* ReplaceButton = nullptr;
    ZorvikButton* DoneButton = nullptr;
    engine::SceneObject* RewardedWatchButtonContent = nullptr;
    engine::SceneObject* GoButtonContent = nullptr;
    engine::SceneObject* DoneButtonContent = nullptr;
    engine::SceneObject* TickContent = nullptr;
    engine::SceneObject* ReplaceContent = nullptr;

    bool isCompleted = false;
    DailyMission lastUpdatedMission;
    DailyMissionNameDetail lastUpdatedDetail;
    /// The screen the row belongs to (the live or the older layout).
    DailyMissionsScreen* dailyMissionsPanel = nullptr;
    int ItemIndex = 0;
    int missionId = 0;

    void Initialize(DailyMissionsScreen* panel);
    void SetData(const DailyMission& mission, const DailyMissionNameDetail& detail,
                 DailyMissionReplacePopup* popup, int itemIndex, int id);
    void SetProgressData(const DailyMission& mission);
    void SetContent(const DailyMissionNameDetail& detail);
    void ProgressMaded();
    void SetPassedUI();

    void DoneButtonOnClick();
    void GoButtonOnClick();
    void ReplaceButtonOnClick();
    void OnRewardedWatchButtonClicked();

    bool IsCompletedButNotDone() const;
    const std::string& ShownText() const { return _shownText; }

    void OnEnable() override;

private:
    void SetButtonFuncs();
    void SetDescriptionText(const DailyMission& mission, const DailyMissionNameDetail& detail);
    void CloseAllContents();

    DailyMissionReplacePopup* _replacePopup = nullptr;
    std::string _shownText;
    bool _hasData = false;
};

} // namespace StudioZorvik::DailyMissions
