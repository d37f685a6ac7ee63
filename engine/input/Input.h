#pragma once
// Static facade over the current engine's input, in the style a game script expects:
// Input::TouchCount(), Input::GetTouch(0), Input::GetMouseButtonDown(0), Input::GetKeyDown(Key::Space).
// Screen gives the screen size. Without a current engine every query answers "nothing pressed".

#include "engine/input/InputSystem.h"

#include <string_view>

namespace engine {

struct Input {
    /// The current engine's input system, or null without an engine.
    static InputSystem* System();

    static int TouchCount();
    static Touch GetTouch(int index);
    static bool TouchSupported() { return true; }

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition();
    static Vector2 MouseScrollDelta();
    static bool MousePresent();

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool AnyKey();
    static bool AnyKeyDown();
    static std::string InputString();

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
};

struct Screen {
    static int Width();
    static int Height();
    static float Dpi();
};

} // namespace engine
