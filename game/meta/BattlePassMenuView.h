#pragma once
// The season pass's entry in the main menu and its in-run plus-one. Each time the menu shows the entry it
// banks the pass points of the last run, flies that many point icons into it, advances its bar, shows
// the claimable-prize badge, opens the pass panel by itself when the rules say so, queues the one-time
// invitation popup and runs the season countdown whose end closes the pass. While it animates the
// menu's tap-to-start is off and the blocker is up.

#include "game/framework/ZorvikAction.h"
#include "game/ui/MenuView.h"

#include "engine/core/Math.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class CanvasGroup;
class Collider;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace StudioZorvik {
class UIObjectMovement;
namespace TimeSystem {
class RemainingTimeText;
}
} // namespace StudioZorvik

namespace StudioZorvik::BattlePass {

/// The plus-one that rises over the run when a pass token is touched.
class BattlePassCurrencyView : public engine::Component {
public:
    engine::RectTransform* _iconRect = nullptr;
    engine::RectTransform* _plusOneCircleRect = nullptr;
    float _iconFinalYPos = 120;
    float _plusOneFinalYPos = 160;

    void Initialize(UIManager* uiManager);
    void ShowView(engine::Collider* touched);
    void HideView();
    void OnDestroy() override;
    ~BattlePassCurrencyView() override;

private:
    UIManager* _uiManager = nullptr;
    engine::CanvasGroup* _canvasGroup = nullptr;
    float _iconInitialYPos = 0;
    float _plusOneInitialYPos = 0;
    engine::Sequence _sequence;
    bool _subscribed = false;
};

class BattlePassMenuView : public MenuView {
public:
    TimeSystem::RemainingTimeText* _timerText = nullptr;
    engine::Image* _progressImage = nullptr;
    engine::Text* _progressText = nullptr;
    engine::Text* _claimYourPrizeText = nullptr;
    engine::Text* _badgePrizeCountText = nullptr;
    engine::Text* _nameText = nullptr;
    /// The point icons that fly into the entry, one per token a level can carry.
    std::vector<UIObjectMovement*> _battlePassObjects;
    BattlePassCurrencyView* _currencyView = nullptr;

    static BattlePassMenuView* Instance() { return instance_; }

    void Initialize(UIManager* uiManager) override;
    void ShowView() override;
    void HideView() override;
    void Update() override;
    bool CanShown() override;
    void OnButtonClicked() override;
    void OnFirstTimeShown() override;
    void OnDestroy() override;
    ~BattlePassMenuView() override;

    /// The entry will open the pass panel by itself (the switch is on and P >= K).
    bool IsBattlePassForceLanding() const;
    /// Claimable rewards over tiers 1 .. L + currentPoint / K, both tracks while premium is on.
    static int GetClaimableRewardCount(int currentPoint);
    /// The fly-in and the bar are running (the menu is blocked).
    bool IsAnimating() const { return _animating; }
    /// The points banked at the last showing.
    int GainedPoint() const { return _gainedPoint; }

    void ControlBattlePassForceLanding(int currentPoint);
    void ControlPopupForceLanding();

private:
    void Begin();
    void FlyIn(int icon);
    void SetBattlePassButtonUI();
    void Release();
    void AnimateTexts();
    void StopTexts();
    void Block();
    void KillAll();

    static inline BattlePassMenuView* instance_ = nullptr;
    engine::Vector3 _nameTextStartPosition;
    float _topPoint = 0;
    float _bottomPoint = 0;
    int _oldPoint = 0;
    int _gainedPoint = 0;
    bool _isFinishedIdleArea = false;
    bool _animating = false;
    bool _set = false;
    ZorvikAction<> _onTimeEnded;
    engine::Sequence _nameTextSequence;
    engine::Sequence _buttonScaleSequence;
    engine::Tween _progressFillTween;
    engine::DelayedCallHandle _step;
};

} // namespace StudioZorvik::BattlePass
