/*
 * Simulates a player by pushing input events and then stepping the engine, so each event is queued
 * before the frame that should read it. The last position of each finger is remembered, which lets
 * a finger lift without a position being given.
 */
#include "engine/input/InputDriver.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// Ids outside 0 to 9 share slot 0, which keeps the index inside last_; the event itself still
// carries the real id.
int Slot(int finger) {
    return finger >= 0 && finger < 10 ? finger : 0;
}
} // namespace

InputDriver::InputDriver(Engine& engine, float frameDelta)
    : engine_(engine), input_(engine.System<InputSystem>()), dt_(frameDelta) {}

void InputDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_.Step(dt_);
}

void InputDriver::Down(Vector2 p, int finger) {
    last_[Slot(finger)] = p;
    input_->TouchDown(finger, p);
    Step();
}

void InputDriver::Move(Vector2 p, int finger) {
    last_[Slot(finger)] = p;
    input_->TouchMove(finger, p);
    Step();
}

void InputDriver::Up(int finger) {
    Up(last_[Slot(finger)], finger);
}

void InputDriver::Up(Vector2 p, int finger) {
    last_[Slot(finger)] = p;
    input_->TouchUp(finger, p);
    Step();
}

void InputDriver::Cancel(int finger) {
    input_->TouchCancel(finger);
    Step();
}

void InputDriver::Tap(Vector2 p, int finger) {
    Down(p, finger);
    Up(p, finger);
}

// From x 0 to 100 with 5 moves, the finger goes to 20, 40, 60, 80 and 100, then lifts: 7 frames in
// all. A count of zero or less becomes one move straight to the end.
void InputDriver::Swipe(Vector2 from, Vector2 to, int moveFrames, int finger) {
    Down(from, finger);
    int n = moveFrames > 0 ? moveFrames : 1;
    for (int i = 1; i <= n; ++i)
        Move(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / n), finger);
    Up(to, finger);
}

bool InputDriver::ScreenCenter(const RectTransform* rect, Vector2& center) {
    if (!rect) return false;
    if (auto* ui = UISystem::Current()) ui->UpdateLayout();
    std::array<Vector2, 4> c;
    if (!rect->GetScreenCorners(c)) return false;
    // The midpoint of two opposite corners is the centre, even for a rotated rectangle.
    center = (c[0] + c[2]) * 0.5f;
    return true;
}

bool InputDriver::TapOn(const RectTransform* rect, int finger) {
    Vector2 center;
    if (!ScreenCenter(rect, center)) return false;
    Tap(center, finger);
    return true;
}

void InputDriver::MouseClick(Vector2 p) {
    // The move and the press share one frame, so the press is seen at the new position.
    input_->MouseMove(p);
    input_->MouseButton(0, true);
    Step();
    input_->MouseButton(0, false);
    Step();
}

void InputDriver::PressKey(Key key) {
    input_->KeyEvent(key, true);
    Step();
    input_->KeyEvent(key, false);
    Step();
}

void InputDriver::Type(std::string_view text) {
    input_->Text(text);
    Step();
}

} // namespace engine
