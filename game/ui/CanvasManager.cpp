/*
 * Returns the game to its main panel status if a GameManager exists.
 */
#include "game/ui/CanvasManager.h"

#include "game/core/GameManager.h"

namespace StudioZorvik {

void CanvasManager::ResetUI() {
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
}

} // namespace StudioZorvik
