// A showcase of the window backend: a runner with hair on a track and a small HUD. Drag to steer,
// click the button to count taps. With --screenshot it renders a scripted run to a PNG instead.

#include "engine/core/Core.h"
#include "engine/gl/DemoScene.h"
#include "engine/gl/Window.h"
#include "engine/input/InputSystem.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    CLI::App app{"Hair Runner window demo"};
    std::string screenshot;
    int frames = 90, width = 720, height = 1280;
    app.add_option("--screenshot", screenshot, "Render a scripted run offscreen and write this PNG");
    app.add_option("--frames", frames, "Frames of 1/60 s to run before the screenshot")
        ->check(CLI::Range(1, 100000));
    app.add_option("--width", width, "Window width in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--height", height, "Window height in pixels")->check(CLI::Range(64, 8192));
    CLI11_PARSE(app, argc, argv);

    if (!engine::gl::DisplayAvailable()) {
        std::fprintf(stderr, "No display found. Run it under a desktop session or with xvfb-run -a.\n");
        return 2;
    }
    engine::Engine engine;
    engine::gl::BuildDemoScene(true);
    engine::gl::WindowOptions options;
    options.title = "Hair Runner - window demo";
    options.width = width;
    options.height = height;
    if (!screenshot.empty()) {
        // A finger drags right for a second halfway through, then taps the button.
        auto script = [&](int frame, engine::InputSystem& input) {
            float w = static_cast<float>(input.ScreenWidth());
            if (frame == frames / 3) input.TouchDown(0, {w * 0.5f, 400});
            if (frame > frames / 3 && frame < frames / 3 + 20)
                input.TouchMove(0, {w * 0.5f + (frame - frames / 3) * 6.0f, 400});
            if (frame == frames / 3 + 20) input.TouchUp(0);
        };
        return engine::gl::RenderToPng(engine, frames, screenshot, script, options) ? 0 : 1;
    }
    return engine::gl::RunWindow(engine, options);
}
