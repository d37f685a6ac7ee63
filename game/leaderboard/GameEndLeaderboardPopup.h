#pragma once
// The win screen's mini leaderboard: a fixed column of rows showing the player's current opponents
// with the player's own row among them. The run's hair flies into the player's row, its score counts
// up, and the row climbs past the opponents it overtook; then the rank is refreshed from the service.
// Offline, a no-connection view with a retry button stands in its place.

#include "game/leaderboard/LeaderboardFullCell.h"

#include "game/ui/LeaderboardViews.h"

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace StudioZorvik {

class LeaderboardPanelController;
class ZorvikButton;

class GameEndLeaderboardPopup : public LevelEndLeaderboardPopup {
public:
    /// The row views, top to bottom.
    std::vector<LeaderboardFullCell*> _cells;
    engine::SceneObject* _loadingObject = nullptr;
    engine::SceneObject* _noConnectionObject = nullptr;
    ZorvikButton* _retryConnectionButton = nullptr;
    ZorvikButton* _openLeaderboardPopupButton = nullptr;
    LeaderboardPanelController* _leaderboardPanelController = nullptr;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetData(bool orderCells) override;
    void AddHairScoreToPlayer(int addScore) override;
    void AddScore(int score) { AddHairScoreToPlayer(score); }
    /// Lets the rows with a higher score climb past the rows above, sorts the views by rank and moves
    /// them into their slots.
    void OrderCells();
    bool IsCellsFilled() const { return _isCellsFilled; }

private:
    void SetData(bool orderCells, bool connected);
    void LayOutRows();
    void FillCells(bool orderCells);
    void OpenLeaderboardPopup();
    void RetryConnection();
    LeaderboardFullCell* PlayerCell() const;
    engine::Routine WaitForOpponents();
    engine::Routine AddScoreRoutine(int addScore);
    engine::Routine RefreshRankRoutine();
    engine::Routine RetryRoutine();

    engine::RoutineHandle addScoreRoutine;
    bool mInitialized = false;
    bool _isCellsFilled = false;
};

} // namespace StudioZorvik
