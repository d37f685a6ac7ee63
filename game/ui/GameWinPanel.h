#pragma once
// The win screen: the level's reward taken plainly (Get, shown after a short wait) or multiplied after
// a rewarded ad (claim x3, or the swinging meter on meter levels). A claim starts the reward flight,
// which credits the diamonds and leads to the next level. One claim per showing: the first claim dims
// both buttons and later presses, or a late ad result, pay nothing more.

#include "game/ui/ZorvikPanel.h"

#include "engine/routine/DelayedCall.h"
#include "engine/routine/Routine.h"

#include <string>

namespace engine {
class CanvasGroup;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {

class DynamicRewardedView;
class LevelEndLeaderboardPopup;
class GameEndPanelController;
class ZorvikButton;

class GameWinPanel : public ZorvikPanel {
public:
    enum class WinPanelType { Default = 0, Leaderboard = 1, Bonus = 3 };

    WinPanelType _winPanelType = WinPanelType::Default;
    ZorvikButton* _getButton = nullptr;
    engine::Text* _getButtonRewardText = nullptr;
    ZorvikButton* _claimX3Button = nullptr;
    engine::Text* _claimButtonRewardText = nullptr;
    engine::Text* _adMultiplierText = nullptr;
    engine::Transform* _claimDiamondPosition = nullptr;
    DynamicRewardedView* _defaultDynamicRewardedView = nullptr;
    // The leaderboard variant.
    DynamicRewardedView* _leaderboardDynamicRewardedView = nullptr;
    engine::Text* _remainingTimeText = nullptr;
    LevelEndLeaderboardPopup* _leaderboardPopup = nullptr;
    engine::Transform* _leaderboardDiamondIcon = nullptr;
    engine::Text* _rewardDiamondText = nullptr;
    engine::Text* _rewardHairText = nullptr;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void OnHide() override;
    void Update() override;

    /// Writes the time left in the leaderboard week (after a moment; below a day it runs each frame).
    void ShowRemainingText();
    /// The week's time text for whole days left; `current` is the text's content now.
    static std::string RemainingDaysText(int days, const std::string& current,
                                         const std::string& daysCaption);

    void SetButtonInteractable(bool interactable);
    void SetGameWinFields();
    void OnGetButtonClicked();
    void OnClaimX3ButtonClicked();
    void OnClaimX3ButtonRewardedFinished();
    void OnClaimX3ButtonRewardedSkippedOrFailed();

    /// A claim flight was raised in this showing.
    bool Claimed() const { return _claimed; }

private:
    void RaiseClaimFlight(engine::Transform* from, bool multiplied);
    bool IsMeterLevel() const;
    void ShowLeaderboardBranch();
    void StartClaimPulse();
    void ShowGetAfterWaiting(bool meter);
    engine::Routine LeadOnAfter(float seconds);

    GameEndPanelController* _gameEndPanelController = nullptr;
    engine::CanvasGroup* _getButtonAlphaGroup = nullptr;
    engine::CanvasGroup* _claimX3AlphaGroup = nullptr;
    engine::DelayedCallHandle _showGet;
    bool _claimed = false;
    bool _bound = false;
    bool _showShortTime = false;
    /// The level's diamonds were credited when the screen was shown (leaderboard variant).
    bool _creditedAtShow = false;
    engine::DelayedCallHandle _remainingText;
};

} // namespace StudioZorvik
