/*
 * Forwards volume and pause to the current AudioSystem. Without one, reads report full volume and
 * not paused, and writes are dropped.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

float AudioListener::Volume() {
    auto* s = AudioSystem::Current();
    return s ? s->MasterVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (auto* s = AudioSystem::Current()) s->SetMasterVolume(volume);
}

bool AudioListener::Pause() {
    auto* s = AudioSystem::Current();
    return s && s->Paused();
}

void AudioListener::SetPause(bool paused) {
    if (auto* s = AudioSystem::Current()) s->SetPaused(paused);
}

} // namespace engine
