#pragma once
// The engine system that owns the input state of one engine. The window backend (or a test) pushes
// events into it between frames; at the start of each frame it turns them into this frame's state.
// Also holds the screen size, which the window backend keeps up to date.

#include "engine/core/EngineSystem.h"
#include "engine/input/InputState.h"
#include "engine/platform/Platform.h"

namespace engine {

class InputSystem : public EngineSystem {
public:
    /// Input is read before everything else in a frame.
    int Order() const override { return -1000; }
    void OnBeginFrame(float unscaledDeltaTime) override { state_.BeginFrame(unscaledDeltaTime); }

    InputState& State() { return state_; }
    const InputState& State() const { return state_; }

    // Feeding, forwarded to the state (applied at the start of the next frame).
    void TouchDown(int fingerId, Vector2 position) { state_.PushTouchDown(fingerId, position); }
    void TouchMove(int fingerId, Vector2 position) { state_.PushTouchMove(fingerId, position); }
    void TouchUp(int fingerId, Vector2 position) { state_.PushTouchUp(fingerId, position); }
    void TouchUp(int fingerId) { state_.PushTouchUp(fingerId); }
    void TouchCancel(int fingerId) { state_.PushTouchCancel(fingerId); }
    void MouseMove(Vector2 position) { state_.PushMouseMove(position); }
    void MouseButton(int button, bool down) { state_.PushMouseButton(button, down); }
    void Scroll(Vector2 delta) { state_.PushScroll(delta); }
    void KeyEvent(Key key, bool down) { state_.PushKey(key, down); }
    void Text(std::string_view text) { state_.PushText(text); }

    /// Screen size in pixels (the platform's screen until a window or a test says otherwise).
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    float Dpi() const { return dpi_; }
    void SetDpi(float dpi) { dpi_ = dpi > 0 ? dpi : dpi_; }

private:
    InputState state_;
    int width_ = Platform::ScreenWidth(), height_ = Platform::ScreenHeight();
    float dpi_ = Platform::ScreenDpi();
};

} // namespace engine
