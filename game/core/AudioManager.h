#pragma once
// The run's sounds: each contact the player reports plays its sound from the sound table; hair
// pickups climb through a rising series of clips on their own source. Pickups closer together than
// remote "hair_collection_sound_delay" (0.5 s) climb on and stay on the last clip; a longer pause
// starts the series again. The player's contact events reach the handlers below.

#include "game/core/records/BoosterType.h"

#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Felmora {

class AudioManager : public engine::Component {
public:
    static inline AudioManager* instance = nullptr;

    // Scene data.
    /// Clip names of the pickup series, rising.
    std::vector<std::string> hairCollectSounds;
    engine::AudioSource* hairCollectAudioSource = nullptr;
    std::string soundTable = "Tables/Sounds";

    int hairCollectSoundIndex = 0;
    float lastCallTime = -1000.0f;

    ~AudioManager() override;
    void Awake() override;
    void OnDestroy() override;

    void PlayHairSound();
    // What each contact plays.
    void OnPlayerCollectedBooster(StudioZorvik::BoosterSystem::BoosterType type);
    void OnPlayerCollectedChestKey();
    void OnPlayerTouchedBattlePassCurrency();
    void OnPlayerCollectedItemOnLane();
    void OnPlayerCollectedHair();
    void OnPlayerHairCutted();
    void OnPlayerTouchedActivaterButton();

private:
    std::vector<std::shared_ptr<engine::AudioClip>> series_;
};

} // namespace Felmora
