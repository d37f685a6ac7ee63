#include "game/core/MusicManager.h"

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/meta/ThemeManager.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace StudioZorvik {

MusicManager::~MusicManager() {
    Unsubscribe();
}

void MusicManager::Initialize() {
    if (!subscribed_) {
        GameManager::OnGameStatusMainPanel += ZORVIK_METHOD(this, &MusicManager::OnGameStatusStart);
        GameManager::OnGameStatusInGame += ZORVIK_METHOD(this, &MusicManager::OnGameStatusInGame);
        GameManager::OnGameStatusShop += ZORVIK_METHOD(this, &MusicManager::OnGameStatusShop);
        GameManager::OnGameStatusFinish += ZORVIK_METHOD(this, &MusicManager::OnGameStatusFinish);
        GameManager::OnGameStatusSettingPanel += ZORVIK_METHOD(this, &MusicManager::OnGameStatusSettingPanel);
        ThemeManager::OnThemeChanged += ZORVIK_METHOD(this, &MusicManager::SetBackgroundMusic);
        subscribed_ = true;
    }
    if (_backgroundAudioSource.clip.empty()) _backgroundAudioSource.clip = _defaultAudioClip;
    if (PrefManager::IsBackgroundMusicActive() == 1) _backgroundAudioSource.Play();
}

void MusicManager::Unsubscribe() {
    if (!subscribed_) return;
    GameManager::OnGameStatusMainPanel -= ZORVIK_METHOD(this, &MusicManager::OnGameStatusStart);
    GameManager::OnGameStatusInGame -= ZORVIK_METHOD(this, &MusicManager::OnGameStatusInGame);
    GameManager::OnGameStatusShop -= ZORVIK_METHOD(this, &MusicManager::OnGameStatusShop);
    GameManager::OnGameStatusFinish -= ZORVIK_METHOD(this, &MusicManager::OnGameStatusFinish);
    GameManager::OnGameStatusSettingPanel -= ZORVIK_METHOD(this, &MusicManager::OnGameStatusSettingPanel);
    ThemeManager::OnThemeChanged -= ZORVIK_METHOD(this, &MusicManager::SetBackgroundMusic);
    subscribed_ = false;
}

void MusicManager::PlayBackgroundMusic(bool active) {
    PrefManager::SetMusic(active ? 1 : 0);
    if (active) {
        if (_backgroundAudioSource.IsPlaying()) return;
        if (_backgroundAudioSource.paused)
            _backgroundAudioSource.UnPause();
        else
            _backgroundAudioSource.Play();
    } else if (_backgroundAudioSource.IsPlaying()) {
        _backgroundAudioSource.Pause();
    }
}

void MusicManager::SetBackgroundMusicVolume(float volume) {
    StopRoutine(fade_);
    _backgroundAudioSource.volume = volume;
}

void MusicManager::SetBackgroundMusic(ThemeType theme) {
    _backgroundAudioSource.clip =
        theme == ThemeType::christmas_theme ? _christmasAudioClip : _defaultAudioClip;
    if (PrefManager::IsBackgroundMusicActive() == 1) _backgroundAudioSource.Play();
}

void MusicManager::SetMusicForAds(bool value) {
    if (value && PrefManager::IsBackgroundMusicActive() == 1)
        _backgroundAudioSource.Play();
    else
        _backgroundAudioSource.Pause();
}

void MusicManager::OnGameStatusStart() {
    SetBackgroundMusicVolume(MainPanelVolume);
}

void MusicManager::OnGameStatusInGame() {
    if (!callOne) return;
    callOne = false;
    SetBackgroundMusicVolume(InGameVolume);
}

void MusicManager::OnGameStatusShop() {
    SetBackgroundMusicVolume(ShopVolume);
}

void MusicManager::OnGameStatusFinish() {
    StopRoutine(fade_);
    if (IsActiveAndEnabled())
        fade_ = StartRoutine(FadeTo(0.0f, FinishVolume, FinishFadeSeconds));
    else
        _backgroundAudioSource.volume = FinishVolume;
}

void MusicManager::OnGameStatusSettingPanel() {
    SetBackgroundMusicVolume(SettingPanelVolume);
    callOne = true;
}

engine::Routine MusicManager::FadeTo(float from, float to, float seconds) {
    // Advanced at the physics step by the step's own length, whatever the time scale.
    float elapsed = 0.0f;
    _backgroundAudioSource.volume = from;
    while (elapsed < seconds) {
        co_await engine::WaitForFixedUpdate();
        elapsed += engine::Time::FixedDeltaTime();
        _backgroundAudioSource.volume = from + (to - from) * std::min(1.0f, elapsed / seconds);
    }
    _backgroundAudioSource.volume = to;
}

} // namespace StudioZorvik
