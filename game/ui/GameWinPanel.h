#pragma once
// The win screen: the level's reward taken plainly (Get, shown after a short wait) or multiplied after
// a rewarded ad (claim x3, or the swinging meter on meter levels). A claim starts the reward flight,
// which credits the diamonds and leads to the next level. One claim per showing: the first claim dims
// both buttons and later presses, or a late ad result, pay nothing more.

#include "game/ui/ZorvikPanel.h"

#include "engine/routine/DelayedCall.h"

namespace engine {
class CanvasGroup;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {

class DynamicRewardedView;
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

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void OnHide() override;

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

    GameEndPanelController* _gameEndPanelController = nullptr;
    engine::CanvasGroup* _getButtonAlphaGroup = nullptr;
    engine::CanvasGroup* _claimX3AlphaGroup = nullptr;
    engine::DelayedCallHandle _showGet;
    bool _claimed = false;
    bool _bound = false;
};

} // namespace StudioZorvik
