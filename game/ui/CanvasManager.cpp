#include "game/ui/CanvasManager.h"

#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace StudioZorvik {

void CanvasManager::ResetUI() {
    // A new level is built: the level-end screens close, then the menu is laid out again.
    if (UIManager* ui = UIManager::Instance()) UIManager::Raise(ui->OnResetUI);
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
}

} // namespace StudioZorvik
