// The played game keeps the sound output's master volume on the player's sound settings: switching
// both off mid-run silences it from the next frame, either one back on restores it, and a volume set
// on purpose elsewhere stands until the settings change again.

#include "GamePlay.h"

#include "game/core/PrefManager.h"

#include "support/TempFolder.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace StudioZorvik;
using engine::AudioListener;

TEST(GamePlaySound, TheMasterVolumeFollowsTheSoundSettingsDuringTheRun) {
    engine::Log::SetStderr(false);
    testsupport::TempFolder data;
    BootOptions options;
    options.dataDir = data.Path() + "/user";
    options.seed = 3;
    options.persistPreferences = false;
    GameBoot boot(options);
    ASSERT_TRUE(boot.Start()) << boot.Report().error;

    PrefManager::SetSound(0);
    PrefManager::SetMusic(0);
    FollowSoundSettings(boot.Engine());
    EXPECT_EQ(AudioListener::Volume(), 0.0f) << "applied when added";
    FollowSoundSettings(boot.Engine()); // a second call changes nothing

    struct Change {
        int sound, music;
        float volume;
    };
    const Change changes[] = {{0, 1, 1.0f}, {0, 0, 0.0f}, {1, 0, 1.0f}, {1, 1, 1.0f}, {0, 0, 0.0f}};
    for (const Change& c : changes) {
        PrefManager::SetSound(c.sound);
        PrefManager::SetMusic(c.music);
        boot.Step();
        EXPECT_EQ(AudioListener::Volume(), c.volume) << "sound " << c.sound << " music " << c.music;
    }

    AudioListener::SetVolume(0.3f);
    for (int i = 0; i < 3; ++i)
        boot.Step();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.3f) << "unchanged settings are not applied again";
    PrefManager::SetMusic(1);
    boot.Step();
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
}
