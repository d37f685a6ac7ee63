#pragma once
// The level-end chain: turns a run's result (UIManager::OnGameEnd) into the win or the fail screen
// after the given delay, and, once the reward has been paid (UIManager::OnCallAfterMoneyFly), into
// the next level.
//
// Panels by index: 0 the default win screen, 1 the leaderboard win screen, the fail screen at any
// index (found by its type), 4 the bonus win screen.

#include "game/core/records/GameResult.h"
#include "game/ui/ZorvikPanelController.h"

#include "engine/routine/DelayedCall.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace StudioZorvik {

class GameWinPanel;
class GameFailPanel;

class GameEndPanelController : public ZorvikPanelController {
public:
    engine::SceneObject* _tapAndHold = nullptr;

    /// Whether the next-level step may advance the stored level; set at every game end.
    bool IncrementLevel = true;
    int completedScoreEvent = -1;
    int CollectedDiamondEvent = -1;

    void Initialize(UIManager* uiManager, int activeIndex) override;
    void HidePanel() override;

    void OnGameEnd(GameResult gameResult, float delay);
    void OpenWinPanel();
    void CallAfterMoneyFly(bool incrementLevel);
    void NextButton(bool incrementLevel);
    void TapAndHoldTutorial(bool open);
    /// "level_" and the id of the level being played, the bonus-level events' "LevelID".
    static std::string LevelIdParameter();

    GameWinPanel* WinPanel() const { return _gameWinPanel; }
    GameWinPanel* BonusWinPanel() const { return _bonusWinPanel; }
    GameFailPanel* FailPanel() const { return _gameFailPanel; }
    /// The result step is scheduled and has not run yet.
    bool ResultPending() const { return _resultStep.IsAlive(); }

private:
    void ResultStep(GameResult gameResult);

    GameWinPanel* _gameWinPanel = nullptr;
    GameFailPanel* _gameFailPanel = nullptr;
    GameWinPanel* _bonusWinPanel = nullptr;
    engine::DelayedCallHandle _resultStep;
};

} // namespace StudioZorvik
