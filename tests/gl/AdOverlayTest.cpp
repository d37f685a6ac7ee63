// The ad the SDK stand-in shows, in the window: a full-screen panel with its countdown over the game,
// the fingers kept from the game while it shows, and its close button closing it.

#include "GlTestSupport.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/gl/AdOverlay.h"
#include "engine/input/Input.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"

#include <SDL.h>

namespace engine::gl {
namespace {

void PushMouse(Uint32 type, uint32_t windowId, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(AdOverlay, TheShownAdCoversTheGameTakesTheFingerAndClosesFromItsButton) {
    HR_REQUIRE_DISPLAY();
    Log::SetStderr(false);
    Engine eng;
    AdNetwork& ads = eng.System<SdkSystem>()->Get().Ads();
    auto window = testing::OpenTestWindow(eng, 360, 640, false);
    ASSERT_TRUE(window);
    // A bright game screen under it.
    Canvas* canvas = UIFactory::CreateCanvas("UI");
    UIFactory::CreateImage("Game", canvas->GetTransform(), {}, {720, 1280}, Color{1, 1, 0, 1});
    ads.Start("key");
    for (int i = 0; i < 600 && !ads.IsReady(); ++i)
        window->Step(1.0f / 60);
    ASSERT_TRUE(ads.IsReady());
    ads.ShowInterstitial("level_completed");
    ASSERT_TRUE(ads.Showing());
    window->Step(1.0f / 60);

    PixelImage shot = window->Capture();
    const Rect close = AdOverlay::CloseButton(360, 640);
    // Rows from the top in the picture.
    const int cx = static_cast<int>(close.x + close.width / 2),
              cy = 639 - static_cast<int>(close.y + close.height / 2);
    EXPECT_FALSE(testing::Near(shot, 20, 20, Color{1, 1, 0, 1}, 60)) << "the game shows through the ad";
    EXPECT_TRUE(
        testing::Near(shot, cx - static_cast<int>(close.width * 0.4f), cy, Color{0.85f, 0.16f, 0.32f, 1}, 40))
        << "no close button";
    // The countdown is written on the panel: its middle is not one flat colour.
    int light = 0;
    for (int x = 60; x < 300; ++x)
        for (int y = 240; y < 400; ++y)
            if (shot.At(x, y).r > 200 && shot.At(x, y).b > 200) ++light;
    EXPECT_GT(light, 50) << "no words on the ad";

    // A press on the ad does not reach the game; a release on the close button closes it.
    PushMouse(SDL_MOUSEBUTTONDOWN, window->Id(), 180, 320);
    window->Step(1.0f / 60);
    EXPECT_FALSE(Input::GetMouseButton(0));
    PushMouse(SDL_MOUSEBUTTONUP, window->Id(), 180, 320);
    window->Step(1.0f / 60);
    EXPECT_TRUE(ads.Showing()) << "a tap beside the close button closed the ad";
    PushMouse(SDL_MOUSEBUTTONDOWN, window->Id(), cx, cy);
    PushMouse(SDL_MOUSEBUTTONUP, window->Id(), cx, cy);
    window->Step(1.0f / 60);
    EXPECT_FALSE(ads.Showing());
    shot = window->Capture();
    EXPECT_TRUE(testing::Near(shot, 20, 20, Color{1, 1, 0, 1}, 30)) << "the game is not back";
}

} // namespace
} // namespace engine::gl
