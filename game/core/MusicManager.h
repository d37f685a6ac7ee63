#pragma once
// The background music: its volume per game status, its Christmas variant and the music setting
// (pref "Music", 1 on). The source is the scene's background music channel.

#include "game/framework/ZorvikAction.h"
#include "game/meta/ThemeType.h"

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

#include <string>

namespace StudioZorvik {

/// The background music's playback state: clip, volume, playing or paused at a position.
struct MusicChannel {
    std::string clip;
    float volume = 1.0f;
    bool playing = false;
    bool paused = false;
    int starts = 0;

    void Play() {
        playing = true;
        paused = false;
        ++starts;
    }
    void Pause() {
        if (playing) paused = true;
        playing = false;
    }
    /// Goes on from where it was paused.
    void UnPause() {
        if (paused) {
            paused = false;
            playing = true;
        }
    }
    bool IsPlaying() const { return playing; }
};

class MusicManager : public engine::Component {
public:
    static constexpr float MainPanelVolume = 0.15f;
    static constexpr float InGameVolume = 0.35f;
    static constexpr float ShopVolume = 0.1f;
    static constexpr float SettingPanelVolume = 0.1f;
    static constexpr float FinishVolume = 0.1f;
    static constexpr float FinishFadeSeconds = 0.5f;

    /// The next run start plays at the run volume (set at launch and by each settings visit).
    static inline bool callOne = true;

    // Scene data.
    std::string _defaultAudioClip = "BGMusic";
    std::string _christmasAudioClip = "BGMusicChristmas";

    ~MusicManager() override;

    void Initialize();
    void PlayBackgroundMusic(bool active);
    void SetBackgroundMusicVolume(float volume);
    void SetBackgroundMusic(ThemeType theme);
    void SetMusicForAds(bool value);

    void OnGameStatusStart();
    void OnGameStatusInGame();
    void OnGameStatusShop();
    void OnGameStatusFinish();
    void OnGameStatusSettingPanel();

    MusicChannel& Source() { return _backgroundAudioSource; }
    const MusicChannel& Source() const { return _backgroundAudioSource; }

private:
    engine::Routine FadeTo(float from, float to, float seconds);
    void Unsubscribe();

    MusicChannel _backgroundAudioSource;
    engine::RoutineHandle fade_;
    bool subscribed_ = false;
};

} // namespace StudioZorvik
