/*
 * Stores a new screen size only as a pair: if either dimension is zero or negative, both old
 * values stay.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"

namespace engine {

void InputSystem::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warningf("Input: ignoring screen size {}x{}", width, height);
        return;
    }
    width_ = width;
    height_ = height;
}

} // namespace engine
