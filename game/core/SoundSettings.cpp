/*
 * Reduces the two sound preferences to one listener volume; call ApplyMasterVolume again after
 * either changes, since nothing here watches them.
 */
#include "game/core/SoundSettings.h"

#include "game/core/PrefManager.h"

#include "engine/audio/AudioListener.h"

namespace StudioZorvik {

float SoundSettings::MasterVolume() {
    if (PrefManager::GetSound() == 1) return 1.0f;
    return PrefManager::IsBackgroundMusicActive() == 1 ? 1.0f : 0.0f;
}

void SoundSettings::ApplyMasterVolume() {
    engine::AudioListener::SetVolume(MasterVolume());
}

} // namespace StudioZorvik
