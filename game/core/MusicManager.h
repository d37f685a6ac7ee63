#pragma once
// The background music: its volume per game status, its Christmas variant and the music setting
// (pref "Music", 1 on). The clips come from the sound table by name.

#include "game/core/records/ThemeType.h"
#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

#include <string>

namespace engine {
class AudioSource;
}

namespace StudioZorvik {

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
    engine::AudioSource* _backgroundAudioSource = nullptr;
    std::string _defaultAudioClip = "BGMusic";
    std::string _christmasAudioClip = "BGMusicChristmas";
    std::string soundTable = "Tables/Sounds";

    ~MusicManager() override;
    /// A destroyed manager hears no more events (its source is gone with it).
    void OnDestroy() override;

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

    engine::AudioSource* Source() const { return _backgroundAudioSource; }

private:
    engine::Routine FadeTo(float from, float to, float seconds);
    void Unsubscribe();

    void UseClip(const std::string& name);
    engine::RoutineHandle fade_;
    bool subscribed_ = false;
};

} // namespace StudioZorvik
