// The booted game clicked with a real mouse through the window's event pump: the mouse hovers first
// (so the input knows a mouse is there), then presses and releases on a button. One click must be one
// tap: each settings switch flips once and stays flipped, the store link opens once.

#include "GameWindow.h"

#include "game/core/PrefManager.h"
#include "game/ui/SettingsPopupPanel.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Object.h"
#include "engine/sdk/Sdk.h"

#include <SDL.h>

#include <functional>

namespace gametest {
namespace {

void PushMouse(Uint32 type, uint32_t windowId, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = windowId;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

/// A mouse click at a screen point (pixels from the bottom) the way the window gets one.
void Click(GameWindow& game, engine::Vector2 at) {
    const int x = static_cast<int>(at.x);
    const int y = game.Window().Height() - static_cast<int>(at.y);
    PushMouse(SDL_MOUSEMOTION, game.Window().Id(), x, y);
    game.Step();
    PushMouse(SDL_MOUSEBUTTONDOWN, game.Window().Id(), x, y);
    game.Step();
    PushMouse(SDL_MOUSEBUTTONUP, game.Window().Id(), x, y);
    game.Step(3);
}

TEST(MouseClickWindowTest, OneMouseClickIsOneTapOnTheSettingsButtons) {
    HR_REQUIRE_DISPLAY();
    GameWindow game(360, 640);
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.ReachMenu());
    std::optional<ScreenBox> settingsButton = game.BoxOf("MainPanel/SettingsButton");
    ASSERT_TRUE(settingsButton);
    Click(game, settingsButton->Center());
    game.Seconds(0.6f);
    std::vector<StudioZorvik::SettingsPopupPanel*> panels =
        engine::Object::FindObjectsOfType<StudioZorvik::SettingsPopupPanel>(true);
    ASSERT_FALSE(panels.empty());
    StudioZorvik::SettingsPopupPanel* settings = panels.front();
    ASSERT_TRUE(settings->IsOpen()) << "a mouse click on the settings button did not open settings";

    struct Case {
        const char* name;
        engine::SceneObject* button;
        std::function<int()> stored;
    } cases[] = {
        {"sound", settings->_soundButtonObject, [] { return StudioZorvik::PrefManager::GetSound(); }},
        {"music", settings->_musicButtonObject,
         [] { return StudioZorvik::PrefManager::IsBackgroundMusicActive(); }},
        {"vibration", settings->_vibrateButtonObject,
         [] { return StudioZorvik::PrefManager::GetVibration(); }},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.button, nullptr) << c.name;
        std::optional<ScreenBox> box = BoxOf(c.button->GetTransform());
        ASSERT_TRUE(box) << c.name;
        const int before = c.stored();
        Click(game, box->Center());
        EXPECT_EQ(c.stored(), 1 - before) << "one click on " << c.name << " did not switch it once";
        Click(game, box->Center());
        EXPECT_EQ(c.stored(), before) << "a second click on " << c.name << " did not switch it back";
    }

    int opened = 0;
    engine::Sdk* sdk = engine::SdkSystem::Find();
    ASSERT_NE(sdk, nullptr);
    sdk->Urls().SetHandler([&](const std::string&) { ++opened; });
    ASSERT_NE(settings->_rateButton, nullptr);
    std::optional<ScreenBox> rate = BoxOf(settings->_rateButton->GetTransform());
    ASSERT_TRUE(rate);
    Click(game, rate->Center());
    EXPECT_EQ(opened, 1) << "one click on RATE US opened the store link " << opened << " times";
}

} // namespace
} // namespace gametest
