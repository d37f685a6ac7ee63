/*
 * Loads nextScene as soon as the component starts.
 */
#include "game/services/PublisherStartScene.h"

#include "engine/core/SceneManager.h"

namespace StudioZorvik {

void PublisherStartScene::Start() {
    engine::SceneManager::LoadScene(nextScene);
}

} // namespace StudioZorvik
