#pragma once
// Shared bits of the window backend's tests: they need a display (run them under xvfb-run) and read
// colours back from rendered frames.

#include "engine/gl/PixelImage.h"
#include "engine/gl/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace engine::gl::testing {

/// Each channel within `tolerance` (0..255) of the colour.
inline ::testing::AssertionResult Near(const PixelImage& img, int x, int y, Color expected,
                                       int tolerance = 12) {
    Rgba8 got = img.At(x, y), want = Rgba8::From(expected);
    int d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << "," << int(got.b)
           << ", expected " << int(want.r) << "," << int(want.g) << "," << int(want.b);
}

/// A hidden offscreen window over the engine, or a failed assertion when there is no display.
inline std::unique_ptr<Window> OpenTestWindow(Engine& eng, int width = 360, int height = 640,
                                              bool offscreen = true) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.offscreen = offscreen;
    o.hidden = true;
    o.audio = false;
    o.vsync = false;
    return Window::Open(eng, o);
}

#define HR_REQUIRE_DISPLAY()                                                                                 \
    ASSERT_TRUE(::engine::gl::DisplayAvailable())                                                            \
        << "the window tests need a display: run them under xvfb-run -a"

} // namespace engine::gl::testing
