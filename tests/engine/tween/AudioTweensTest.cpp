/*
 * Steps an engine in tenths of a second to check that a volume tween reaches its end value, can be
 * found and killed through its source, and dies with it.
 */
#include "engine/tween/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class AudioTweensTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            eng.Step(0.1f);
    }
    Engine eng;
    AudioSource* music = SceneObject::Create("Music")->AddComponent<AudioSource>();
};

TEST_F(AudioTweensTest, VolumeFadesToItsEndAndIsFoundBySource) {
    music->SetVolume(0.8f);
    Tween t = AudioTweens::Volume(music, 0.2f, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    // Half of the second has passed: 0.8 + (0.2 - 0.8) * 0.5 = 0.5.
    EXPECT_NEAR(music->Volume(), 0.5f, 1e-5f);
    EXPECT_TRUE(Tween::IsTweening(music, true));
    // Eleven steps in all, one more than the duration needs, so rounding cannot leave the tween
    // unfinished.
    Frames(6);
    EXPECT_NEAR(music->Volume(), 0.2f, 1e-5f);
    EXPECT_FALSE(t.IsActive());

    AudioTweens::Volume(music, 1.0f, 1.0f);
    Frames(2);
    // The count is 1 because the finished first fade no longer belongs to the source.
    EXPECT_EQ(Tween::KillTarget(music), 1);
    const float stopped = music->Volume();
    Frames(2);
    EXPECT_EQ(music->Volume(), stopped);
}

TEST_F(AudioTweensTest, DiesSilentlyWithItsSource) {
    bool ended = false;
    Tween t = AudioTweens::Volume(music, 0.0f, 1.0f).OnKill([&] { ended = true; });
    Frames(2);
    Object::DestroyImmediate(music); // memory checks catch a setter still running on it
    Frames(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(ended);
    EXPECT_FALSE(AudioTweens::Volume(nullptr, 0.0f, 1.0f).IsActive());
}

} // namespace
