#pragma once
// The seasonal event screen. EventPanelController picks the running event's data (Christmas, else
// Halloween, else Valentine's Day, by their switches) from the event list file; EventPanel shows the
// event's look, a countdown to its end date, and while the theme is locked one unlock button (watch a
// number of rewarded ads, or pay diamonds); once unlocked, a toggle between the event theme and the
// normal theme. The panel also opens by itself after a number of level changes in a run (force
// landing). HalloweenMenuView is the main-menu button that opens it.
//
// Each event's settings (remote keys with their default texts, preference keys) are named in its data,
// so one screen serves every event. The event list file (assets/Data/EventPanels.json):
//     {"events": [{"ThemeType": "halloween_theme", "HeaderEventNameText": "HALLOWEEN", ...,
//                  "EndTime": "halloween_end_time", "EndTimeDefaultValue": "31/10/2022", ...,
//                  "IsUnlocked": "IsHalloweenThemeUnlocked", ...}]}

#include "game/core/records/ThemeType.h"
#include "game/framework/ZorvikAction.h"
#include "game/ui/MenuView.h"
#include "game/ui/ZorvikPanel.h"
#include "game/ui/ZorvikPanelController.h"

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class ScrollRect;
class Text;
class VideoPlayer;
} // namespace engine

namespace StudioZorvik {

namespace TimeSystem {
class RemainingTimeText;
}
class ZorvikButton;

/// One event's look and settings. Sprites are sprite names (the window draws Sprites/<name>.png); the
/// clip is a video clip file (see engine::VideoPlayer).
struct EventPanelData {
    StudioZorvik::ThemeType ThemeType = StudioZorvik::ThemeType::normal_theme;
    std::string Background;
    std::string ExitButton;
    engine::Color ExitButtonColor{1, 1, 1, 1};
    std::string DescriptionText;
    engine::Color DescriptionTextColor{1, 1, 1, 1};
    engine::Color DescriptionTextOutlineColor{0, 0, 0, 1};
    std::string HeaderBackground;
    std::string HeaderEventNameText;
    engine::Color HeaderEventNameTextColor{1, 1, 1, 1};
    engine::Color HeaderTimeTextColor{1, 1, 1, 1};
    /// Kept with the data; the unlocked text keeps its own colour.
    engine::Color HeaderUnlockedTextColor{1, 1, 1, 1};
    engine::Color EnabledTextColor{1, 1, 1, 1};
    std::string EnabledOnSprite;
    std::string EnabledOffSprite;
    std::string EnableOnOffButton;
    std::string VideoPanelFrame;
    std::string VideoPanelClip;
    std::string RewardsSprite;
    std::string RewardsText;
    engine::Color RewardsTextColor{1, 1, 1, 1};
    std::string ClaimButtonSprite;
    engine::Color ClaimButtonTextColor{1, 1, 1, 1};
    engine::Color ClaimButtonTextShadowColor{0, 0, 0, 0.5f};
    engine::Color ClaimButtonTextOutlineColor{0, 0, 0, 1};
    std::string WatchButtonSprite;
    engine::Color WatchButtonTextColor{1, 1, 1, 1};
    engine::Color WatchButtonTextShadowColor{0, 0, 0, 0.5f};
    engine::Color WatchButtonTextOutlineColor{0, 0, 0, 1};
    std::string WatchButtonWatchSprite;
    std::string EndTime, EndTimeDefaultValue;
    /// Named with the data; the panel does not read it.
    std::string DailyMissionActive, DailyMissionActiveDefaultValue;
    std::string UnlockType, UnlockTypeDefaultValue;
    std::string UnlockDiamondAmount, UnlockDiamondAmountDefaultValue;
    std::string UnlockRewardedAmount, UnlockRewardedAmountDefaultValue;
    std::string ForceLanding, ForceLandingDefaultValue;
    // Preference keys.
    std::string IsEnded, IsUnlocked, ForceLandingDone, ForceLandingLevelCount, RewardedCount;
};

/// Every event's data; read from its file.
struct EventPanelList {
    std::vector<EventPanelData> EventPanelDataList;
    bool FromJson(std::string_view text, std::string_view origin);
};

class EventPanel;

class EventPanelController : public ZorvikPanelController {
public:
    /// The event list file.
    std::string _eventPanelList = "Data/EventPanels";

