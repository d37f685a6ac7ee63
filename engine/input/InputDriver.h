#pragma once
// Drives an engine the way a player would, for tests and the scripted headless runner: a finger goes
// down, moves and lifts, one frame at a time, with a fixed frame delta. Positions are screen pixels
// from the bottom-left corner.

#include "engine/core/Math.h"
#include "engine/input/Key.h"

#include <string_view>

namespace engine {

class Engine;
class InputSystem;
class RectTransform;

class InputDriver {
public:
    explicit InputDriver(Engine& engine, float frameDelta = 1.0f / 60.0f);

    /// Runs frames without input.
    void Step(int frames = 1);

    /// Each of these pushes the event and runs one frame.
    void Down(Vector2 position, int finger = 0);
    void Move(Vector2 position, int finger = 0);
    void Up(int finger = 0);
    void Up(Vector2 position, int finger = 0);
    void Cancel(int finger = 0);
    /// Finger down this frame, up the next.
    void Tap(Vector2 position, int finger = 0);
    /// Down at `from`, `moveFrames` even steps to `to`, up there.
    void Swipe(Vector2 from, Vector2 to, int moveFrames = 5, int finger = 0);
    /// Taps the centre of a UI element as it is on the screen now. False (and no tap) when the element
    /// is not on a screen canvas.
    bool TapOn(const RectTransform* rect, int finger = 0);

    /// Mouse: moves, presses and releases button 0 over two frames.
    void MouseClick(Vector2 position);
    /// Key down this frame, up the next.
    void PressKey(Key key);
    /// Typed characters arrive in one frame.
    void Type(std::string_view text);

    /// Where a UI element's centre is on the screen (after bringing the layout up to date).
    static bool ScreenCenter(const RectTransform* rect, Vector2& center);

    InputSystem& Input() { return *input_; }

private:
    Engine& engine_;
    InputSystem* input_;
    float dt_;
    Vector2 last_[10]{};
};

} // namespace engine
