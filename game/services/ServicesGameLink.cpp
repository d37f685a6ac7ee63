/*
 * Fills five of the service hooks with lambdas that look up the GameManager when they are called,
 * so connecting them does not need one to exist yet.
 */
#include "game/services/ServicesGameLink.h"

#include "game/core/GameManager.h"

namespace StudioZorvik {

void ServicesGameLink::ConnectGameManager() {
    CurrentAppClosedLocation = [] {
        GameManager* gm = GameManager::instance();
        return gm ? gm->AppClosedLocation : Analytics::AppClosedLocation::Undefined;
    };
    // Without a game manager the three hooks that change something do nothing, while the two
    // queries answer Undefined and false.
    SetAppClosedLocation = [](Analytics::AppClosedLocation location) {
        if (GameManager* gm = GameManager::instance()) gm->SetAppClosedLocation(location);
    };
    SetPreviousAppClosedLocation = [] {
        if (GameManager* gm = GameManager::instance()) gm->SetPreviousAppClosedLocation();
    };
    SetClickedButton = [](Analytics::ADType button) {
        if (GameManager* gm = GameManager::instance()) gm->ClickedButton = button;
    };
    IsMainPanelActive = [] {
        GameManager* gm = GameManager::instance();
        return gm && gm->ActiveStatus() == GameStatus::MainPanel;
    };
}

} // namespace StudioZorvik
