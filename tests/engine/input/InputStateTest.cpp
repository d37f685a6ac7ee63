/*
 * Feeds raw touch, mouse, key and text events into InputState and checks what a game would read
 * frame by frame. Pushed events take effect at the next BeginFrame, which also ends what lasts for
 * a single frame, such as down and up flags and typed text. If a press and its release arrive
 * together, the release is held back for the following frame so that neither is lost.
 */
#include "engine/input/InputState.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(InputState, FingerGoesThroughItsPhasesFrameByFrame) {
    InputState in;
    in.PushTouchDown(3, {10, 20});
    in.BeginFrame(0.1f);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).fingerId, 3);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(in.GetTouch(0).position, (Vector2{10, 20}));

    in.BeginFrame(0.1f);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{}));

    in.PushTouchMove(3, {15, 20});
    in.PushTouchMove(3, {18, 26});
    in.BeginFrame(0.1f);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{8, 6})); // both moves add up within the frame
    // The raw position stays where the finger first came down, while position and delta follow the
    // moves: 18 - 10 = 8 and 26 - 20 = 6.
    EXPECT_EQ(in.GetTouch(0).rawPosition, (Vector2{10, 20}));

    in.PushTouchUp(3);
    in.BeginFrame(0.1f);
    // A lifted finger is still listed for one frame so that its end can be seen. The lift came
    // without a position, so the last known one stands.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, (Vector2{18, 26}));

    in.BeginFrame(0.1f);
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(InputState, PressAndReleaseBetweenTwoFramesAreBothSeen) {
    InputState in;
    in.PushTouchDown(0, {5, 5});
    in.PushTouchUp(0, {5, 5});
    in.PushMouseButton(0, true);
    in.PushMouseButton(0, false);
    in.PushKey(Key::Space, true);
    in.PushKey(Key::Space, false);
    // Otherwise the finger would press mouse button 0 as well, and the mouse checks would not
    // prove anything about PushMouseButton.
    in.SetSimulateMouseWithTouches(false);

    in.BeginFrame(0.016f);
    // This frame shows just the presses, although the releases are already waiting.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_TRUE(in.GetKeyDown(Key::Space));

    in.BeginFrame(0.016f);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKeyDown(Key::Space));

    in.BeginFrame(0.016f);
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetKeyUp(Key::Space));
}

TEST(InputState, FirstFingerDrivesTheMouseLikeOnAPhone) {
    InputState in;
    in.PushTouchDown(0, {100, 200});
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.MousePosition(), (Vector2{100, 200}));
    // The mouse is only simulated by the finger, so no device is reported.
    EXPECT_FALSE(in.MousePresent());

    in.PushTouchDown(1, {300, 300}); // a second finger does not take the mouse over
    in.PushTouchMove(0, {110, 190});
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.TouchCount(), 2);
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.MousePosition(), (Vector2{110, 190}));
    // The finger went from x 100 to 110, and ten units of travel read as 1.0 on the axis.
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Mouse X"), 1.0f);

    in.PushTouchUp(0);
    in.BeginFrame(0.016f);
    // Finger 1 is still down, but the button belongs to the first finger and goes up with it.
    EXPECT_TRUE(in.GetMouseButtonUp(0));
}

TEST(InputState, MovesAndLiftsOfUnknownFingersAreIgnored) {
    InputState in;
    in.PushTouchMove(7, {1, 1});
    in.PushTouchUp(7);
    in.PushTouchCancel(8);
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.TouchCount(), 0);
    LogCapture log;
    // LogCapture still receives the lines while stderr is off. The switch outlives this test's
    // objects, so it is turned back on by hand.
    Log::SetStderr(false);
    Touch t = in.GetTouch(0);
    Log::SetStderr(true);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "out of range"));
}

TEST(InputState, CanceledTouchEndsWithoutAnUp) {
    InputState in;
    in.PushTouchDown(0, {1, 1});
    in.BeginFrame(0.016f);
    in.PushTouchCancel(0);
    in.BeginFrame(0.016f);
    // A separate phase lets a game tell an interrupted touch from a finished tap. Like an ended
    // one, it is listed for one frame.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(InputState, KeyAxesAndTyping) {
    InputState in;
    in.PushKey(Key::RightArrow, true);
    in.PushKey(Key::W, true);
    in.PushText("ab");
    in.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 1);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical"), 1);
    EXPECT_NEAR(in.GetAxis("Horizontal"), 0.3f, 1e-5f); // eases in at 3 per second
    EXPECT_EQ(in.InputString(), "ab");
    in.PushKey(Key::A, true); // left and right together cancel out
    in.BeginFrame(0.1f);
    // The right arrow was not released, so A adds -1 to its +1. The axis reads 0 although AnyKey
    // still reports held keys.
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 0);
    EXPECT_EQ(in.InputString(), "");
    EXPECT_TRUE(in.AnyKey());

    LogCapture log;
    Log::SetStderr(false);
    // An unknown axis reads as 0 and logs a warning with its name instead of failing.
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Jump"), 0);
    Log::SetStderr(true);
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "Jump"));
}

TEST(InputState, KeyNamesRoundTrip) {
    // Covers the values from 1 up to KeyCount, so a key added without a name, or with a name
    // already taken, fails here.
    for (int i = 1; i < KeyCount; ++i) {
        Key k = static_cast<Key>(i);
        EXPECT_FALSE(KeyName(k).empty()) << i;
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
    EXPECT_EQ(KeyFromName("NoSuchKey"), Key::None);
}

} // namespace
