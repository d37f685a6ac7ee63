#include "game/ui/FirstClickController.h"

#include "game/core/GameManager.h"
#include "game/core/MusicManager.h"
#include "game/core/PrefManager.h"
#include "game/services/AdvertisementManager.h"
#include "game/ui/UIManager.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

void FirstClickController::Initialize(bool CheckCrossPromo) {
    GetSceneObject()->SetActive(true);
    GameManager* gm = GameManager::instance();
    if (PrefManager::IsByPass()) {
        PrefManager::SetByPass(0);
        PointerDown();
    } else if (gm != nullptr && gm->ActiveStatus() == GameStatus::MainPanel) {
        if (UIManager* ui = UIManager::Instance()) UIManager::Raise(ui->OnSwipeToPlayControl, true);
    }
    if (AdvertisementManager* ads = AdvertisementManager::Instance()) ads->Init(CheckCrossPromo);
    MusicManager::callOne = true;
}

void FirstClickController::PointerDown() {
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::InGame);
    GetSceneObject()->SetActive(false);
}

void FirstClickController::OnPointerDown(engine::PointerEventData&) {
    PointerDown();
}

} // namespace StudioZorvik
