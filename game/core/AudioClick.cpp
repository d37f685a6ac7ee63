/*
 * Turns a press on a UI element into a sound, unless a ClickSilencer on the same object vetoes it.
 */
#include "game/core/AudioClick.h"

#include "game/core/GameManager.h"
#include "game/core/SoundTable.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik {

void AudioClick::Start() {
    if (GameManager* game = GameManager::instance()) audioManager = game->AudioManager();
}

bool AudioClick::WouldPlay() const {
    for (ClickSilencer* silencer : GetSceneObject()->GetComponents<ClickSilencer>())
        if (silencer->SilencesClick()) return false;
    return true;
}

void AudioClick::OnPointerDown(engine::PointerEventData&) {
    if (!WouldPlay()) return;
    // Start may have found no game manager, so the lookup is repeated on a press until it
    // succeeds.
    if (audioManager == nullptr)
        if (GameManager* game = GameManager::instance()) audioManager = game->AudioManager();
    if (audioManager != nullptr) audioManager->PlayAudio(audioType);
}

} // namespace StudioZorvik
