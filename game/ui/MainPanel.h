#pragma once
// The one full-screen panel that is both the start menu and the in-run HUD. It never hides itself:
// it lays itself out again whenever the game status changes (menu, run, finish, shop, idle area) and
// when the UI bus asks. Feature entries that are not in the scene are left out of every layout.

#include "game/core/records/GameResult.h"
#include "game/ui/ZorvikPanel.h"

#include "engine/routine/DelayedCall.h"

#include <vector>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

class FirstClickController;
class LeaderboardMenuEntry;
class MenuView;
class LevelBarController;
class MoneyView;
class SaveYourHairView;
class ZorvikButton;

class MainPanel : public ZorvikPanel {
public:
    MoneyView* _moneyView = nullptr;
    engine::Text* _levelText = nullptr;
    engine::Text* _levelNumberText = nullptr;
    LevelBarController* _levelBar = nullptr;
    ZorvikButton* _settingsButton = nullptr;
    engine::SceneObject* _feverAndStartLongerParent = nullptr;
    engine::SceneObject* _bannerWhiteBox = nullptr;
    engine::SceneObject* _diamondDebugButtonGO = nullptr;
    engine::SceneObject* _swipeToPlayGO = nullptr;
    engine::SceneObject* _firstClickControlGO = nullptr;
    FirstClickController* _firstClickController = nullptr;
    engine::SceneObject* _startLongerButtonParent = nullptr;
    engine::SceneObject* _feverObject = nullptr;
    engine::SceneObject* _confetti = nullptr;
    ZorvikButton* _blockerButton = nullptr;
    /// The two columns of menu entries (each with a vertical layout group).
    engine::SceneObject* _rightPanel = nullptr;
    engine::SceneObject* _leftPanel = nullptr;
    LeaderboardMenuEntry* _leaderboardMenuView = nullptr;
    MenuView* _dailyMissionMenuView = nullptr;
    /// The in-run save-your-hair offer (reward icons fly to it).
    SaveYourHairView* _saveYourHairView = nullptr;
    /// The booster-upgrade entry, where the booster information page flies when closed.
    MenuView* _boosterMenuView = nullptr;
    /// The meta features' entries (season pass, booster upgrades ...): initialised with the panel, shown
    /// with the menu and hidden in runs, the shop and the story area.
    std::vector<MenuView*> _featureMenuViews;

    void Initialize(UIManager* uiManager, ZorvikPanelController* panelController) override;

    void SetMainPanelUI();
    void SetInGameUI();
    void SetGameFinishUI();
    void SetShopPanelUI();
    void SetIdleAreaUI();
    void SetEndUI(GameResult gameResult, float delay);
    void BonusLevelStarted();
    void InitializeLevelTexts();
    void ControlGiftBar(bool active) { (void)active; }
    void FirstClickControl(bool active);
    void SwipeToPlayControl(bool active);
    void FeverButtonControl(bool feverButtonActive);
    void ActivateBannerWhiteBox();
    /// The banner box's height by the device kind.
    static float BannerBoxHeight(bool tablet, bool tallerThan16By9);
    void CloseBanner();
    /// Right-column spacing for the bonus-level entry: 20 while it is shown, 50 otherwise.
    void ControlBonusLevelMenuView(bool value);
    void OnSettingsButtonClicked();
    void OnStopBlockerCoroutine();
    /// Keeps each column of menu entries inside its own room, whichever entries show.
    void LateUpdate() override;

private:
    void SetActive(engine::SceneObject* object, bool active);
    void HideFeatureMenuViews();
    void ShowBlockerForAMoment();

    void SetRightColumn(float y, float spacing);
    void HoldSwipeHintUnderScreens();

    engine::DelayedCallHandle _blockerHide;
    float _rightPanelOriginalYPos = 0.0f;
    float _rightPanelOriginalSpacing = 0.0f;
    bool _swipeHintHeld = false;
    bool _handHeld = false;
};

} // namespace StudioZorvik
