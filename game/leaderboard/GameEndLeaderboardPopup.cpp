#include "game/leaderboard/GameEndLeaderboardPopup.h"

#include "game/ui/UIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace StudioZorvik {

namespace {

void SetChildText(engine::SceneObject* row, const char* child, const std::string& value) {
    if (engine::Transform* t = row->GetTransform()->Find(child))
        if (auto* text = t->GetSceneObject()->GetComponent<engine::Text>()) text->SetText(value);
}

} // namespace

void GameEndLeaderboardPopup::OnDestroy() {
    engine::Tween::KillTarget(this);
}

void GameEndLeaderboardPopup::SetData(bool orderCells) {
    engine::Tween::KillTarget(this);
    const std::optional<LocalLbData>& week = LeaderboardLocalData::currentLbData;
    const bool hasData = week.has_value() && week->playerData.has_value();
    if (_noConnectionObject != nullptr) _noConnectionObject->SetActive(!hasData);
    _entries.clear();
    _playerRow = nullptr;
    _playerRank = 0;
    if (!hasData) {
        for (engine::SceneObject* row : _rows)
            if (row != nullptr) row->SetActive(false);
        return;
    }
    LeaderboardData player = *week->playerData;
    player.isPlayer = true;
    _shownPlayerScore = player.score;
    _entries = week->opponents;
    _entries.push_back(player);
    (void)orderCells; // the rows are always shown in order; the count-up reorders them again
    Fill();
}

void GameEndLeaderboardPopup::Fill() {
    for (LeaderboardData& e : _entries)
        if (e.isPlayer) e.score = _shownPlayerScore;
    // Ties keep the player below the opponents who reached the score first.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const LeaderboardData& a, const LeaderboardData& b) {
                         if (a.score != b.score) return a.score > b.score;
                         return !a.isPlayer && b.isPlayer;
                     });
    const auto player =
        std::find_if(_entries.begin(), _entries.end(), [](const LeaderboardData& e) { return e.isPlayer; });
    const int playerIndex = static_cast<int>(player - _entries.begin());
    _playerRank = playerIndex + 1;

    // The top rows, with the player's row last when the player is below them.
    const int rows = static_cast<int>(_rows.size());
    std::vector<int> shown;
    for (int i = 0; i < static_cast<int>(_entries.size()) && static_cast<int>(shown.size()) < rows; ++i)
        shown.push_back(i);
    if (rows > 0 && playerIndex >= rows) shown.back() = playerIndex;

    _playerRow = nullptr;
    for (int r = 0; r < rows; ++r) {
        engine::SceneObject* row = _rows[static_cast<std::size_t>(r)];
        if (row == nullptr) continue;
        if (r >= static_cast<int>(shown.size())) {
            row->SetActive(false);
            continue;
        }
        const int index = shown[static_cast<std::size_t>(r)];
        const LeaderboardData& e = _entries[static_cast<std::size_t>(index)];
        row->SetActive(true);
        SetChildText(row, "Rank", std::to_string(index + 1));
        SetChildText(row, "Name", e.name);
        SetChildText(row, "Score", std::to_string(e.score));
        if (e.isPlayer) _playerRow = row;
    }
}

void GameEndLeaderboardPopup::AddHairScoreToPlayer(int addScore) {
    if (_playerRow == nullptr || addScore <= 0) return;
    if (UIManager* ui = UIManager::Instance())
        UIManager::Raise(ui->OnMoneyParticleFlyHairFly, _playerRow->GetTransform());
    engine::Tween::KillTarget(this);
    const int from = _shownPlayerScore;
    const int to = from + addScore;
    engine::SceneObject* row = _playerRow;
    engine::Tween::Counter(from, to, 1.0f, [row](int v) { SetChildText(row, "Score", std::to_string(v)); })
        .SetUpdate(engine::TweenClock::PhysicsStep, true)
        .SetTarget(this)
        .OnComplete([this, to] {
            _shownPlayerScore = to;
            Fill();
        });
    // The count runs on the row shown now; the new value is the player's from here on.
    _shownPlayerScore = to;
}

} // namespace StudioZorvik
