// The sound output on SDL's dummy audio device (always there, plays nowhere): what it queues is mixed
// at the engine's master volume, the window's first frame fills its lead, and a window whose device
// did not open leaves nothing behind in the engine's audio system.

#include "GlTestSupport.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/gl/AudioOutput.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace engine::gl {
namespace {

/// Sets SDL's audio driver for the test's lifetime.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (old_)
            setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> old_;
};

/// A source playing a constant 0.5 for as long as the test needs.
AudioSource* SteadySource() {
    auto* source = SceneObject::Create("Hum")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Create("dc", std::vector<float>(44100, 0.5f), 1, 44100));
    source->SetLoop(true);
    source->Play();
    return source;
}

TEST(AudioOutput, MixesAtTheMasterVolume) {
    AudioDriver driver("dummy");
    Engine eng;
    SteadySource();
    AudioSystem* audio = AudioSystem::Current();
    AudioOutput out;
    ASSERT_TRUE(out.Open());
    audio->SetOutputRunning(true);
    for (float volume : {1.0f, 0.25f, 0.0f}) {
        AudioListener::SetVolume(volume);
        out.MixAhead(*audio, 64);
        ASSERT_EQ(out.LastMixed().size(), static_cast<size_t>(64 * out.Channels()));
        for (float sample : out.LastMixed())
            ASSERT_NEAR(sample, 0.5f * volume, 1e-5f) << "volume " << volume;
    }
    AudioListener::SetPause(true);
    out.MixAhead(*audio, 64);
    for (float sample : out.LastMixed())
        ASSERT_EQ(sample, 0.0f) << "paused";
    out.Close();
    EXPECT_FALSE(out.IsOpen());
}

TEST(AudioOutput, TheWindowsFirstFrameQueuesItsLeadAtTheMasterVolume) {
    HR_REQUIRE_DISPLAY();
    AudioDriver driver("dummy");
    Engine eng;
    WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    o.vsync = false;
    o.audio = true;
    auto window = Window::Open(eng, o);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->Audio().IsOpen());
    EXPECT_TRUE(AudioSystem::Current()->IsOutputRunning());
    SteadySource();
    AudioListener::SetVolume(0.5f);
    window->Step(1.0f / 60);
    // The queue started empty, so the whole lead was mixed at once.
    const auto& mixed = window->Audio().LastMixed();
    ASSERT_EQ(mixed.size(), static_cast<size_t>(window->Audio().LeadFrames() * window->Audio().Channels()));
    EXPECT_NEAR(mixed.front(), 0.25f, 1e-5f);
    EXPECT_NEAR(mixed.back(), 0.25f, 1e-5f);
}

// A device that cannot be opened: the game plays silent, and once the window is gone the engine's
// audio system has no way back into it.
TEST(AudioOutput, AWindowWithoutADeviceLeavesNoStarterBehind) {
    HR_REQUIRE_DISPLAY();
    AudioDriver driver("no-such-driver");
    Engine eng;
    WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    o.vsync = false;
    o.audio = true;
    {
        auto window = Window::Open(eng, o);
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->Audio().IsOpen());
        EXPECT_FALSE(AudioSystem::Current()->IsOutputRunning());
        window->Step(1.0f / 60);
    }
    EXPECT_FALSE(AudioSystem::Current()->StartOutput());
    EXPECT_FALSE(AudioSystem::Current()->IsOutputRunning());
}

} // namespace
} // namespace engine::gl
