#pragma once
// The window backend's entry points. A Window is an SDL2 window with an OpenGL 3.3 core context
// attached to an engine: it feeds the engine's input from SDL events, keeps the engine's screen size
// equal to its drawable size (the UI scales with it through the canvas scalers), draws the render
// data and the UI at the end of every engine frame, and plays the engine's sound.
//
// Offscreen windows draw into a framebuffer of the asked size instead of the window (for screenshots
// in CI under Xvfb); the window itself stays hidden.

#include "engine/core/Engine.h"
#include "engine/gl/PixelImage.h"
#include "engine/input/InputSystem.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::gl {

class AudioOutput;

struct WindowOptions {
    std::string title = "Hair Runner";
    /// Portrait phone shape by default.
    int width = 720;
    int height = 1280;
    bool resizable = true;
    bool hidden = false;
    /// Draw into a framebuffer of width x height (the window stays hidden).
    bool offscreen = false;
    bool vsync = true;
    /// Frames per second the realtime loop keeps to when vsync does not hold it back (0: the display's
    /// refresh rate, else 60; negative: no cap).
    int maxFramesPerSecond = 0;
    bool audio = true;
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Longest frame the realtime loop steps at once.
    float maxDeltaTime = 0.25f;
};

/// Milliseconds of one frame, split by where they went.
struct FrameTimings {
    double frame = 0;   // the whole engine step, drawing and presenting included
    double physics = 0; // fixed steps: physics, fixed updates, contacts
    double draw = 0;    // scene, UI and presenting
    double Logic() const { return frame - physics - draw; }
};

/// Called before each scripted frame to push the frame's input.
using ScriptedInput = std::function<void(int frame, InputSystem& input)>;

class Window {
public:
    /// Null (with an error line) when no window or GL 3.3 context can be made.
    static std::unique_ptr<Window> Open(Engine& engine, const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles the waiting SDL events; false once the window was asked to close.
    bool PumpEvents();
    /// One frame with a fixed delta: events, then the engine's step (which draws).
    void Step(float deltaTime);
    /// Steps on real time until the window closes.
    void RunRealtime();

    /// Resizes the window (or the offscreen framebuffer); the engine sees the new size at once.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The SDL id of the window, for events made by hand.
    uint32_t Id() const;
    /// The sound output (closed when the options asked for none or there is no device).
    const AudioOutput& Audio() const;

    /// Draws the current state once more and reads it back (rows from the top).
    PixelImage Capture();
    /// Whether each engine frame is drawn (on by default). Off, the frames step the game, feed the
    /// sound and count as frames without drawing anything: for a long offscreen play of which only a
    /// few frames are looked at, each by Capture (which always draws).
    void SetDrawEachFrame(bool draw) { drawEachFrame_ = draw; }
    bool DrawsEachFrame() const { return drawEachFrame_; }
    bool CaptureToPng(const std::string& file);

    const FrameTimings& LastFrame() const { return last_; }
    /// Sums over every frame since the window opened (or the last reset) and their count.
    const FrameTimings& Totals() const { return totals_; }
    int FrameCount() const { return frames_; }
    void ResetTimings();
    /// Draw calls of the last frame.
    int DrawCalls() const;
    /// Scene renderers and UI items drawn in the last frame.
    int DrawnObjects() const;

    /// Called by the engine at the end of its frame.
    void DrawFrame(bool present);
    void FrameTimed(const FrameTimings& t);

private:
    Window(Engine& engine, const WindowOptions& options);
    bool Init();
    void ApplySize();
    void MakeFramebuffer();
    void FreeFramebuffer();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    Engine& engine_;
    WindowOptions options_;
    int width_ = 0, height_ = 0;
    FrameTimings last_, totals_;
    int frames_ = 0;
    bool closed_ = false;
    bool drawEachFrame_ = true;
};

/// Whether a window can be opened here (a display to connect to).
bool DisplayAvailable();
/// Opens a window and plays on real time until it is closed. 0 when it ran, 1 when it could not open.
int RunWindow(Engine& engine, const WindowOptions& options = {});
/// Steps `frames` frames of 1/60 s offscreen, with `script` pushing each frame's input, and draws and writes
/// the last one to `file` as a PNG. False (with an error line) when no window or file could be made.
bool RenderToPng(Engine& engine, int frames, const std::string& file, const ScriptedInput& script = {},
                 WindowOptions options = {});

} // namespace engine::gl
