#include "engine/gl/SdlInput.h"

#include "engine/core/Core.h"

#include <gtest/gtest.h>

namespace engine::gl {
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

struct SdlInputTest : ::testing::Test {
    Engine eng;
    InputSystem* input = eng.System<InputSystem>();
    SdlInput sdl;
    void Feed(const SDL_Event& e) { sdl.Translate(e, *input); }
    InputState& State() { return input->State(); }
    void Frame() { eng.Step(1.0f / 60); }
};

TEST_F(SdlInputTest, LeftMouseIsTheFirstFingerInScreenPixels) {
    // A high-density window: 360 x 640 points over 720 x 1280 pixels.
    sdl.SetViewport(360, 640, 720, 1280);
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 40));
    Frame();
    ASSERT_EQ(State().TouchCount(), 1);
    Touch t = State().GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, (Vector2{200, 1200})); // y from the bottom
    EXPECT_TRUE(State().GetMouseButtonDown(0));

    Feed(Mouse(SDL_MOUSEMOTION, 150, 40));
    Frame();
    EXPECT_EQ(State().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(State().GetTouch(0).deltaPosition, (Vector2{100, 0}));

    Feed(Mouse(SDL_MOUSEBUTTONUP, 150, 40));
    Frame();
    EXPECT_EQ(State().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(State().GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(State().TouchCount(), 0);
}

TEST_F(SdlInputTest, HoverMovesTheMouseOnlyAndOtherButtonsPassThrough) {
    sdl.SetViewport(720, 1280, 720, 1280);
    Feed(Mouse(SDL_MOUSEMOTION, 10, 1270));
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 1270, SDL_BUTTON_RIGHT));
    Frame();
    EXPECT_EQ(State().TouchCount(), 0);
    EXPECT_EQ(State().MousePosition(), (Vector2{10, 10}));
    EXPECT_TRUE(State().GetMouseButtonDown(1));
}

TEST_F(SdlInputTest, TouchScreenFingersAndSdlMouseCopiesOfThem) {
    sdl.SetViewport(720, 1280, 720, 1280);
    Feed(Finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f));
    Feed(Finger(SDL_FINGERDOWN, 502, 0.1f, 0.9f));
    // SDL may echo touches as mouse events; they must not add a finger.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 360, 320, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Frame();
    ASSERT_EQ(State().TouchCount(), 2);
    EXPECT_EQ(State().GetTouch(0).fingerId, 0);
    EXPECT_EQ(State().GetTouch(0).position, (Vector2{360, 960}));
    EXPECT_EQ(State().GetTouch(1).fingerId, 1);
    Feed(Finger(SDL_FINGERUP, 501, 0.5f, 0.25f));
    Frame();
    Frame();
    ASSERT_EQ(State().TouchCount(), 1);
    EXPECT_EQ(State().GetTouch(0).fingerId, 1);
    // A new finger takes the free id 0 again.
    Feed(Finger(SDL_FINGERDOWN, 503, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(State().TouchCount(), 2);
    bool zero = false;
    for (const Touch& t : State().Touches())
        zero = zero || t.fingerId == 0;
    EXPECT_TRUE(zero);
}

TEST_F(SdlInputTest, KeysTextAndFocusLoss) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    } keys[] = {{SDLK_a, Key::A},
                {SDLK_z, Key::Z},
                {SDLK_0, Key::Alpha0},
                {SDLK_9, Key::Alpha9},
                {SDLK_F12, Key::F12},
                {SDLK_ESCAPE, Key::Escape},
                {SDLK_LEFT, Key::LeftArrow},
                {SDLK_BACKQUOTE, Key::BackQuote},
                {SDLK_CAPSLOCK, Key::None}};
    for (const Case& c : keys)
        EXPECT_EQ(SdlInput::MapKey(c.sdl), c.key) << c.sdl;

    Feed(KeyEvent(SDL_KEYDOWN, SDLK_d));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true)); // held: erases again, no second key press
    Frame();
    EXPECT_TRUE(State().GetKeyDown(Key::D));
    EXPECT_EQ(State().InputString(), "\b\b");

    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    Frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(focus);
    Frame();
    EXPECT_FALSE(State().GetKey(Key::D));
    ASSERT_EQ(State().TouchCount(), 1);
    EXPECT_EQ(State().GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(sdl.MouseFingerDown());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(sdl.Translate(quit, *input).quit);
}

} // namespace
} // namespace engine::gl
