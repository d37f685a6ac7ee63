/*
 * Adds one tap listener to the engine button, which sends the analytics event and plays the sound,
 * and spreads the state tint over a list of graphics.
 */
#include "game/ui/ZorvikButton.h"

#include "game/core/AudioClick.h"
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/SoundTable.h"
#include "game/services/AnalyticsManager.h"

#include "engine/ui/Graphic.h"

namespace StudioZorvik {

void ZorvikButton::Awake() {
    engine::Button::Awake();
    // A second Awake must not add a second listener, or one tap would be reported and played
    // twice.
    if (listening_) return;
    listening_ = true;
    OnClick().AddListener([this] {
        if (IsAutoEventActive)
            AnalyticsManager::Instance()->SendButtonTapped(PrefManager::GetLevel(), EventName);
        // Every tap is heard (the sound table follows the sound setting); a button with its own click
        // sound leaves the sound to it.
        if (GetComponent<AudioClick>() != nullptr) return;
        if (GameManager* game = GameManager::instance())
            if (const Felmora::Scriptables::AudioManager* sounds = game->AudioManager())
                sounds->PlayAudio(static_cast<Felmora::AudioType>(AudioType));
    });
}

void ZorvikButton::DoStateTransition(engine::SelectionState state, bool instant) {
    // With targets, the base transition is skipped and each non-null graphic fades instead;
    // instant makes the fade last 0 seconds.
    if (TargetGraphics.empty()) {
        engine::Button::DoStateTransition(state, instant);
        return;
    }
    const engine::ColorBlock& block = Colors();
    const engine::Color tint = block.ColorFor(state);
    for (const auto& graphic : TargetGraphics)
        if (graphic) graphic->CrossFadeColor(tint, instant ? 0.0f : block.fadeDuration, true, true);
}

} // namespace StudioZorvik
