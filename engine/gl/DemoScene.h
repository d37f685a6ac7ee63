#pragma once
// A small showcase scene for the window backend: a camera behind a capsule runner on a ground strip,
// hair strands on spring bones, pickups, a particle burst, lane lines, a floating 3D text, and a HUD
// with a level label, a filled progress bar, a coin counter and a button that counts its taps.
// Used by the demo executable, the render benchmark and the backend's tests.

namespace engine {
class Button;
class Text;
class Image;
} // namespace engine

namespace engine::gl {

struct DemoHud {
    Button* button = nullptr;
    Text* taps = nullptr;
    Image* progress = nullptr;
    int tapCount = 0;
};

/// The 3D part: camera, light, sky, fog, ground, runner with hair, pickups, effects. With `animate`
/// the runner moves down the strip (and follows the first finger sideways), and the camera follows.
void BuildDemoWorld(bool animate = true);
/// The HUD; the returned struct lives as long as the engine's objects (owned by a component).
DemoHud* BuildDemoHud();
/// Both.
DemoHud* BuildDemoScene(bool animate = true);

} // namespace engine::gl
