#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        Log::SetStderr(false);
        source = SceneObject::Create("Music")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::CreateSilent("song", 1.0f));
    }
    ~AudioSourceTest() override { Log::SetStderr(true); }
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            eng.Step(dt);
    }

    LogCapture log;
    Engine eng;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, StopsAtTheClipsEndUnlessLooping) {
    source->Play();
    Run(9);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.9f, 1e-4f);
    Run(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);

    source->SetLoop(true);
    source->Play();
    Run(12);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.2f, 1e-4f);

    // Sound keeps real time: a stopped game clock does not hold it.
    source->SetLoop(false);
    source->Stop();
    source->Play();
    Time::SetTimeScale(0);
    Run(11);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndUnPauseResumesThere) {
    source->SetPitch(2.0f);
    source->Play();
    Run(2); // 0.4 s of the clip at double pitch
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    Run(10);
    EXPECT_NEAR(source->Time(), 0.4f, 1e-4f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Run(1);
    EXPECT_NEAR(source->Time(), 0.6f, 1e-4f);
    // Play after a pause resumes too; Stop rewinds.
    source->Pause();
    source->Play();
    EXPECT_NEAR(source->Time(), 0.6f, 1e-4f);
    source->Stop();
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndDisablingStops) {
    source->PlayOneShot(AudioClip::CreateSilent("cut", 0.25f), 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    Run(3);
    EXPECT_FALSE(source->IsPlaying());

    source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    source->SetTime(5.0f);
    EXPECT_FLOAT_EQ(source->Time(), 1.0f);
    source->SetTime(0.5f);
    source->Play();
    source->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // playOnAwake starts it when shown again.
    source->GetSceneObject()->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    source->SetPlayOnAwake(false);
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, MixerAppliesVolumesAndKeepsTimeWhileTheOutputRuns) {
    auto* audio = AudioSystem::Current();
    EXPECT_FALSE(audio->IsOutputRunning());
    EXPECT_FALSE(audio->StartOutput()); // headless: nothing to start
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "no audio output"));

    // A constant clip at 0.5 makes the level easy to read.
    auto clip = AudioClip::Create("dc", std::vector<float>(8000, 0.5f), 1, 8000);
    source->SetClip(clip);
    source->SetVolume(0.5f);
    AudioListener::SetVolume(0.8f);
    source->Play();

    audio->SetOutputStarter([] { return true; });
    EXPECT_TRUE(audio->StartOutput());
    std::vector<float> out(2 * 800);
    audio->Mix(out.data(), 800, 2, 8000);
    EXPECT_NEAR(out[0], 0.5f * 0.5f * 0.8f, 1e-5f);
    EXPECT_NEAR(out[1], out[0], 1e-6f); // mono to both channels
    EXPECT_NEAR(source->Time(), 0.1f, 1e-4f);
    // While the output runs, frames do not move the source: the mix does.
    Run(3);
    EXPECT_NEAR(source->Time(), 0.1f, 1e-4f);

    source->SetMute(true);
    audio->Mix(out.data(), 800, 2, 8000);
    EXPECT_EQ(out[10], 0.0f);
    EXPECT_NEAR(source->Time(), 0.2f, 1e-4f);
    AudioListener::SetPause(true);
    audio->Mix(out.data(), 800, 2, 8000);
    EXPECT_NEAR(source->Time(), 0.2f, 1e-4f);
}

// A source destroyed at once keeps its memory until the frame ends; playing it then must not hand the
// mixer a pointer that dangles after the frame.
TEST_F(AudioSourceTest, PlayingADestroyedSourceDoesNotRejoinTheMixer) {
    source->Play();
    Object::DestroyImmediate(source);
    source->Play();
    const auto& sources = eng.System<AudioSystem>()->Sources();
    EXPECT_EQ(std::count(sources.begin(), sources.end(), source), 0);
    Run(3); // the memory goes at the end of the frame; a registered source would now dangle
    float out[64] = {};
    eng.System<AudioSystem>()->Mix(out, 32, 2, 44100);
}

TEST(AudioClipTest, GeneratedClipsAndWavRoundTrip) {
    Log::SetStderr(false);
    auto beeps = AudioClip::CreateBeeps("warn", 880, 3, 0.1f, 0.05f, 0.5f, 8000);
    EXPECT_NEAR(beeps->Length(), 0.4f, 1e-3f);
    EXPECT_TRUE(beeps->HasData());
    // Computed when first read: the length above holds before, the samples after.
    ASSERT_EQ(beeps->Data().size(), static_cast<size_t>(beeps->Samples()));
    EXPECT_EQ(beeps->Data()[1000], 0.0f) << "the gap after the first beep";
    EXPECT_NE(beeps->SampleAt(1200.5, 0), 0.0f) << "the second beep";
    auto tone = AudioClip::CreateTone("a", 440, 0.5f, 0.5f, 8000);
    float peak = 0;
    for (float s : tone->Data())
        peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_EQ(tone->Data().front(), 0.0f); // faded in

    auto stereo = AudioClip::Create("st", {0.5f, -0.5f, 0.25f, -0.25f}, 2, 22050);
    auto back = AudioClip::LoadWavFromMemory("st", stereo->ToWav());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Channels(), 2);
    EXPECT_EQ(back->Frequency(), 22050);
    ASSERT_EQ(back->Samples(), 2);
    EXPECT_NEAR(back->Data()[1], -0.5f, 1e-4f);
    EXPECT_NEAR(back->SampleAt(0.5, 0), 0.375f, 1e-4f);

    // Damaged files are refused, not read past their end.
    std::vector<uint8_t> wav = stereo->ToWav();
    struct Bad {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncatedFormat(wav.begin(), wav.begin() + 24);
    std::vector<uint8_t> badFormat = wav;
    badFormat[20] = 2; // ADPCM
    std::vector<uint8_t> noChannels = wav;
    noChannels[22] = 0;
    const Bad bad[] = {{"empty", {}},
                       {"not riff", std::vector<uint8_t>(64, 'x')},
                       {"format cut short", truncatedFormat},
                       {"compressed", badFormat},
                       {"no channels", noChannels}};
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_EQ(AudioClip::LoadWavFromMemory("x", b.bytes, &error), nullptr) << b.name;
        EXPECT_FALSE(error.empty()) << b.name;
    }
    // A data chunk that claims more than the file holds keeps what is there.
    std::vector<uint8_t> cut(wav.begin(), wav.end() - 4);
    auto partial = AudioClip::LoadWavFromMemory("cut", cut);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->Samples(), 1);
    EXPECT_EQ(AudioClip::LoadWav("/nonexistent/file.wav"), nullptr);
    Log::SetStderr(true);
}

} // namespace
