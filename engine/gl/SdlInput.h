#pragma once
// Turns SDL events into the engine's input: the left mouse button is the first finger (press, drag,
// release), as on a phone; real touch screens give one finger per touch; the other mouse buttons,
// the wheel, keys and typed text pass through. Positions become screen pixels from the bottom-left of
// the drawable area, whatever the window's own point size (high-density displays).

#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <map>
#include <set>

namespace engine::gl {

class SdlInput {
public:
    struct Result {
        bool quit = false;
        bool resized = false;
    };

    /// The window's size in points and its drawable size in pixels.
    void SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    int DrawableWidth() const { return drawableW_; }
    int DrawableHeight() const { return drawableH_; }

    Result Translate(const SDL_Event& event, InputSystem& input);
    /// Lifts everything held (the window lost focus): fingers are cancelled, keys and buttons released.
    void ReleaseAll(InputSystem& input);

    /// A window point (from the top-left, in points) as engine screen pixels.
    Vector2 ToScreen(float windowX, float windowY) const;
    /// The engine key of an SDL key; Key::None for keys the engine does not know.
    static Key MapKey(SDL_Keycode key);

    /// The engine finger id that the mouse drives.
    static constexpr int kMouseFinger = 0;
    bool MouseFingerDown() const { return mouseDown_; }

private:
    int FingerFor(SDL_FingerID id, bool create);

    int windowW_ = 720, windowH_ = 1280, drawableW_ = 720, drawableH_ = 1280;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::set<int> buttonsHeld_;
    std::set<Key> keysHeld_;
};

} // namespace engine::gl
