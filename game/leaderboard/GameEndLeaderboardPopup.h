#pragma once
// The win screen's mini leaderboard: a few rows of the running week around the player. SetData fills
// them from the local snapshot (or shows that there is no connection); AddHairScoreToPlayer flies hair
// icons to the player's row, counts its score up over 1 s and then puts the rows in order again.

#include "game/leaderboard/LeaderboardLocalData.h"

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StudioZorvik {

class GameEndLeaderboardPopup : public engine::Component {
public:
    /// One row object each; its children "Rank", "Name" and "Score" carry texts.
    std::vector<engine::SceneObject*> _rows;
    engine::SceneObject* _noConnectionObject = nullptr;

    void OnDestroy() override;
    void SetData(bool orderCells);
    void AddHairScoreToPlayer(int addScore);

    /// The player's score as the rows show it (tests).
    int ShownPlayerScore() const { return _shownPlayerScore; }
    /// The player's place in the week, 1 first (0 without data).
    int PlayerRank() const { return _playerRank; }
    /// The row that shows the player, none without data.
    engine::SceneObject* PlayerRow() const { return _playerRow; }

private:
    void Fill();

    std::vector<LeaderboardData> _entries;
    int _shownPlayerScore = 0;
    int _playerRank = 0;
    engine::SceneObject* _playerRow = nullptr;
};

} // namespace StudioZorvik
