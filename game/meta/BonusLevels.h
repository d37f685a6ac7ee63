#pragma once
// Bonus levels: extra hand-made levels outside the level order. The main menu's button opens a popup
// listing one row per bonus level; rows unlock one after another. Playing a row costs one rewarded ad;
// the first win of the newest row unlocks the next row (with an animation the next time the list
// opens). The list opens by itself once after a number of levels, and again after every won bonus
// level. BonusLevelPopupPanel::OnBonusLevelStart carries the chosen level's id to the game manager.

#include "game/framework/ZorvikAction.h"
#include "game/ui/MenuView.h"
#include "game/ui/ZorvikPopupPanel.h"

#include "engine/core/Component.h"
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
} // namespace engine

namespace StudioZorvik {

class BonusLevelPopupPanel;
class ZorvikButton;

/// One row's data: the level it starts, its picture and slogan.
struct BonusLevelRowData {
    int Level = 0;
    std::string LevelImage;
    std::string LevelSlogan;
};

/// The completion rule of `bonus_level_logic`: 1 one win, 2 three wins (tries shown), other never.
struct BonusLevelLogic {
    static int MaxCompleteCount(int logic);
    static bool IsComplete(int logic, int wins);
};

class BonusLevelRow : public engine::Component {
public:
    engine::Image* _levelImage = nullptr;
    engine::Text* _levelSlogan = nullptr;
    engine::SceneObject* _triesPanel = nullptr;
    engine::Text* _levelCompleteCount = nullptr;
    ZorvikButton* _playButton = nullptr;
    engine::Image* _borderImage = nullptr;
    engine::Image* _topFillImage = nullptr;
    engine::Image* _bottomFillImage = nullptr;
    engine::SceneObject* _lockImage = nullptr;
    engine::SceneObject* _checkImage = nullptr;
    engine::Color _levelImageLockedColor{0.35f, 0.35f, 0.45f, 1};
    engine::Color _borderLockedColor{0.3f, 0.3f, 0.4f, 1};
    engine::Color _borderUnlockedColor{1.0f, 0.75f, 0.1f, 1};

    void Initialize(UIManager* uiManager, BonusLevelPopupPanel* popup, const BonusLevelRowData& data);
    void LockRow();
    void UnlockRow();
    void UnlockRowAnimation(float time);
    void SetComplete(bool withAnimation, float time);
    void SetCurrentRow();
    void ControlTopAndBottomFill(bool on);
    void UpdateTriesCount(int rowIndex);
    int GetMaxCompleteCount() const;
    void OnPlayButtonClicked();
    void OnRewardedFinished();

    const BonusLevelRowData& Data() const { return _bonusLevelRowData; }
    bool IsPlayable() const;
    bool IsCompleteLook() const;
    bool IsLockedLook() const;

private:
    void Fill(float from, float to, float time, std::function<void()> done);
    UIManager* _uiManager = nullptr;
    BonusLevelPopupPanel* _bonusLevelPopupPanel = nullptr;
    BonusLevelRowData _bonusLevelRowData;
    int _unlockTicket = 0;
};

class BonusLevelPopupPanel : public ZorvikPopupPanel {
public:
    /// The chosen bonus level's id, after the row's rewarded ad.
    static inline ZorvikAction<int> OnBonusLevelStart;

    engine::SceneObject* _bonusLevelRowPrefab = nullptr;
    std::vector<BonusLevelRowData> _bonusLevels;
    engine::ScrollRect* _scrollRect = nullptr;
    /// The list's viewport and the content the rows go into (handed to the scroll view).
    engine::RectTransform* _viewport = nullptr;
    engine::RectTransform* _content = nullptr;
    ZorvikButton* _exitButton = nullptr;

    void Initialize(UIManager* uiManager, PopupPanelController* popupPanelController) override;
    void OnShown() override;
    void OnDestroy() override;
    bool IsBonusLevelCompleted(int rowIndex) const;
    void StartBonusLevel(int levelId, BonusLevelRow* row);
    void OnExitButtonClicked();
    void OnBonusLevelComplete();
    void ScrollToTarget(engine::RectTransform* row, float time);

    const std::vector<BonusLevelRow*>& Rows() const { return _bonusLevelRows; }
    int LastUnlockedRowIndex() const { return _lastUnlockedRowIndex; }
    bool NextRowUnlocked() const { return _nextRowUnlocked; }

    static constexpr float RowSpacing = 20;

private:
    void PlaceRow(BonusLevelRow* row, std::size_t index);
    engine::Routine UnlockNextRow();
    int IndexOf(const BonusLevelRow* row) const;
    std::vector<BonusLevelRow*> _bonusLevelRows;
    bool _firstTimeInSession = false;
    int _lastUnlockedRowIndex = 0;
    bool _nextRowUnlocked = false;
    BonusLevelRow* _selectedRow = nullptr;
    bool _subscribed = false;
};

class BonusLevelMenuView : public MenuView {
public:
    ZorvikButton* _openLockedFeatureInfoPanelButton = nullptr;
    engine::SceneObject* _colorEffect = nullptr;
    engine::Image* _background = nullptr;
    engine::Color _lockedColor{0.35f, 0.35f, 0.45f, 1};
    engine::Color _defaultColor{0.75f, 0.2f, 0.45f, 1};

    void Initialize(UIManager* uiManager) override;
    void ShowView() override;
    void HideView() override;
    bool Showable() const;
    void CheckForceLanding();
    void OnButtonClicked() override;
    void NextLevelLoaded();
    void BonusLevelComplete();
    void OpenLockedFeatureInfoPanelButtonClicked();
    void OnDestroy() override;

    int BonusLevelStartLevel() const { return _bonusLevelStartLevel; }

private:
    int _bonusLevelStartLevel = -1;
    bool _canForceLand = false;
    bool _subscribedLevels = false;
    bool _subscribedComplete = false;
    ZorvikHandler<> _onNextLevelLoaded;
};

} // namespace StudioZorvik
