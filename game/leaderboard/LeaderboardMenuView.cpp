#include "game/leaderboard/LeaderboardMenuView.h"

#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

void LeaderboardMenuView::Initialize(UIManager* uiManager) {
    _uiManager = uiManager;
    if (_bound || _button == nullptr) return;
    _bound = true;
    _button->OnClick().AddListener([this] { OnButtonClicked(); });
}

void LeaderboardMenuView::ShowView() {
    GetSceneObject()->SetActive(RemoteValues::LeaderboardActive());
}

void LeaderboardMenuView::HideView() {
    GetSceneObject()->SetActive(false);
}

void LeaderboardMenuView::OnButtonClicked() {
    if (_uiManager == nullptr) return;
    UIManager::Raise(_uiManager->OnOpenLeaderboard);
}

} // namespace StudioZorvik
