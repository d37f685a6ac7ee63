/*
 * Feeds SDL events into the engine's input while remembering what is held: the mouse finger, the
 * touch fingers, the other buttons and the keys. SetViewport has to come first and again after
 * each size change, because both mouse and touch positions are scaled by the sizes it stores.
 * Translate then handles one event at a time, sends it on and updates the held state. ReleaseAll
 * uses that state to lift everything when the window loses focus, as the real releases may go
 * elsewhere.
 */
#include "engine/gl/SdlInput.h"

#include <algorithm>

namespace engine::gl {

void SdlInput::SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // At least 1, because ToScreen divides by the window size and a window can report zero.
    windowW_ = std::max(windowWidth, 1);
    windowH_ = std::max(windowHeight, 1);
    drawableW_ = std::max(drawableWidth, 1);
    drawableH_ = std::max(drawableHeight, 1);
}

// Scales by pixels per point, then flips y. With a 360x640 window and a 720x1280 drawable, the
// point (90, 160) becomes (180, 1280 - 320) = (180, 960).
Vector2 SdlInput::ToScreen(float windowX, float windowY) const {
    float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    return {windowX * sx, static_cast<float>(drawableH_) - windowY * sy};
}

// Returns the engine finger of an SDL touch. An unknown touch gets a new finger only when create
// is set, otherwise -1.
int SdlInput::FingerFor(SDL_FingerID id, bool create) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest id not in use, so the first finger on a touch screen is finger 0 like the mouse.
    int candidate = 0;
    for (;;) {
        // The mouse finger is not in fingers_, so it is checked apart: a touch that starts during
        // a mouse drag becomes finger 1, not 0. Ids are reused, so after finger 0 of two lifts,
        // the next touch is 0 again.
        bool used = mouseDown_ && candidate == kMouseFinger;
        for (const auto& [sdl, finger] : fingers_)
            used = used || finger == candidate;
        if (!used) break;
        ++candidate;
    }
    fingers_[id] = candidate;
    return candidate;
}

SdlInput::Result SdlInput::Translate(const SDL_Event& e, InputSystem& input) {
    Result result;
    switch (e.type) {
    case SDL_QUIT:
        result.quit = true;
        break;
    case SDL_WINDOWEVENT:
        // Only reported: the stored viewport stays as it was until the caller passes the new sizes
        // to SetViewport.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            result.resized = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(input);
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) result.quit = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break; // SDL's copy of a touch we already have
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.button.button == SDL_BUTTON_LEFT) {
            // Pressing and lifting both depend on mouseDown_, so the engine gets each touch as one
            // matched pair. A press refused below leaves it false, and its release is then dropped
            // too.
            if (down && !mouseDown_) {
                // A touch screen finger may already hold id 0; then the mouse takes no finger.
                bool taken = false;
                for (const auto& [sdl, finger] : fingers_)
                    taken = taken || finger == kMouseFinger;
                if (taken) break;
                mouseDown_ = true;
                input.TouchDown(kMouseFinger, p);
            } else if (!down && mouseDown_) {
                mouseDown_ = false;
                input.TouchUp(kMouseFinger, p);
            }
        } else {
            int button = e.button.button == SDL_BUTTON_RIGHT    ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button < 0) break;
            // The position goes first, so the button event finds the pointer where the click
            // happened.
            input.MouseMove(p);
            input.MouseButton(button, down);
            if (down)
                buttonsHeld_.insert(button);
            else
                buttonsHeld_.erase(button);
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Vector2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        // With the left button held, motion is a drag of the mouse finger. Without it the pointer
        // only hovers, and not while a touch is active.
        if (mouseDown_)
            input.TouchMove(kMouseFinger, p);
        else if (fingers_.empty())
            input.MouseMove(p);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports both axes with the opposite sign, so multiplying by -1 gives one
        // direction on all systems.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.Scroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touch positions come as fractions of the window from the top-left, so they scale
        // straight to the drawable: y = 0.25 at a height of 1280 gives 960.
        Vector2 p{e.tfinger.x * static_cast<float>(drawableW_),
                  (1.0f - e.tfinger.y) * static_cast<float>(drawableH_)};
        int finger = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        // A motion or release of a touch no longer in the map, as after ReleaseAll, is ignored.
        if (finger < 0) break;
        if (e.type == SDL_FINGERDOWN) {
            input.TouchDown(finger, p);
        } else if (e.type == SDL_FINGERMOTION) {
            input.TouchMove(finger, p);
        } else {
            input.TouchUp(finger, p);
            // Erased only after the release is sent; from here on the id is free for the next
            // touch.
            fingers_.erase(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        SDL_Keycode sym = e.key.keysym.sym;
        // Backspace and Enter do not arrive as SDL_TEXTINPUT, so they are sent as text here. This
        // stands before the repeat check so that holding the key keeps deleting or adding lines,
        // while KeyEvent sees only the first press.
        if (down && (sym == SDLK_BACKSPACE)) input.Text("\b");
        if (down && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) input.Text("\n");
        if (e.key.repeat) break;
        Key key = MapKey(sym);
        if (key == Key::None) break;
        input.KeyEvent(key, down);
        if (down)
            keysHeld_.insert(key);
        else
            keysHeld_.erase(key);
        break;
    }
    case SDL_TEXTINPUT:
        input.Text(e.text.text);
        break;
    default:
        break;
    }
    return result;
}

// Each group is cleared once its releases are sent. A later mouse or touch release then finds
// nothing held and sends no second end.
void SdlInput::ReleaseAll(InputSystem& input) {
    if (mouseDown_) input.TouchCancel(kMouseFinger);
    mouseDown_ = false;
    for (const auto& [sdl, finger] : fingers_)
        input.TouchCancel(finger);
    fingers_.clear();
    for (int b : buttonsHeld_)
        input.MouseButton(b, false);
    buttonsHeld_.clear();
    for (Key k : keysHeld_)
        input.KeyEvent(k, false);
    keysHeld_.clear();
}

// Letters, digits and function keys are mapped by offset, so Key must keep each of these groups
// consecutive and in order: SDLK_c is Key::A + 2. Keycodes follow the keyboard layout, not the
// physical position.
Key SdlInput::MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_INSERT:
        return Key::Insert;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    case SDLK_LEFT:
        return Key::LeftArrow;
    case SDLK_RIGHT:
        return Key::RightArrow;
    case SDLK_UP:
        return Key::UpArrow;
    case SDLK_DOWN:
        return Key::DownArrow;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    case SDLK_MINUS:
        return Key::Minus;
    case SDLK_EQUALS:
        return Key::Equals;
    case SDLK_COMMA:
        return Key::Comma;
    case SDLK_PERIOD:
        return Key::Period;
    case SDLK_SLASH:
        return Key::Slash;
    case SDLK_BACKQUOTE:
        return Key::BackQuote;
    default:
        return Key::None;
    }
}

} // namespace engine::gl
