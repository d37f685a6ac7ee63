/*
 * Passes game status changes on to the main panel, one layout method for each of five statuses.
 * Initialize finds the panel and subscribes to the static status events, and OnDestroy removes the
 * same handlers, with subscribed_ keeping the two in balance.
 */
#include "game/ui/MainPanelController.h"

#include "game/core/GameManager.h"
#include "game/ui/MainPanel.h"

namespace StudioZorvik {

void MainPanelController::Initialize(UIManager* uiManager, int) {
    // The base call comes first, because the active panel is read right after it.
    ZorvikPanelController::Initialize(uiManager, 0);
    _mainPanel = dynamic_cast<MainPanel*>(_activePanel);
    // A repeated call refreshes the panel pointer but adds no second set of handlers, which would
    // run each layout twice.
    if (_mainPanel == nullptr || subscribed_) return;
    GameManager::OnGameStatusMainPanel += ZORVIK_METHOD(this, &MainPanelController::SetMainPanelUI);
    GameManager::OnGameStatusInGame += ZORVIK_METHOD(this, &MainPanelController::SetInGameUI);
    GameManager::OnGameStatusFinish += ZORVIK_METHOD(this, &MainPanelController::SetGameFinishUI);
    GameManager::OnGameStatusShop += ZORVIK_METHOD(this, &MainPanelController::SetShopPanelUI);
    GameManager::OnGameStatusIdleArea += ZORVIK_METHOD(this, &MainPanelController::SetIdleAreaUI);
    subscribed_ = true;
}

void MainPanelController::OnDestroy() {
    // The events are static and outlive this object, so handlers left behind would call into a
    // destroyed controller.
    if (!subscribed_) return;
    GameManager::OnGameStatusMainPanel -= ZORVIK_METHOD(this, &MainPanelController::SetMainPanelUI);
    GameManager::OnGameStatusInGame -= ZORVIK_METHOD(this, &MainPanelController::SetInGameUI);
    GameManager::OnGameStatusFinish -= ZORVIK_METHOD(this, &MainPanelController::SetGameFinishUI);
    GameManager::OnGameStatusShop -= ZORVIK_METHOD(this, &MainPanelController::SetShopPanelUI);
    GameManager::OnGameStatusIdleArea -= ZORVIK_METHOD(this, &MainPanelController::SetIdleAreaUI);
    subscribed_ = false;
}

void MainPanelController::SetMainPanelUI() {
    // Tested on each call, since a later Initialize can leave the pointer null while the handlers
    // stay subscribed.
    if (_mainPanel != nullptr) _mainPanel->SetMainPanelUI();
}
void MainPanelController::SetInGameUI() {
    if (_mainPanel != nullptr) _mainPanel->SetInGameUI();
}
void MainPanelController::SetGameFinishUI() {
    if (_mainPanel != nullptr) _mainPanel->SetGameFinishUI();
}
void MainPanelController::SetShopPanelUI() {
    if (_mainPanel != nullptr) _mainPanel->SetShopPanelUI();
}
void MainPanelController::SetIdleAreaUI() {
    if (_mainPanel != nullptr) _mainPanel->SetIdleAreaUI();
}

} // namespace StudioZorvik
