#include "game/ui/RunScreenShop.h"

#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace StudioZorvik {

bool RunScreenShop::HasShop() {
    UIManager* ui = UIManager::Instance();
    return ui != nullptr && ui->OnShopControllerOpenShopAndSelectItem.Count() > 0;
}

void RunScreenShop::Open(const std::string& itemId) {
    UIManager* ui = UIManager::Instance();
    if (HasShop()) {
        // No prize (or one the catalogue does not know): the shop opens on its first page all the same,
        // so its exit resumes the level end.
        if (itemId.empty() || ui->GetShopItemData(itemId) == nullptr)
            ui->OpenShopWithoutEvent();
        else
            ui->OnShopControllerOpenShopAndSelectItem.Invoke(itemId);
        // Opened from the menu (a reward's keys, not a finish): leaving the shop returns to the menu,
        // not to the room's status, which nothing would leave.
        if (GameManager* gm = GameManager::instance(); gm != nullptr && !gm->gameFinish)
            UIManager::Raise(ui->OnShopPanelLastStatusChange, GameStatus::MainPanel);
        return;
    }
    GameManager* gm = GameManager::instance();
    ResumeWithoutShop(gm != nullptr && gm->gameFinish ? GameStatus::ChestPanel : GameStatus::MainPanel);
}

void RunScreenShop::ResumeWithoutShop(GameStatus statusBefore) {
    GameManager* gm = GameManager::instance();
    UIManager* ui = UIManager::Instance();
    if (gm == nullptr || ui == nullptr) return;
    if (gm->gameFinish && statusBefore == GameStatus::ChestPanel) {
        UIManager::Raise(ui->OnGameEnd, GameResult::Win, 0.0f);
        return;
    }
    gm->ActiveStatus(statusBefore);
}

} // namespace StudioZorvik
