/*
 * Drives one audio source from game status and theme events. Initialize subscribes the handlers
 * and starts the music if the preference allows it; after that, status changes set the volume and
 * theme changes swap the clip. Direct volume changes and the finish fade share fade_, so whichever
 * comes later stops the running fade first. The source may be null at any time, which is why the
 * methods test it before use.
 */
#include "game/core/MusicManager.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/SoundTable.h"
#include "game/core/ThemeEvents.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace StudioZorvik {

// OnDestroy may already have unsubscribed; the flag in Unsubscribe makes the second call do
// nothing.
MusicManager::~MusicManager() {
    Unsubscribe();
}

void MusicManager::OnDestroy() {
    Unsubscribe();
    _backgroundAudioSource = nullptr;
}

void MusicManager::Initialize() {
    // The guard keeps a repeated Initialize from registering the handlers twice. Subscribing comes
    // before the source check, so the events are heard even when there is no source yet.
    if (!subscribed_) {
        GameManager::OnGameStatusMainPanel += ZORVIK_METHOD(this, &MusicManager::OnGameStatusStart);
        GameManager::OnGameStatusInGame += ZORVIK_METHOD(this, &MusicManager::OnGameStatusInGame);
        GameManager::OnGameStatusShop += ZORVIK_METHOD(this, &MusicManager::OnGameStatusShop);
        GameManager::OnGameStatusFinish += ZORVIK_METHOD(this, &MusicManager::OnGameStatusFinish);
        GameManager::OnGameStatusSettingPanel += ZORVIK_METHOD(this, &MusicManager::OnGameStatusSettingPanel);
        ThemeEvents::OnThemeChanged += ZORVIK_METHOD(this, &MusicManager::SetBackgroundMusic);
        subscribed_ = true;
    }
    if (_backgroundAudioSource == nullptr) {
        engine::Log::Warning("MusicManager: no background music source");
        return;
    }
    // A clip that is already set, for example by an earlier theme event, is kept.
    if (!_backgroundAudioSource->Clip()) UseClip(_defaultAudioClip);
    if (PrefManager::IsBackgroundMusicActive() == 1) _backgroundAudioSource->Play();
}

void MusicManager::UseClip(const std::string& name) {
    if (_backgroundAudioSource == nullptr) return;
    std::shared_ptr<engine::AudioClip> clip =
        Felmora::Scriptables::AudioManager::Load(soundTable)->FindClip(name);
    if (!clip) engine::Log::Warningf("MusicManager: the sound table has no clip \"{}\"", name);
    // An unknown name still replaces the current clip, with null, so the old music does not stay
    // assigned.
    _backgroundAudioSource->SetClip(std::move(clip));
}

void MusicManager::Unsubscribe() {
    if (!subscribed_) return;
    GameManager::OnGameStatusMainPanel -= ZORVIK_METHOD(this, &MusicManager::OnGameStatusStart);
    GameManager::OnGameStatusInGame -= ZORVIK_METHOD(this, &MusicManager::OnGameStatusInGame);
    GameManager::OnGameStatusShop -= ZORVIK_METHOD(this, &MusicManager::OnGameStatusShop);
    GameManager::OnGameStatusFinish -= ZORVIK_METHOD(this, &MusicManager::OnGameStatusFinish);
    GameManager::OnGameStatusSettingPanel -= ZORVIK_METHOD(this, &MusicManager::OnGameStatusSettingPanel);
    ThemeEvents::OnThemeChanged -= ZORVIK_METHOD(this, &MusicManager::SetBackgroundMusic);
    subscribed_ = false;
}

void MusicManager::PlayBackgroundMusic(bool active) {
    // The setting is saved before the source is checked, so the choice is kept even without a
    // source.
    PrefManager::SetMusic(active ? 1 : 0);
    if (_backgroundAudioSource == nullptr) return;
    if (active) {
        if (!_backgroundAudioSource->IsPlaying()) _backgroundAudioSource->Play(); // resumes after a pause
    } else if (_backgroundAudioSource->IsPlaying()) {
        _backgroundAudioSource->Pause();
    }
}

void MusicManager::SetBackgroundMusicVolume(float volume) {
    // A fade left running would overwrite this volume at its next physics step.
    StopRoutine(fade_);
    if (_backgroundAudioSource) _backgroundAudioSource->SetVolume(volume);
}

void MusicManager::SetBackgroundMusic(ThemeType theme) {
    UseClip(theme == ThemeType::christmas_theme ? _christmasAudioClip : _defaultAudioClip);
    if (_backgroundAudioSource && PrefManager::IsBackgroundMusicActive() == 1) _backgroundAudioSource->Play();
}

void MusicManager::SetMusicForAds(bool value) {
    if (_backgroundAudioSource == nullptr) return;
    // True resumes the music only if the player has it switched on; otherwise, and for false, the
    // source is paused.
    if (value && PrefManager::IsBackgroundMusicActive() == 1)
        _backgroundAudioSource->Play();
    else
        _backgroundAudioSource->Pause();
}

void MusicManager::OnGameStatusStart() {
    SetBackgroundMusicVolume(MainPanelVolume);
}

void MusicManager::OnGameStatusInGame() {
    // Only the first run after launch or a settings visit sets the run volume; later runs return
    // here and leave the volume as it is.
    if (!callOne) return;
    callOne = false;
    SetBackgroundMusicVolume(InGameVolume);
}

void MusicManager::OnGameStatusShop() {
    SetBackgroundMusicVolume(ShopVolume);
}

void MusicManager::OnGameStatusFinish() {
    StopRoutine(fade_);
    // A routine is started only on an active, enabled component; otherwise the volume goes
    // straight to the fade's end value.
    if (IsActiveAndEnabled())
        fade_ = StartRoutine(FadeTo(0.0f, FinishVolume, FinishFadeSeconds));
    else if (_backgroundAudioSource)
        _backgroundAudioSource->SetVolume(FinishVolume);
}

void MusicManager::OnGameStatusSettingPanel() {
    SetBackgroundMusicVolume(SettingPanelVolume);
    callOne = true;
}

engine::Routine MusicManager::FadeTo(float from, float to, float seconds) {
    // Advanced at the physics step by the step's own length, whatever the time scale.
    float elapsed = 0.0f;
    if (_backgroundAudioSource) _backgroundAudioSource->SetVolume(from);
    // With from 0, to 0.1 and 0.5 seconds, the volume is 0.02 after 0.1 seconds, as 0.1 / 0.5 =
    // 0.2 of the way. The std::min stops the last step from overshooting.
    while (elapsed < seconds) {
        co_await engine::WaitForFixedUpdate();
        elapsed += engine::Time::FixedDeltaTime();
        // Tested again after each wait, because OnDestroy can clear the source in between.
        if (_backgroundAudioSource)
            _backgroundAudioSource->SetVolume(from + (to - from) * std::min(1.0f, elapsed / seconds));
    }
    // Sets the exact end value, also when seconds is zero and the loop never runs.
    if (_backgroundAudioSource) _backgroundAudioSource->SetVolume(to);
}

} // namespace StudioZorvik
