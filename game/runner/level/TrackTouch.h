#pragma once
// The finger reading of the swing and the rail, as the runner's own steering does it: the touch point
// is projected through the run's orthographic camera, the anchor drifts 10 % a frame towards the finger,
// and the steering value is the finger's distance from the anchor times the gain.

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace StudioZorvik::TrackTouch {

inline constexpr float AnchorFollow = 0.1f;

inline engine::Vector3 ToWorld(const engine::Camera* ortho, engine::Vector2 screen) {
    if (ortho) return ortho->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0));
    return engine::Vector3(screen.x, screen.y, 0);
}

/// One frame of reading into the caller's fields.
inline void Read(const engine::Camera* ortho, float sensitivity, bool reverse, engine::Vector3& firstPos,
                 engine::Vector3& mousePos, engine::Vector3& diff, bool& hold) {
    firstPos = firstPos + (mousePos - firstPos) * AnchorFollow;
    if (engine::Input::TouchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    const engine::Vector3 point = ToWorld(ortho, touch.position);
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        firstPos = mousePos = point;
        hold = true;
        break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
        if (!hold) {
            firstPos = mousePos = point;
            hold = true;
        }
        mousePos = point;
        diff = mousePos - firstPos;
        if (reverse) diff.x = -diff.x;
        diff = diff * sensitivity;
        break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        hold = false;
        diff = engine::Vector3::Zero();
        firstPos = mousePos;
        break;
    }
}

} // namespace StudioZorvik::TrackTouch
