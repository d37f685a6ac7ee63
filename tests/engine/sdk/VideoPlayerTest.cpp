#include "engine/sdk/VideoPlayer.h"

#include "engine/core/Core.h"
#include "engine/sdk/Billboard.h"
#include "engine/sdk/Sdk.h"

#include "SdkFixture.h"

using namespace engine;

using VideoPlayerTest = testsupport::SdkFixture;

TEST_F(VideoPlayerTest, PreparesShowsFirstFramePlaysAndStops) {
    Engine engine;
    auto* system = static_cast<SdkSystem*>(engine.AddSystem(std::make_unique<SdkSystem>(options)));
    system->Get().Settings().Set("video/prepare_seconds", 0.2);
    system->Get().Settings().Set("video/clip_seconds", 1.0);
    auto* player = SceneObject::Create("event_video")->AddComponent<VideoPlayer>();
    player->SetClip("halloween_intro");
    std::vector<std::string> events;
    player->OnPrepared.Subscribe([&] { events.push_back("prepared@" + std::to_string(Time::FrameCount())); });
    player->OnFirstFrame.Subscribe([&] { events.push_back("first_frame"); });
    player->OnFinished.Subscribe([&] { events.push_back("finished"); });

    player->Play();
    for (int i = 0; i < 5; ++i)
        engine.Step(0.1f);
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "first_frame");
    for (int i = 0; i < 12; ++i)
        engine.Step(0.1f);
    EXPECT_EQ(events.back(), "finished");
    EXPECT_FALSE(player->IsPlaying());

    player->SetLooping(true);
    player->Play();
    for (int i = 0; i < 30; ++i)
        engine.Step(0.1f);
    EXPECT_TRUE(player->IsPlaying());
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(std::count(events.begin(), events.end(), "finished"), 1);
    EXPECT_EQ(system->Get().Recorder().Count("video", "stop"), 1);
}

TEST_F(VideoPlayerTest, BillboardPiecesRecordWhatTheyAreAsked) {
    Engine engine;
    auto* system = static_cast<SdkSystem*>(engine.AddSystem(std::make_unique<SdkSystem>(options)));
    SceneObject* camera = SceneObject::Create("Main Camera");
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
    for (const SdkCall& c : system->Get().Recorder().CallsOf("billboards"))
        calls.push_back(c.call + ":" + c.args["object"].get<std::string>());
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "set_game_camera:BillboardRoot", "play_default_clip:billboard_left",
                         "shrink_to_fit:billboard_left", "statistics_font_size:billboard_left"}));
    Object::DestroyImmediate(camera);
    EXPECT_EQ(root->GameCamera(), nullptr);
}
