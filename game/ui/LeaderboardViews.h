#pragma once
// The leaderboard's parts that the menu and the level-end screens hold: its entry in the main menu and
// the small list of the win screen. The leaderboard's views derive from these; the screens name them
// here, so the UI does not include the leaderboard.

#include "engine/core/Component.h"

namespace StudioZorvik {

class UIManager;
class ZorvikButton;

class LeaderboardMenuEntry : public engine::Component {
public:
    virtual void Initialize(UIManager* uiManager) = 0;
    virtual void ShowView() = 0;
    virtual void HideView() = 0;
    /// The entry's button (the information panel closes toward it); none when unbound.
    virtual ZorvikButton* EntryButton() const = 0;
};

class LevelEndLeaderboardPopup : public engine::Component {
public:
    /// Fills the list from the stored week (orderCells: the rows move to their places at once).
    virtual void SetData(bool orderCells) = 0;
    /// Adds the run's hair score to the player's row.
    virtual void AddHairScoreToPlayer(int addScore) = 0;
};

} // namespace StudioZorvik
