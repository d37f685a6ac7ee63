#pragma once
// The leaderboard's entry in the main menu: shown while the leaderboard is on, with the week's
// countdown under it. A tap checks the connection and opens the full-screen list, or the
// no-connection notice.

#include "game/ui/LeaderboardViews.h"

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {

class UIManager;
class ZorvikButton;

class LeaderboardMenuView : public LeaderboardMenuEntry {
public:
    ZorvikButton* _button = nullptr;
    engine::Text* _timerText = nullptr;
    engine::SceneObject* _loadingObject = nullptr;
    engine::SceneObject* _leaderboardOldIcon = nullptr;
    engine::SceneObject* _leaderboardNewIcon = nullptr;

    void Initialize(UIManager* uiManager) override;
    void ShowView() override;
    void HideView() override;
    ZorvikButton* EntryButton() const override { return _button; }
    void OpenLeaderboard();
    void ResetText();
    void HideLoading();
    void Update() override;
    void OnDestroy() override;
    /// Inactive objects never get OnDestroy: the static subscription goes here too.
    ~LeaderboardMenuView() override;

private:
    UIManager* _uiManager = nullptr;
    bool _bound = false;
};

} // namespace StudioZorvik
