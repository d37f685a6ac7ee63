#include "game/ui/FirstClickController.h"

#include "game/core/GameManager.h"
#include "game/core/MusicManager.h"
#include "game/core/PrefManager.h"
#include "game/services/AdvertisementManager.h"
#include "game/ui/TapToStartHints.h"
#include "game/ui/UIManager.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

namespace {

bool AtMenu() {
    GameManager* gm = GameManager::instance();
    return gm != nullptr && gm->ActiveStatus() == GameStatus::MainPanel;
}

} // namespace

void FirstClickController::Awake() {
    hand_ = infiniteHand != nullptr ? infiniteHand : InfiniteHandAnim::instance();
}

void FirstClickController::Initialize(bool CheckCrossPromo) {
    GetSceneObject()->SetActive(true);
    if (PrefManager::IsByPass()) {
        PrefManager::SetByPass(0);
        PointerDown();
    } else if (AtMenu()) {
        if (UIManager* ui = UIManager::Instance()) UIManager::Raise(ui->OnSwipeToPlayControl, true);
    }
    if (AdvertisementManager* ads = AdvertisementManager::Instance()) ads->Init(CheckCrossPromo);
    // A run the stored bypass has started already shows no hand.
    GameManager* gm = GameManager::instance();
    if (InfiniteHandAnim* hand = hand_.Get();
        hand != nullptr && !(gm && gm->ActiveStatus() == GameStatus::InGame))
        hand->PlayAnimation(true, HandAnims::Infinty);
    MusicManager::callOne = true;
}

void FirstClickController::PointerDown() {
    if (GameManager* gm = GameManager::instance()) gm->ActiveStatus(GameStatus::InGame);
    GetSceneObject()->SetActive(false);
}

void FirstClickController::OnPointerDown(engine::PointerEventData&) {
    PointerDown();
}

// The hand shows exactly while the surface waits for its tap at the menu: screens opened over the menu
// switch the surface off, and the hand goes with it.
void FirstClickController::OnEnable() {
    if (InfiniteHandAnim* hand = hand_.Get(); hand != nullptr && AtMenu())
        hand->PlayAnimation(true, HandAnims::Infinty);
}

void FirstClickController::OnDisable() {
    if (InfiniteHandAnim* hand = hand_.Get()) {
        hand->PlayAnimation(false, HandAnims::Infinty);
        hand->GetSceneObject()->SetActive(false);
    }
}

} // namespace StudioZorvik
