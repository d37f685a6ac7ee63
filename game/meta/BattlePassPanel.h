#pragma once
// The full-screen season-pass panel: a recycling list with one row per tier (free and premium reward),
// the bar towards the next tier, the premium unlock button ("UNLOCK watched/needed"), the season
// countdown and the info buttons. It animates tier unlocks when banked points reach a tier, skips, and
// the premium unlock row by row.

#include "game/meta/BattlePassData.h"
#include "game/ui/ZorvikPanel.h"

#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ListView.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {
class ZorvikButton;
namespace TimeSystem {
class RemainingTimeText;
}
} // namespace StudioZorvik

namespace StudioZorvik::BattlePass {

class BattlePassPanelController;

/// One tier's row.
class BattlePassRowView : public engine::CellView {
public:
    std::string _tickSprite = "tick";
    std::string _lockSprite = "lock";
    engine::Text* _tierIndexText = nullptr;
    ZorvikButton* _skipTierButton = nullptr;
    engine::Image* _topLine = nullptr;
    engine::Image* _bottomLine = nullptr;
    engine::Image* _tierFillImage = nullptr;
    engine::Image* _tierTextBackgroundImage = nullptr;
    engine::Image* _giftImage = nullptr;
    engine::Image* _shineImage = nullptr;
    ZorvikButton* _freeRewardButton = nullptr;
    engine::Image* _freeRewardImage = nullptr;
    engine::Image* _freeRewardStatusImage = nullptr;
    engine::Text* _freeRewardMessageBoxText = nullptr;
    ZorvikButton* _freeRewardMessageButton = nullptr;
    engine::Text* _freeRewardItemDescriptionText = nullptr;
    ZorvikButton* _premiumRewardButton = nullptr;
    engine::Image* _premiumRewardImage = nullptr;
    engine::Image* _premiumRewardStatusImage = nullptr;
    engine::Text* _premiumRewardMessageBoxText = nullptr;
    ZorvikButton* _premiumRewardMessageButton = nullptr;
    engine::Text* _premiumRewardItemDescriptionText = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void SetData(BattlePassPanelController* panelController, BattlePassTierData* tierData);
    void UnlockTier(std::function<void()> onComplete);
    void UnlockPremiumReward(float duration);
    void FillBorders();
    void CloseBorders();
    void SetRewardItemsUI();

    /// The display state of a track (tests and the headless play).
    BattlePassRewardItemStatus Status(bool isPremium) const;
    int TierIndex() const { return _tierData ? _tierData->TierIndex : -1; }
    void OnClaimButtonClicked(bool isPremium);
    void OnMessageButtonClicked(bool isPremium);
    void OnSkipButtonClicked();
    /// The open message box text of a track, empty when closed.
    std::string MessageText(bool isPremium) const;
    void CloseMessageBox();

private:
    void Bind();
    void Unbind();
    void OnPremiumActivated();
    void Bob(ZorvikButton* button, engine::Sequence& sequence);

    BattlePassPanelController* _panelController = nullptr;
    BattlePassTierData* _tierData = nullptr;
    engine::Sequence _freeRewardButtonSequence;
    engine::Sequence _premiumRewardButtonSequence;
    engine::DelayedCallHandle _messageClose[2];
    float _rewardButtonStartY = 0;
    bool _startYKnown = false;
    bool _bound = false;
    bool _listeningToController = false;
    bool _listeningToScroll = false;
};

class BattlePassPanel : public ZorvikPanel, public engine::IListViewDataSource {
public:
    static constexpr float RowHeight = 365.0f;
    static constexpr float PremiumStep = 0.75f;

    ZorvikButton* _exitButton = nullptr;
    ZorvikButton* _unlockPremiumButton = nullptr;
    ZorvikButton* _infoPopupButton = nullptr;
    ZorvikButton* _progressBarButton = nullptr;
    TimeSystem::RemainingTimeText* _battlePassTimeText = nullptr;
    engine::Image* _progressBarImage = nullptr;
    engine::Text* _progressBarText = nullptr;
    engine::Text* _nextTierText = nullptr;
    engine::Text* _unlockPremiumButtonText = nullptr;
    engine::RectTransform* _unlockPremiumButtonShineRect = nullptr;
    engine::RectTransform* _premiumTextShineRect = nullptr;
    engine::ListView* _scroller = nullptr;
    BattlePassRowView* _rowTemplate = nullptr;
    float _rowHeight = RowHeight;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;
    void OnShown() override;
    void OnHide() override;
    void Update() override;
    void SetData(std::vector<BattlePassTierData>* datas) { _tierDatas = datas; }
    void SkipTier();

    int GetNumberOfCells(engine::ListView* list) override;
    float GetCellViewSize(engine::ListView* list, int dataIndex) override;
    engine::CellView* GetCellView(engine::ListView* list, int dataIndex, int cellIndex) override;

    /// The row shown for a tier, or none.
    BattlePassRowView* RowOf(int tierIndex) const;
    /// The points the bar shows.
    int ActivePointCount() const { return _activePointCount; }
    /// A tier-up, skip or premium animation is running.
    bool IsAnimating() const { return _tierUpPending || _animating; }
    /// The row the list was last told to scroll to (never below the first).
    int LastScrollTarget() const { return _lastScrollTarget; }

    void OnExitButtonClicked();
    void OnUnlockPremiumButtonClicked();
    void OnPremiumAdFinished();

private:
    void FillProgressBar();
    void PositionList();
    void ScrollTo(int row, float time, std::function<void()> onComplete = {});
    void JumpTo(int row);
    void StartTierUp();
    void FinishTierUp();
    void Complete(bool tweenFill);
    void StartPremiumAnimation();
    void PremiumStepAt(int tier);
    void EndPremiumAnimation();
    void RefreshPremiumButtonText();
    void SetBar(float fill, const std::string& text);
    void StartShine();

    BattlePassPanelController* _battlePassPanelController = nullptr;
    std::vector<BattlePassTierData>* _tierDatas = nullptr;
    std::vector<engine::Ref<BattlePassRowView>> _cells;
    engine::Sequence _shineSequence;
    engine::Tween _unlockShineAnimation;
    engine::DelayedCallHandle _layoutCall;
    engine::DelayedCallHandle _stepCall;
    int _activePointCount = 0;
    float _unlockButtonShineStartX = 0;
    bool _tierUpPending = false;
    bool _animating = false;
    int _lastScrollTarget = 0;
    int _scrollListener = 0;
    bool _timerSet = false;
};

} // namespace StudioZorvik::BattlePass
