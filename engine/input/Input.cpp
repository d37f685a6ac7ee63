/*
 * Forwards static input and screen queries to the input system of whichever engine is current when
 * the call is made. Nothing is cached here, so a change of current engine shows in the next query.
 * Without an engine, input queries give false, zero or default values, while screen queries fall
 * back to the platform's figures.
 */
#include "engine/input/Input.h"

#include "engine/platform/Platform.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Null without a current engine, so the queries below test it before reading from it.
const InputState* State() {
    InputSystem* s = Input::System();
    return s ? &s->State() : nullptr;
}
} // namespace

InputSystem* Input::System() {
    Engine* e = Engine::Current();
    return e ? e->System<InputSystem>() : nullptr;
}

int Input::TouchCount() {
    return State() ? State()->TouchCount() : 0;
}
// The default touch given without an engine has finger 0 and phase Began, so check TouchCount
// first instead of judging by the phase.
Touch Input::GetTouch(int index) {
    return State() ? State()->GetTouch(index) : Touch{};
}
bool Input::GetMouseButton(int b) {
    return State() && State()->GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    return State() && State()->GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    return State() && State()->GetMouseButtonUp(b);
}
Vector3 Input::MousePosition() {
    return State() ? Vector3(State()->MousePosition()) : Vector3{};
}
Vector2 Input::MouseScrollDelta() {
    return State() ? State()->MouseScrollDelta() : Vector2{};
}
bool Input::MousePresent() {
    return State() && State()->MousePresent();
}
bool Input::GetKey(Key k) {
    return State() && State()->GetKey(k);
}
bool Input::GetKeyDown(Key k) {
    return State() && State()->GetKeyDown(k);
}
bool Input::GetKeyUp(Key k) {
    return State() && State()->GetKeyUp(k);
}
bool Input::AnyKey() {
    return State() && State()->AnyKey();
}
bool Input::AnyKeyDown() {
    return State() && State()->AnyKeyDown();
}
std::string Input::InputString() {
    return State() ? State()->InputString() : std::string();
}
float Input::GetAxis(std::string_view name) {
    return State() ? State()->GetAxis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    return State() ? State()->GetAxisRaw(name) : 0.0f;
}

// The size belongs to the input system, so two engines can report different screens.
int Screen::Width() {
    return Input::System() ? Input::System()->ScreenWidth() : Platform::ScreenWidth();
}
int Screen::Height() {
    return Input::System() ? Input::System()->ScreenHeight() : Platform::ScreenHeight();
}
float Screen::Dpi() {
    return Input::System() ? Input::System()->Dpi() : Platform::ScreenDpi();
}

} // namespace engine
