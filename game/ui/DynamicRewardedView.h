#pragma once
// The win screen's swinging multiplier meter: an arrow swings over five slots, the rewarded button
// always shows the reward of the slot under the arrow, and a press stops the arrow, shows a rewarded
// video and pays the level's reward times that slot's multiplier. Without the video the plain reward
// is paid through the meter's Get.
//
// The leaderboard variant credits the plain reward as soon as it is shown, offers the ad for the
// rest of the multiplied reward (hair score included) and is left through its own Get or Continue,
// which never advance the level again: it was stored when the win screen opened.

#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/DelayedCall.h"
#include "engine/routine/Routine.h"

#include <vector>

namespace engine {
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {

class UIManager;
class GameWinPanel;
class DynamicRewardMultiplier;
class ZorvikButton;

class DynamicRewardedView : public engine::Component {
public:
    static inline ZorvikAction<> OnDynamicRewardedSuccesfullyMultipliedBy5;

    std::vector<engine::Text*> _multiplierTexts;
    float _animationTime = 0.6f;
    float _rotationBorder = 25.0f;
    engine::Transform* _arrowPivotPoint = nullptr;
    ZorvikButton* _dynamicRewardedButton = nullptr;
    ZorvikButton* _getButton = nullptr;
    engine::Text* _getButtonText = nullptr;
    engine::Text* _buttonDiamondText = nullptr;
    engine::Transform* _buttonDiamondImage = nullptr;
    // The leaderboard variant.
    ZorvikButton* _continueButton = nullptr;
    engine::Text* _buttonHairText = nullptr;
    engine::Transform* _diamondRewardIcon = nullptr;
    engine::Text* _rewardPlusText = nullptr;
    engine::Text* _hairPlusText = nullptr;

    bool RewardedClaimed = false;

    void Initialize(UIManager* uiManager, GameWinPanel* winPanel);
    void Show(bool isLeaderboardDynamic);
    void Hide();
    /// Leaves the meter on screen with every button off (leaderboard screen without the meter).
    void HideDynamicRW();
    /// The plain claim has been taken: the meter offers nothing more in this showing.
    void Disarm();

    /// The slot under an arrow at this angle (degrees, brought into -180..180 and clamped to the swing).
    int SlotAt(float angle) const;
    void CheckStopPoint();
    int LastIndex() const { return _lastIndex; }
    int RewardMoney() const { return _rewardMoney; }
    int RewardHair() const { return _rewardHair; }
    bool IsLeaderboardDynamic() const { return _isLeaderboardDynamic; }
    const std::vector<int>& Multipliers() const { return _multipliers; }

    void OnDynamicRewardedButtonClicked();
    void GetButton();
    void ContinueButton();

    /// The multiplier label of a slot (0 to 4), or nothing.
    DynamicRewardMultiplier* SlotLabel(int slot) const;

private:
    void SetMultipliers();
    void ResetSlotLabels();
    void StartDynamicAnimation();
    void StopArrow();
    void HasRewardedProcess(bool hasRewarded);
    void OnDynamicRewardedFinished();
    void OnDynamicRewardedSkippedOrFailed();
    void ControlDynamicRWButton(bool interactable, bool active);
    void ControlGetButton(bool interactable, bool active);
    void Compute(int slot);
    void SetButtonTexts();
    void ControlContinueButton(bool interactable, bool active);
    void ShowGetScaledIn();
    engine::Routine LeaderboardRoutine(int ticket);
    engine::Routine ContinueRoutine();
    void LeaveLeaderboardVariant();
    void PayLeaderboardAd();

    UIManager* _uiManager = nullptr;
    GameWinPanel* _winPanel = nullptr;
    std::vector<int> _multipliers;
    std::vector<engine::Color> _slotColors;
    engine::Vector3 _getButtonScale{1, 1, 1};
    int _rewardMoney = 0;
    int _rewardHair = 0;
    int _lastIndex = 2;
    bool _armed = false;
    bool _isLeaderboardDynamic = false;
    bool _left = false;
    int _showTicket = 0;
    bool _bound = false;
    engine::DelayedCallHandle _showGet;
};

} // namespace StudioZorvik
