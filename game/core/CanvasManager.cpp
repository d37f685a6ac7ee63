#include "game/core/CanvasManager.h"

#include "game/core/GameManager.h"
#include "game/core/UIEvents.h"

namespace StudioZorvik {

void CanvasManager::ResetUI() {
    // A new level is built: the level-end screens close, then the menu is laid out again.
    if (UIEvents* ui = UIEvents::bus) UIEvents::Raise(ui->OnResetUI);
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::MainPanel);
}

} // namespace StudioZorvik
