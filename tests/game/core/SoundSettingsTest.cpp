/*
 * Checks how the stored sound and music settings decide the listener's volume, which is either
 * full or silent. The tests look at the computed value, at samples from the audio mix, and at the
 * volume straight after a setting changes.
 */
#include "CoreDataFixture.h"

#include "game/core/PrefManager.h"
#include "game/core/SoundSettings.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace StudioZorvik;
using coredata::CoreDataTest;
using engine::PlayerPrefs;

namespace {

struct SettingsCase {
    std::optional<int> sound; // nullopt: never stored (a fresh install)
    std::optional<int> music;
    float volume;
};

} // namespace

// The settings are ints as stored: only 1 counts as on.
TEST_F(CoreDataTest, MasterVolumeFollowsTheSoundAndMusicSettings) {
    // Silence needs both settings to be off. A stored 2 counts as off, so {0, 2} gives 0, while a
    // value never stored counts as on, so {0, nullopt} gives 1.
    const SettingsCase cases[] = {
        {std::nullopt, std::nullopt, 1.0f},
        {1, 1, 1.0f},
        {1, 0, 1.0f},
        {0, 1, 1.0f},
        {0, 0, 0.0f},
        {0, 2, 0.0f},
        {2, 0, 0.0f},
        {0, std::nullopt, 1.0f},
    };
    for (const SettingsCase& c : cases) {
        // Clears the previous row's values, or a nullopt would find them still stored.
        PlayerPrefs::DeleteAll();
        if (c.sound) PlayerPrefs::SetInt("Sound", *c.sound);
        if (c.music) PlayerPrefs::SetInt("Music", *c.music);
        // Half volume is never an expected result, so a call that changed nothing would fail.
        engine::AudioListener::SetVolume(0.5f);
        SoundSettings::ApplyMasterVolume();
        EXPECT_EQ(SoundSettings::MasterVolume(), c.volume)
            << "sound " << c.sound.value_or(-1) << " music " << c.music.value_or(-1);
        EXPECT_EQ(engine::AudioListener::Volume(), c.volume);
    }
}

// Both settings off: a source the scene plays by itself is silent in the mix; switching music back on
// brings it back.
TEST_F(CoreDataTest, BothSettingsOffSilenceTheMixedOutput) {
    auto* source = engine::SceneObject::Create("Jingle")->AddComponent<engine::AudioSource>();
    // One second of mono sound at a constant 0.5, so any sample of the mix shows the volume
    // directly.
    source->SetClip(engine::AudioClip::Create("dc", std::vector<float>(8000, 0.5f), 1, 8000));
    source->Play();
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    // Stands in for opening an audio device; the test then pulls the samples itself through Mix.
    audio->SetOutputStarter([] { return true; });
    ASSERT_TRUE(audio->StartOutput());
    // Room for 100 frames of two channels.
    std::vector<float> out(2 * 100);

    PrefManager::SetSound(0);
    PrefManager::SetMusic(0);
    SoundSettings::ApplyMasterVolume();
    audio->Mix(out.data(), 100, 2, 8000);
    EXPECT_EQ(out[0], 0.0f);

    PrefManager::SetMusic(1);
    SoundSettings::ApplyMasterVolume();
    audio->Mix(out.data(), 100, 2, 8000);
    EXPECT_NEAR(out[0], 0.5f, 1e-5f);
}

// The settings toggles take effect at once, mid-run.
TEST_F(CoreDataTest, ChangingASettingAppliesTheVolumeAtOnce) {
    PlayerPrefs::DeleteAll();
    engine::AudioListener::SetVolume(1.0f);
    // ApplyMasterVolume is not called in this test: the setters have to update the listener
    // themselves.
    PrefManager::SetSound(0);
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f) << "music still on";
    PrefManager::SetMusic(0);
    EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
    PrefManager::SetSound(1);
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
}
