#pragma once
// The leaderboard's entry in the main menu: shown while the leaderboard is on; a tap opens the
// leaderboard (UIManager::OnOpenLeaderboard).

#include "engine/core/Component.h"

namespace StudioZorvik {

class UIManager;
class ZorvikButton;

class LeaderboardMenuView : public engine::Component {
public:
    ZorvikButton* _button = nullptr;

    void Initialize(UIManager* uiManager);
    void ShowView();
    void HideView();
    void OnButtonClicked();

private:
    UIManager* _uiManager = nullptr;
    bool _bound = false;
};

} // namespace StudioZorvik
