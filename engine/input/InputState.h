#pragma once
// The frame-by-frame state of touches, mouse and keys.
//
// Events (from the window backend or a test) are queued with the Push* calls and applied
// together at the start of a frame by BeginFrame. Each press and release shows for exactly one
// frame: a finger, button or key that goes down and up between two frames is seen down in the
// first frame and up in the next, never lost.
//
// Screen coordinates are pixels with the origin at the bottom-left corner.

#include "engine/core/Math.h"
#include "engine/input/Key.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;   // where the finger first touched
    Vector2 deltaPosition; // movement since the previous frame
    float deltaTime = 0;   // seconds since the previous change of this touch
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    static constexpr int MouseButtonCount = 3;

    // ---- feeding (applied at the next BeginFrame) ----
    void PushTouchDown(int fingerId, Vector2 position);
    void PushTouchMove(int fingerId, Vector2 position);
    void PushTouchUp(int fingerId, Vector2 position);
    /// Lifts a finger at its last known position.
    void PushTouchUp(int fingerId);
    void PushTouchCancel(int fingerId);
    void PushMouseMove(Vector2 position);
    void PushMouseButton(int button, bool down);
    void PushScroll(Vector2 delta);
    void PushKey(Key key, bool down);
    /// Typed characters, for text fields ('\b' erases, '\n' submits).
    void PushText(std::string_view text);
    /// Drops every queued event and all held state (focus lost, scene reset).
    void Reset();

    /// Applies the queued events as this frame's state.
    void BeginFrame(float deltaTime);

    // ---- touches ----
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// The i-th touch of this frame; out of range gives a default touch and a warning.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches_; }

    // ---- mouse ----
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 MousePosition() const { return mousePosition_; }
    Vector2 MouseDelta() const { return mousePosition_ - previousMousePosition_; }
    Vector2 MouseScrollDelta() const { return scroll_; }
    /// True once a real mouse has sent an event (not only touches mirrored onto the mouse).
    bool MousePresent() const { return mousePresent_; }
    /// When on (the default), the first finger also drives mouse button 0 and the mouse position,
    /// as on a phone.
    void SetSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }
    bool SimulateMouseWithTouches() const { return simulateMouse_; }
    /// True while mouse button 0 is a copy of a finger (this frame's press or release of it is that
    /// finger's), so a reader of both sees one press, not two.
    bool MouseMirrorsTouch() const { return mouseFinger_ >= 0; }

    // ---- keys and text ----
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool AnyKey() const;
    bool AnyKeyDown() const;
    const std::string& InputString() const { return text_; }

    // ---- axes ----
    /// "Horizontal", "Vertical" (arrows or WASD, -1..1), "Mouse X", "Mouse Y" (mouse movement),
    /// "Mouse ScrollWheel". Unknown names give 0 and a warning.
    float GetAxisRaw(std::string_view name) const;
    /// Like GetAxisRaw, with Horizontal and Vertical easing towards the keys at 3 units per second.
    float GetAxis(std::string_view name) const;

    int FrameIndex() const { return frame_; }

private:
    enum class EventType {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchUpInPlace,
        TouchCancel,
        MouseMove,
        MouseButton,
        Scroll,
        Key,
        Text
    };
    struct Event {
        EventType type;
        int id = 0; // finger, button or key
        bool down = false;
        Vector2 value;
        std::string text;
    };

    Touch* FindTouch(int fingerId);
    bool Apply(const Event& e); // false: keep it for the next frame
    void MirrorTouchOntoMouse();
    bool Ok(int button) const { return button >= 0 && button < MouseButtonCount; }

    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    std::vector<Vector2> frameStartPositions_;

    std::array<bool, MouseButtonCount> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vector2 mousePosition_, previousMousePosition_, scroll_;
    bool mousePresent_ = false;
    bool simulateMouse_ = true;
    int mouseFinger_ = -1; // finger mirrored onto the mouse, -1 none

    std::array<bool, KeyCount> keyHeld_{}, keyDown_{}, keyUp_{};
    std::string text_;
    float horizontal_ = 0, vertical_ = 0;
    int frame_ = 0;
};

} // namespace engine
