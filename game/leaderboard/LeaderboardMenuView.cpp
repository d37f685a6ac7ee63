/*
 * Wires the main menu's leaderboard entry to the UI manager and to the countdown that the panel
 * controller runs. Initialize binds the handlers once, ShowView then decides by the remote switch
 * whether the entry is visible, and Update passes the controller's static TimeRemaining on for
 * display. A tap goes through OpenLeaderboard, whose connection check ends in either the list or
 * the no-connection notice. Because the subscriptions sit on objects that can outlive this view,
 * OnDestroy and the destructor take them off again.
 */
#include "game/leaderboard/LeaderboardMenuView.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/leaderboard/LeaderboardPanelController.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ZorvikWebConnection.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace StudioZorvik {

using namespace StudioZorvik::Analytics;

// A repeated call updates the stored manager but adds no second set of handlers, which would
// otherwise make one tap open the panel twice.
void LeaderboardMenuView::Initialize(UIManager* uiManager) {
    _uiManager = uiManager;
    if (_bound) return;
    _bound = true;
    if (_button != nullptr) _button->OnClick().AddListener([this] { OpenLeaderboard(); });
    GameManager::OnGameStatusMainPanel += ZORVIK_METHOD(this, &LeaderboardMenuView::HideLoading);
    if (uiManager != nullptr) {
        uiManager->OnOpenLeaderboard += ZORVIK_METHOD(this, &LeaderboardMenuView::OpenLeaderboard);
        uiManager->OnLeaderboardButtonResetText += ZORVIK_METHOD(this, &LeaderboardMenuView::ResetText);
    }
    const bool newIcon = RemoteValues::IsNewLeaderboardIconActive();
    if (_leaderboardNewIcon != nullptr) _leaderboardNewIcon->SetActive(newIcon);
    if (_leaderboardOldIcon != nullptr) _leaderboardOldIcon->SetActive(!newIcon);
}

void LeaderboardMenuView::HideLoading() {
    if (_loadingObject != nullptr) _loadingObject->SetActive(false);
}

LeaderboardMenuView::~LeaderboardMenuView() {
    if (_bound) GameManager::OnGameStatusMainPanel -= ZORVIK_METHOD(this, &LeaderboardMenuView::HideLoading);
}

void LeaderboardMenuView::OnDestroy() {
    if (!_bound) return;
    GameManager::OnGameStatusMainPanel -= ZORVIK_METHOD(this, &LeaderboardMenuView::HideLoading);
    // The stored pointer is used only while it is still the live UI manager; a manager already
    // torn down must not be dereferenced.
    if (_uiManager != nullptr && UIManager::Instance() == _uiManager) {
        _uiManager->OnOpenLeaderboard -= ZORVIK_METHOD(this, &LeaderboardMenuView::OpenLeaderboard);
        _uiManager->OnLeaderboardButtonResetText -= ZORVIK_METHOD(this, &LeaderboardMenuView::ResetText);
    }
}

// Does nothing before Initialize has bound the view.
void LeaderboardMenuView::ShowView() {
    if (!_bound) return;
    if (RemoteValues::LeaderboardActive())
        GetSceneObject()->SetActive(true);
    else
        HideView();
}

void LeaderboardMenuView::HideView() {
    GetSceneObject()->SetActive(false);
}

void LeaderboardMenuView::Update() {
    if (!LeaderboardPanelController::TimerIsRunning || _uiManager == nullptr) return;
    // The text object travels with the event, so the controller's DisplayTime handler formats and
    // writes it.
    UIManager::Raise(_uiManager->OnLeaderboardDisplayTime,
                     static_cast<float>(LeaderboardPanelController::TimeRemaining), _timerText);
}

void LeaderboardMenuView::OpenLeaderboard() {
    if (_loadingObject != nullptr) _loadingObject->SetActive(true);
    auto* web = WebConnection::ZorvikWebConnection::Instance();
    if (web == nullptr) return;
    // The answer can arrive after this view is gone, so the callback holds a Ref and tests it
    // before touching members.
    engine::Ref<LeaderboardMenuView> self(this);
    web->CheckInternetConnection([self](bool connected) {
        if (!self) return;
        if (self->_loadingObject != nullptr) self->_loadingObject->SetActive(false);
        if (self->_uiManager == nullptr) return;
        if (connected) {
            const std::string name =
                self->_button != nullptr ? self->_button->EventName : "leaderboard_button";
            AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), name);
            self->_uiManager->ShowLeaderboardPanel();
        } else {
            UIManager::Raise(self->_uiManager->OnLeaderboardNoInternetConnectionPopupShow);
        }
    });
}

void LeaderboardMenuView::ResetText() {
    if (_timerText != nullptr) _timerText->SetText("");
}

} // namespace StudioZorvik
