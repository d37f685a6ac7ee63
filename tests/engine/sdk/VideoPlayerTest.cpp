/*
 * Runs video players and billboard pieces inside a real engine, stepping frames by hand and
 * watching events, sprites and recorded calls. The SdkSystem is added first, because its settings
 * give the time to prepare and the length of a clip without frames. A clip with a readable frame
 * file is shown on the Image of the player's own object, at the file's rate. The step counts are
 * chosen from these times, so changing a setting means changing the loops as well.
 */
#include "engine/sdk/VideoPlayer.h"

#include "engine/core/Core.h"
#include "engine/platform/Resources.h"
#include "engine/sdk/Billboard.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Image.h"

#include "SdkFixture.h"

#include <filesystem>
#include <fstream>

using namespace engine;

using VideoPlayerTest = testsupport::SdkFixture;

TEST_F(VideoPlayerTest, PreparesShowsFirstFramePlaysAndStops) {
    Engine engine;
    // The engine owns the system. The cast is needed to reach Get(), and the pointer is good while
    // the engine lives.
    auto* system = static_cast<SdkSystem*>(engine.AddSystem(std::make_unique<SdkSystem>(options)));
    system->Get().Settings().Set("video/prepare_seconds", 0.2);
    system->Get().Settings().Set("video/clip_seconds", 1.0);
    auto* player = SceneObject::Create("event_video")->AddComponent<VideoPlayer>();
    player->SetClip("halloween_intro");
    std::vector<std::string> events;
    // The frame number makes this text vary, so the checks below use only the number of events and
    // the second one.
    player->OnPrepared.Subscribe([&] { events.push_back("prepared@" + std::to_string(Time::FrameCount())); });
    player->OnFirstFrame.Subscribe([&] { events.push_back("first_frame"); });
    player->OnFinished.Subscribe([&] { events.push_back("finished"); });

    player->Play();
    // Half a second in all: past the 0.2 s of preparing and well short of the clip's end at about
    // 1.2 s.
    for (int i = 0; i < 5; ++i)
        engine.Step(0.1f);
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "first_frame");
    // 1.2 s more brings the total to 1.7 s, beyond the end of the clip.
    for (int i = 0; i < 12; ++i)
        engine.Step(0.1f);
    EXPECT_EQ(events.back(), "finished");
    EXPECT_FALSE(player->IsPlaying());

    player->SetLooping(true);
    player->Play();
    // Three seconds cover the one-second clip more than twice, so the player must have gone round.
    for (int i = 0; i < 30; ++i)
        engine.Step(0.1f);
    EXPECT_TRUE(player->IsPlaying());
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    // The one finish is from the first play: neither going round nor Stop raises OnFinished.
    EXPECT_EQ(std::count(events.begin(), events.end(), "finished"), 1);
    EXPECT_EQ(system->Get().Recorder().Count("video", "stop"), 1);
}

