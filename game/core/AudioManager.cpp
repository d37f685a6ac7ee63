/*
 * Turns the player's contact events into sounds by two routes. Most handlers pass an AudioType to
 * the shared sound table through Play, while hair pickups use the clips that Awake resolved into
 * series_ and play them on hairCollectAudioSource. Awake must therefore run before the first
 * pickup, or PlayHairSound finds an empty series and stays silent.
 */
#include "game/core/AudioManager.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/SoundTable.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Felmora {

namespace {
bool SoundOn() {
    return StudioZorvik::PrefManager::GetSound() == 1;
}

// The game manager's AudioManager() is the sound table, not the component defined here.
void Play(AudioType type, float volume = 1.0f) {
    StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance();
    if (gm) gm->AudioManager()->PlayAudio(type, 0.0f, volume);
}
} // namespace

AudioManager::~AudioManager() {
    if (instance == this) instance = nullptr;
}

void AudioManager::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying an older one does not
    // unregister its successor.
    if (instance == this) instance = nullptr;
    hairCollectAudioSource = nullptr;
}

void AudioManager::Awake() {
    instance = this;
    std::shared_ptr<Scriptables::AudioManager> table = Scriptables::AudioManager::Load(soundTable);
    series_.clear();
    for (const std::string& name : hairCollectSounds) {
        // A missing name is skipped without leaving a gap, so the later clips move up one step.
        if (auto clip = table->FindClip(name))
            series_.push_back(std::move(clip));
        else
            engine::Log::Warningf("AudioManager: the sound table has no clip \"{}\"", name);
    }
}

void AudioManager::PlayHairSound() {
    if (series_.empty() || hairCollectAudioSource == nullptr) return;
    const float now = engine::Time::Time();
    // Each pickup restarts the pause being measured. With three clips, quick pickups play 0, 1, 2,
    // 2, and the first one after a long pause plays 0 again.
    const int index =
        now > lastCallTime + StudioZorvik::RemoteValues::HairCollectSoundDelay() ? 0 : hairCollectSoundIndex;
    lastCallTime = now;
    const int last = static_cast<int>(series_.size()) - 1;
    // The stored index is a public field and may exceed the loaded series, so it is limited before
    // use.
    const int clip = std::min(index, last);
    hairCollectAudioSource->SetClip(series_[static_cast<std::size_t>(clip)]);
    hairCollectSoundIndex = std::min(index + 1, last);
    hairCollectAudioSource->SetVolume(StudioZorvik::RemoteValues::HairCollectSoundVolume());
    hairCollectAudioSource->Play();
}

void AudioManager::OnPlayerCollectedBooster(StudioZorvik::BoosterSystem::BoosterType type) {
    if (!SoundOn()) return;
    using StudioZorvik::BoosterSystem::BoosterType;
    if (type == BoosterType::Magnet) Play(AudioType::MagnetBooster);
    if (type == BoosterType::x2) Play(AudioType::x2Booster);
}

void AudioManager::OnPlayerCollectedChestKey() {
    Play(AudioType::ChestOpen);
}

void AudioManager::OnPlayerTouchedBattlePassCurrency() {
    Play(AudioType::ChestOpen);
}

void AudioManager::OnPlayerCollectedItemOnLane() {
    Play(AudioType::ChestOpen);
}

void AudioManager::OnPlayerCollectedHair() {
    if (SoundOn()) PlayHairSound();
}

void AudioManager::OnPlayerHairCutted() {
    Play(AudioType::Cut);
}

void AudioManager::OnPlayerTouchedActivaterButton() {
    if (SoundOn()) Play(AudioType::ButtonActivated, StudioZorvik::RemoteValues::button_sound_effect());
}

} // namespace Felmora
