#include "game/runner/player/ObjectManager.h"

#include "game/core/GameManager.h"
#include "game/core/RemoteValues.h"
#include "game/runner/player/PlayerController.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace StudioZorvik {

void ObjectManager::Awake() {
    PlayerController::OnPlayerTouchedFinish += ZORVIK_METHOD(this, &ObjectManager::OnPlayerTouchedFinish);
    subscribed_ = true;
}

void ObjectManager::Start() {
    if (HighScoreBG) HighScoreBG->SetActive(RemoteValues::LeaderboardActive());
}

void ObjectManager::OnDestroy() {
    if (subscribed_)
        PlayerController::OnPlayerTouchedFinish -= ZORVIK_METHOD(this, &ObjectManager::OnPlayerTouchedFinish);
}

void ObjectManager::OnPlayerTouchedFinish(engine::Collider*) {
    GameManager* game = GameManager::instance();
    if (game && game->debugActive && UICamera) UICamera->GetSceneObject()->SetActive(true);
}

} // namespace StudioZorvik