    void Initialize(UIManager* uiManager, int activeIndex) override;
    /// The running event's data, or none when no event switch is on.
    const EventPanelData* GetActiveEventPanelData();
    EventPanel* Panel() const { return _eventPanel; }

private:
    EventPanelList _list;
    bool _loaded = false;
    EventPanel* _eventPanel = nullptr;
};

class EventPanel : public ZorvikPanel {
public:
    // Scene references.
    engine::Image* _background = nullptr;
    engine::Text* _descriptionText = nullptr;
    ZorvikButton* _exitButton = nullptr;
    engine::SceneObject* _headerContainer = nullptr;
    engine::Text* _eventNameText = nullptr;
    TimeSystem::RemainingTimeText* _timerText = nullptr;
    engine::SceneObject* _unlockedText = nullptr;
    engine::SceneObject* _enableContainer = nullptr;
    engine::Text* _enableText = nullptr;
    ZorvikButton* _enableButton = nullptr;
    engine::Image* _enableButtonImage = nullptr;
    engine::Image* _toggleImage = nullptr;
    engine::SceneObject* _themeInfoContainer = nullptr;
    engine::ScrollRect* _themeScrollRect = nullptr;
    engine::SceneObject* _rewardsImageContainer = nullptr;
    engine::VideoPlayer* _videoPlayer = nullptr;
    engine::Image* _videoPanelFrame = nullptr;
    engine::Image* _rewardsImage = nullptr;
    engine::Text* _rewardsText = nullptr;
    ZorvikButton* _claimButton = nullptr;
    engine::Text* _claimButtonText = nullptr;
    engine::Text* _diamondPriceText = nullptr;
    ZorvikButton* _watchRewardedButton = nullptr;
    engine::Text* _watchButtonText = nullptr;
    engine::Text* _rewardedCountText = nullptr;
    engine::Image* _watchRewardedWatchImage = nullptr;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void OnHide() override;

    void OnEnableButtonClicked();
    void OnClaimButtonClicked();
    void OnWatchRewardedButtonClicked();
    void OnRewardedFinished();
    void UnlockEventTheme();
    /// After every level change: counts toward the force landing and opens the panel when due.
    void InitializationOnMainPanel();

    const EventPanelData* ActiveData() const { return _activeEventPanelData; }
    int DiamondPrice() const { return _diamondPriceAmount; }
    int RewardedAmount() const { return _rewardedAmount; }
    int UnlockTypeValue() const { return _eventUnlockType; }

    // The active event's preferences.
    int EventRewardedCount() const;
    void SetEventRewardedCount(int value);
    bool EventForceLandingDone() const;
    void SetEventForceLandingDone(bool value);
    int EventForceLandingLevelCount() const;
    void SetEventForceLandingLevelCount(int value);
    bool IsEventThemeUnlocked() const;
    void SetIsEventThemeUnlocked(bool value);
    bool IsEventEnded() const;
    bool IsEventThemeActive() const;

    void OnDestroy() override;

private:
    void SetLockedLook();
    void SetUnlockedLook();
    void ApplyLook();
    /// The event's name, description and rewards in the active language.
    void ShowTexts();
    void MoveKnob(bool on);
    engine::Routine ScrollRoutine();
    std::string ThemeName() const;

    EventPanelController* _eventPanelController = nullptr;
    const EventPanelData* _activeEventPanelData = nullptr;
    engine::RectTransform* _headerContainerRect = nullptr;
    engine::RectTransform* _themeInfoContainerRect = nullptr;
    // Where the scene lays the two containers; the unlocked look moves them from there.
    engine::Vector2 _headerHome;
    engine::Vector2 _infoHome;
    int _diamondPriceAmount = 0;
    int _rewardedAmount = 0;
    int _eventForceLanding = 0;
    bool _eventDailyMissionActive = true;
    int _eventUnlockType = 0;
    std::string _onButtonSprite;
    std::string _offButtonSprite;
    bool _subscribed = false;
    bool _unlocking = false;
    bool _countdownStarted = false;
    ZorvikHandler<> _onNextLevelLoaded;
};

/// The main menu's Halloween button.
class HalloweenMenuView : public MenuView {
public:
    /// The countdown to the event's end under the button.
    TimeSystem::RemainingTimeText* _timerText = nullptr;

    /// Also hears ThemeManager::OnSetDefaultUI: once the event is over the button goes at once.
    void Initialize(UIManager* uiManager) override;
    void OnFirstTimeShown() override;
    void OnDestroy() override;
    bool CanShown() override;
    void ShowView() override;
    void HideView() override;
    void OnButtonClicked() override;

private:
    bool _subscribed = false;
    ZorvikHandler<> _onSetDefaultUI;
};

} // namespace StudioZorvik