// A clip file of frames: the player shows them on its object's image at the clip's rate, goes round when
// looping, and a clip whose file is missing or broken still plays, frameless, on the settings' timing.
TEST_F(VideoPlayerTest, AFrameClipShowsItsFramesOnTheImageAtItsRate) {
    const std::filesystem::path assets = root / "assets";
    std::filesystem::create_directories(assets / "Videos");
    std::ofstream(assets / "Videos" / "Intro.json")
        << R"({"fps": 4, "frames": ["Videos/Intro/0", "Videos/Intro/1", "Videos/Intro/2", "Videos/Intro/3"]})";
    // This is valid JSON, but one entry leads out of the folder and the other is not text. The
    // clip ends up with no frames at all.
    std::ofstream(assets / "Videos" / "Broken.json") << R"({"fps": 4, "frames": ["../secret", 3]})";
    Resources::SetAssetsFolder(assets.string());
    Engine engine;
    auto* system = static_cast<SdkSystem*>(engine.AddSystem(std::make_unique<SdkSystem>(options)));
    system->Get().Settings().Set("video/prepare_seconds", 0.1);
    // Differs from the frame clip's own length of 4 frames at 4 per second, one second. It applies
    // to the unreadable clips further down.
    system->Get().Settings().Set("video/clip_seconds", 2.0);
    SceneObject* surface = SceneObject::Create("video");
    auto* image = surface->AddComponent<Image>();
    auto* player = surface->AddComponent<VideoPlayer>();
    player->SetClip("Videos/Intro");
    player->SetLooping(true);
    player->Play();
    std::vector<std::string> frames;
    // 60 steps of 0.05 s make three seconds.
    for (int i = 0; i < 60; ++i) {
        engine.Step(0.05f);
        // Adds an entry when the sprite changes. The first entry is what the image held before any
        // frame was shown, so the clip's frames start at index 1 and come round again at index 5.
        if (frames.empty() || frames.back() != image->Sprite()) frames.push_back(image->Sprite());
    }
    ASSERT_EQ(player->Frames().frames.size(), 4u);
    // 0.1 s to prepare, then a frame each quarter second: round the clip almost three times.
    ASSERT_GE(frames.size(), 10u);
    EXPECT_EQ(frames[1], "Videos/Intro/0");
    EXPECT_EQ(frames[2], "Videos/Intro/1");
    EXPECT_EQ(frames[4], "Videos/Intro/3");
    EXPECT_EQ(frames[5], "Videos/Intro/0");
    EXPECT_TRUE(player->IsPlaying());
    player->Stop();
    // -1 means that no frame is being shown.
    EXPECT_EQ(player->FrameIndex(), -1);

    // A clip that cannot be read plays its settings' length, leaving the image alone.
    for (const char* clip : {"Videos/Broken", "Videos/Missing"}) {
        SCOPED_TRACE(clip);
        player->SetClip(clip);
        player->SetLooping(false);
        const std::string before = image->Sprite();
        int finished = 0;
        const int id = player->OnFinished.Subscribe([&] { ++finished; });
        player->Play();
        // 2.5 s covers 0.1 s of preparing and 2 s of clip, so exactly one finish fits.
        for (int i = 0; i < 50; ++i)
            engine.Step(0.05f);
        // The handler refers to this round's local counter, so it must be gone before the round
        // ends.
        player->OnFinished.Unsubscribe(id);
        EXPECT_TRUE(player->Frames().frames.empty());
        EXPECT_EQ(image->Sprite(), before);
        EXPECT_EQ(finished, 1);
    }
    // The folder was set through a static call and would outlast this engine, so it is reset for
    // the tests that follow.
    Resources::SetAssetsFolder("");
}

TEST_F(VideoPlayerTest, BillboardPiecesRecordWhatTheyAreAsked) {
    Engine engine;
    auto* system = static_cast<SdkSystem*>(engine.AddSystem(std::make_unique<SdkSystem>(options)));
    SceneObject* camera = SceneObject::Create("Main Camera");
    // This root hides the fixture's folder of the same name within the test.
    auto* root = SceneObject::Create("BillboardRoot")->AddComponent<BillboardRoot>();
    root->SetGameCamera(camera);
    SceneObject* surface = SceneObject::Create("billboard_left", root->GetTransform());
    auto* creative = surface->AddComponent<BillboardCreative>();
    creative->PlayDefaultClip();
    creative->SetShrinkToFit(true);
    surface->AddComponent<BillboardStatistics>()->SetFontSize(16);

    EXPECT_EQ(root->GameCamera(), camera);
    EXPECT_TRUE(creative->IsPlaying());
    EXPECT_TRUE(creative->ShrinkToFit());
    std::vector<std::string> calls;
    // Each recorded call becomes "call:object", which checks both the order of the calls and the
    // object each came from.
    for (const SdkCall& c : system->Get().Recorder().CallsOf("billboards"))
        calls.push_back(c.call + ":" + c.args["object"].get<std::string>());
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "set_game_camera:BillboardRoot", "play_default_clip:billboard_left",
                         "shrink_to_fit:billboard_left", "statistics_font_size:billboard_left"}));
    // The root must give null once its camera is destroyed, not a pointer to the dead object.
    Object::DestroyImmediate(camera);
    EXPECT_EQ(root->GameCamera(), nullptr);
}
