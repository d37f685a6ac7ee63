/*
 * Plays electric obstacle sounds subject to the sound setting. The hum uses a source the caller
 * supplies, while the kill sound borrows one through the game manager, and StopKill hands it back,
 * called either by the timer or directly.
 */
#include "game/runner/level/ObstacleSound.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/SoundTable.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace StudioZorvik {

bool ObstacleSound::SoundOn() {
    return PrefManager::GetSound() != 0;
}

void ObstacleSound::Hum(engine::AudioSource* source, float volume) {
    if (source == nullptr || !SoundOn()) return;
    source->SetVolume(volume);
    source->Play();
}

void ObstacleSound::StopHum(engine::AudioSource* source) {
    if (source) source->Stop();
}

void ObstacleSound::PlayKill(float volume) {
    if (!SoundOn()) return;
    GameManager* game = GameManager::instance();
    Felmora::Scriptables::AudioManager* table = game ? game->AudioManager() : nullptr;
    engine::AudioSource* source = table ? table->GetAudio(Felmora::AudioType::ElectricHit) : nullptr;
    if (source == nullptr) return;
    // Any earlier kill sound is ended before source_ is overwritten; otherwise its source would
    // never be returned and its timer would cut the new sound short.
    StopKill();
    source_ = source;
    source->SetVolume(volume);
    source->GetSceneObject()->SetActive(true);
    source->Play();
    stop_ = engine::DelayedCall::Run(KillSoundTime, [this] { StopKill(); });
}

// Safe to repeat: source_ is emptied on the first call, so a second one returns nothing to the
// pool twice.
void ObstacleSound::StopKill() {
    stop_.Kill();
    engine::AudioSource* source = source_.Get();
    source_ = nullptr;
    if (source == nullptr) return;
    source->Stop();
    if (GameManager* game = GameManager::instance()) game->ReturnAudioSource(source, 0.0f);
}

} // namespace StudioZorvik
