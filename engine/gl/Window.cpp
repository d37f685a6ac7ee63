/*
 * Opens an SDL window with an OpenGL 3.3 context and runs an engine in it, on the screen or into a
 * framebuffer of its own. Init adds two systems to the engine, one ordered lowest and one highest:
 * the first stamps the times of a frame, the second calls DrawFrame and hands the measurements to
 * FrameTimed. The window is attached through the pointer in the first system's timing, which the
 * destructor clears. Events are pumped before the engine steps, both in Step and in RunRealtime.
 * RunWindow and RenderToPng wrap the whole life of a window for playing and for writing one
 * picture.
 */
#include "engine/gl/Window.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/gl/AdOverlay.h"
#include "engine/gl/AudioOutput.h"
#include "engine/gl/FramePacer.h"
#include "engine/gl/GlResources.h"
#include "engine/gl/Png.h"
#include "engine/gl/SceneRenderer.h"
#include "engine/gl/SdlInput.h"
#include "engine/gl/UIRenderer.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/UISystem.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <thread>

namespace engine::gl {

namespace {

using Clock = std::chrono::steady_clock;
// Milliseconds from a to b, negative if b is the earlier one.
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Systems stay in the engine after a window closes (an engine cannot drop systems); they then do
// nothing until another window attaches.
struct FrameTiming {
    // Null while no window is attached; FrameEndSystem then skips drawing.
    Window* window = nullptr;
    Clock::time_point frameStart, fixedStart;
    // In milliseconds, for the current frame.
    double physics = 0, draw = 0;
};

// Has the lowest order possible, so that its stamps come ahead of the other systems' work. It also
// holds the timing that FrameEndSystem reads.
class FrameStartSystem : public EngineSystem {
public:
    int Order() const override { return std::numeric_limits<int>::min(); }
    void OnBeginFrame(float) override {
        timing.frameStart = Clock::now();
        timing.physics = timing.draw = 0;
    }
    void OnFixedStep(float) override { timing.fixedStart = Clock::now(); }
    FrameTiming timing;
};

// Counterpart with the highest order: it closes the measurements that FrameStartSystem opened and
// draws once the other systems are done.
class FrameEndSystem : public EngineSystem {
public:
    int Order() const override { return std::numeric_limits<int>::max(); }
    // Adds up, because a frame may hold several fixed steps: two of 1.5 ms make 3 ms. OnBeginFrame
    // sets the sum back to zero.
    void OnAfterFixedStep() override {
        if (start) start->timing.physics += Ms(start->timing.fixedStart, Clock::now());
    }
    void OnRender() override {
        if (!start || !start->timing.window) return;
        FrameTiming& t = start->timing;
        auto before = Clock::now();
        // Includes the buffer swap, so time spent waiting for vsync counts as drawing time.
        t.window->DrawFrame(true);
        auto after = Clock::now();
        t.window->FrameTimed({Ms(t.frameStart, after), t.physics, Ms(before, after)});
    }
    // Set by Window::Init and owned by the engine; the callbacks do nothing while it is null.
    FrameStartSystem* start = nullptr;
};

// A variable that is set but empty counts as no display. A name does not prove that the display
// can be reached.
bool DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Drivers that draw where nobody sees it.
bool UnseenDriver() {
    // SDL returns null when no video driver is running, which counts as unseen here.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    return name.empty() || name == "offscreen" || name == "dummy" || name == "evdev";
}

// SDL's video, on a driver a person can see when a display is named. Now and then (under load) the
// X11 driver fails to start against a display that is there, and SDL falls back to its offscreen
// driver without a word; starting again gets the display.
bool InitVideo() {
    // On success exactly one SDL_InitSubSystem is left for the caller to undo, as each retry quits
    // the one before. The last attempt is accepted even on an unseen driver, so a caller that
    // needs a visible one must ask UnseenDriver again.
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        if (!DisplayNamed() || !UnseenDriver() || attempt == kAttempts) return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

} // namespace

// The scene and UI renderers are built on `resources`, so they must be destroyed before it, and
// all three while the GL context still exists.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // True once InitVideo has succeeded, so the destructor quits only what was started.
    bool video = false;
    std::unique_ptr<GlResources> resources;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<UIRenderer> ui;
    SdlInput input;
    AudioOutput audio;
    bool audioAttached = false; // the engine's audio system holds a starter into `audio`
    // All zero for a window on the screen; binding framebuffer 0 then means the window's own back
    // buffer.
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    // Not owned: the engine keeps the system after this window is gone.
    FrameStartSystem* start = nullptr;
};

Window::Window(Engine& engine, const WindowOptions& options)
    : impl_(std::make_unique<Impl>()), engine_(engine), options_(options) {}

// When Init fails the half-built window is destroyed here, and its destructor undoes the steps
// that were reached. Init can therefore return at any point without cleaning up.
std::unique_ptr<Window> Window::Open(Engine& engine, const WindowOptions& options) {
    std::unique_ptr<Window> w(new Window(engine, options));
    if (!w->Init()) return nullptr;
    return w;
}

// The order matters: GL attributes before the window, the context before anything that makes GL
// objects, and the systems before ApplySize reports the size to the engine.
bool Window::Init() {
    // Touch screens give finger events; SDL's mouse copies of them would count every touch twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!InitVideo()) {
        Log::Errorf("Window: no video ({})", SDL_GetError());
        return false;
    }
    impl_->video = true;
    // SDL reads these when it creates the window and the context; set later they would have no
    // effect on them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    width_ = std::max(options_.width, 1);
    height_ = std::max(options_.height, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options_.hidden || options_.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Offscreen the SDL window is just a small hidden holder for the context, and the picture's
    // size is that of the framebuffer.
    int winW = options_.offscreen ? 64 : width_, winH = options_.offscreen ? 64 : height_;
    impl_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     winW, winH, flags);
    if (!impl_->window) {
        Log::Errorf("Window: could not open a window ({})", SDL_GetError());
        return false;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        Log::Errorf("Window: no OpenGL 3.3 core context ({})", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // Offscreen frames are never shown, so they must not wait for a display.
    SDL_GL_SetSwapInterval(options_.vsync && !options_.offscreen ? 1 : 0);
    Log::Infof("Window: OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    impl_->resources = std::make_unique<GlResources>(options_.fontPath);
    if (!impl_->resources->Ok()) return false;
    impl_->scene = std::make_unique<SceneRenderer>(*impl_->resources);
    impl_->ui = std::make_unique<UIRenderer>(*impl_->resources);
    if (options_.offscreen) MakeFramebuffer();

    // Systems from an earlier window are used again; a second pair would draw and time each frame
    // twice.
    auto* start = engine_.GetSystem<FrameStartSystem>();
    if (!start)
        start = static_cast<FrameStartSystem*>(engine_.AddSystem(std::make_unique<FrameStartSystem>()));
    auto* end = engine_.GetSystem<FrameEndSystem>();
    if (!end) end = static_cast<FrameEndSystem*>(engine_.AddSystem(std::make_unique<FrameEndSystem>()));
    end->start = start;
    // The newest window takes over the drawing, and the earlier one stays open but is no longer
    // drawn by the engine.
    if (start->timing.window && start->timing.window != this)
        Log::Warningf("Window: the engine already had a window; drawing moves to the new one");
    start->timing.window = this;
    impl_->start = start;
    ApplySize();

    if (options_.audio && !options_.offscreen) {
        AudioSystem* audio = engine_.System<AudioSystem>();
        AudioOutput* out = &impl_->audio;
        // The starter lets the audio system open the device later, and is called once right away.
        // If no device opens, the window still does.
        audio->SetOutputStarter([out] { return out->Open(); });
        impl_->audioAttached = true;
        audio->SetOutputRunning(audio->StartOutput());
    }
    return true;
}

Window::~Window() {
    // Detaches only if the engine still points here, since a newer window may have taken over.
    if (impl_->start && impl_->start->timing.window == this) impl_->start->timing.window = nullptr;
    // The starter points into this window even when no device opened: it must not outlive it.
    if (AudioSystem* audio = engine_.GetSystem<AudioSystem>(); audio && impl_->audioAttached) {
        audio->SetOutputRunning(false);
        audio->SetOutputStarter({});
    }
    impl_->audio.Close();
    if (impl_->context) {
        // GL objects are deleted in the context that is current, which may be another window's.
        SDL_GL_MakeCurrent(impl_->window, impl_->context);
        FreeFramebuffer();
        // The renderers go first, then the resources they refer to, then the context.
        impl_->ui.reset();
        impl_->scene.reset();
        impl_->resources.reset();
        SDL_GL_DeleteContext(impl_->context);
    }
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (impl_->video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Also used to change the size: the old buffers are freed and new ones made at width_ x height_.
// The context must be current. The new framebuffer stays bound, and an incomplete one is logged
// without failing the caller.
void Window::MakeFramebuffer() {
    FreeFramebuffer();
    glGenFramebuffers(1, &impl_->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
    glGenRenderbuffers(1, &impl_->colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, impl_->colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, impl_->colorBuffer);
    glGenRenderbuffers(1, &impl_->depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, impl_->depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, impl_->depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Errorf("Window: the offscreen framebuffer of {}x{} is incomplete", width_, height_);
}

void Window::FreeFramebuffer() {
    if (impl_->fbo) glDeleteFramebuffers(1, &impl_->fbo);
    if (impl_->colorBuffer) glDeleteRenderbuffers(1, &impl_->colorBuffer);
    if (impl_->depthBuffer) glDeleteRenderbuffers(1, &impl_->depthBuffer);
    // Zeroed ids make a second call harmless.
    impl_->fbo = impl_->colorBuffer = impl_->depthBuffer = 0;
}

// Brings all holders of the size into line after opening or resizing. SDL gives window sizes in
// points and drawable sizes in pixels: an 800 x 600 window on a display of density 2 has 1600 x
// 1200 pixels. Input needs both, to turn event positions into pixels; the engine works in pixels.
void Window::ApplySize() {
    int pointW = 0, pointH = 0;
    SDL_GetWindowSize(impl_->window, &pointW, &pointH);
    if (!options_.offscreen) {
        SDL_GL_GetDrawableSize(impl_->window, &width_, &height_);
        // The drawable may be reported as 0, which would break aspect ratios and buffer sizes.
        width_ = std::max(width_, 1);
        height_ = std::max(height_, 1);
        impl_->input.SetViewport(pointW, pointH, width_, height_);
    } else {
        impl_->input.SetViewport(width_, height_, width_, height_);
    }
    engine_.System<InputSystem>()->SetScreenSize(width_, height_);
    engine_.System<RenderSystem>()->SetScreenSize(width_, height_);
    // The game's device checks (tablet layouts, tall phones) read the screen from the platform facts:
    // the window is the screen. The density stays the phone's one the facts hold, since a desktop
    // monitor's would make every window a tablet.
    Platform::SetScreen(width_, height_, Platform::ScreenDpi());
}

uint32_t Window::Id() const {
    return SDL_GetWindowID(impl_->window);
}

const AudioOutput& Window::Audio() const {
    return impl_->audio;
}

void Window::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Offscreen the new size takes effect by making the framebuffer again. On the screen SDL is
    // merely asked for it, and ApplySize then reads back what the window really got.
    if (options_.offscreen) {
        width_ = width;
        height_ = height;
        SDL_GL_MakeCurrent(impl_->window, impl_->context);
        MakeFramebuffer();
    } else {
        SDL_SetWindowSize(impl_->window, width, height);
    }
    ApplySize();
}

// Handles all waiting events and returns false once a quit was seen; closed_ is never cleared
// here, so later calls keep returning false.
bool Window::PumpEvents() {
    InputSystem* input = engine_.System<InputSystem>();
    SDL_Event e;
    bool resized = false;
    // Null when the engine runs without the SDK system; events then go straight to the game.
    Sdk* sdk = engine_.GetSystem<SdkSystem>() ? &engine_.GetSystem<SdkSystem>()->Get() : nullptr;
    float pixelScale = 1;
    if (!options_.offscreen) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(impl_->window, &ww, &wh);
        // Pixels per point, for the ad's hit tests: 1600 pixels over 800 points give 2.
        if (ww > 0) pixelScale = static_cast<float>(width_) / static_cast<float>(ww);
    }
    while (SDL_PollEvent(&e)) {
        // The ad on screen takes the pointer; the game sees none of it.
        if (sdk && AdOverlay::Handle(e, sdk->Ads(), width_, height_, pixelScale)) continue;
        SdlInput::Result r = impl_->input.Translate(e, *input);
        closed_ = closed_ || r.quit;
        resized = resized || r.resized;
    }
    // Catches a change of the drawable size that came without a resize event.
    if (!options_.offscreen) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(impl_->window, &w, &h);
        resized = resized || w != width_ || h != height_;
    }
    // Applied once after the loop, however many resize events came in.
    if (resized) ApplySize();
    return !closed_;
}

// A quit request is remembered but does not stop this step, so the caller decides when to end.
void Window::Step(float deltaTime) {
    PumpEvents();
    engine_.Step(deltaTime);
}

void Window::RunRealtime() {
    int fps = options_.maxFramesPerSecond;
    // Zero means the display's own rate. A rate that is unknown or below 30 falls back to 60; a
    // 144 Hz display gives 144. Other values are passed to the pacer as they are.
    if (fps == 0) {
        SDL_DisplayMode mode{};
        int display = impl_->window ? SDL_GetWindowDisplayIndex(impl_->window) : -1;
        fps = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30
                  ? mode.refresh_rate
                  : 60;
    }
    Log::Infof("Window: at most {} frames per second", fps > 0 ? fps : 0);
    // Swapping waits for the display where vsync holds; where it does not, the pacer sleeps instead.
    FramePacer pacer(fps);
    engine_.RunRealtime(
        [this, &pacer] {
            // Sleeps first and reads events afterwards, so the frame works with the newest input.
            // The result tells the engine whether the window is still open.
            std::this_thread::sleep_until(pacer.NextStart(FramePacer::Clock::now()));
            return PumpEvents();
        },
        options_.maxDeltaTime);
}

// With `present` false the frame is drawn but neither shown nor followed by audio, which is what
// Capture needs.
void Window::DrawFrame(bool present) {
    // Audio is pumped even when drawing is switched off, as it does not depend on the picture.
    // Capture is not affected by the switch.
    if (present && !drawEachFrame_) {
        if (AudioSystem* audio = engine_.GetSystem<AudioSystem>()) impl_->audio.Pump(*audio);
        return;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
    GlResources& res = *impl_->resources;
    res.BeginFrame();
    res.ResetDrawCalls();
    UISystem* ui = engine_.GetSystem<UISystem>();
    // Built once per frame and used for both the world and the screen canvases.
    const std::vector<CanvasDrawList>* lists = ui ? &ui->BuildDrawLists() : nullptr;
    UIRenderer& uiRenderer = *impl_->ui;
    uiRenderer.BeginFrame();
    // Render targets come first, because raw images in the UI can show them by name.
    impl_->scene->RenderTargets(impl_->fbo);
    // World canvases are drawn inside the camera's pass, with its matrix and against its depth.
    impl_->scene->Render(width_, height_, [&](const Camera&, const Matrix4x4& viewProjection) {
        if (lists) uiRenderer.RenderWorld(*lists, viewProjection);
    });
    if (lists) uiRenderer.RenderScreen(*lists, width_, height_);
    // Drawn last, so the ad covers the game's own UI.
    if (SdkSystem* sdk = engine_.GetSystem<SdkSystem>(); sdk && sdk->Get().Ads().Showing())
        uiRenderer.RenderScreen(AdOverlay::Build(*sdk->Get().Ads().Showing(), width_, height_), width_,
                                height_);
    // Capture has to read the back buffer before a swap, after which its contents are undefined.
    if (!present) return;
    if (options_.offscreen)
        glFlush();
    else
        SDL_GL_SwapWindow(impl_->window);
    if (AudioSystem* audio = engine_.GetSystem<AudioSystem>()) impl_->audio.Pump(*audio);
}

// Keeps the last frame and running sums; dividing totals_ by frames_ gives the averages since
// ResetTimings.
void Window::FrameTimed(const FrameTimings& t) {
    last_ = t;
    totals_.frame += t.frame;
    totals_.physics += t.physics;
    totals_.draw += t.draw;
    ++frames_;
}

void Window::ResetTimings() {
    totals_ = {};
    frames_ = 0;
}

// Covers the latest DrawFrame, which resets the count as it starts.
int Window::DrawCalls() const {
    return impl_->resources->DrawCalls();
}

int Window::DrawnObjects() const {
    return impl_->scene->DrawnObjects() + impl_->ui->DrawnItems();
}

// Draws the present state anew without stepping the engine, and leaves the result unshown.
PixelImage Window::Capture() {
    DrawFrame(false);
    PixelImage image(width_, height_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A window on the screen was drawn into its back buffer; offscreen, the bound framebuffer is
    // read instead.
    if (!impl_->fbo) glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.Bytes().data());
    // GL returns the bottom row first, while images hold the top row first.
    image.FlipVertically();
    // The frame is opaque whatever alpha the blending left behind.
    for (size_t i = 3; i < image.Bytes().size(); i += 4)
        image.Bytes()[i] = 255;
    return image;
}

bool Window::CaptureToPng(const std::string& file) {
    return Png::Write(file, Capture());
}

// Starts the video system for real to find out, since a display that is named may not answer.
bool DisplayAvailable() {
    if (!DisplayNamed()) return false;
    if (!InitVideo()) return false;
    // When the display named cannot be reached SDL falls back to drivers nobody sees (offscreen,
    // dummy): a window there would play on unseen and never be closed.
    bool ok = SDL_GetNumVideoDisplays() > 0 && !UnseenDriver();
    // SDL counts its starts, so this undoes only the one above and leaves an open window's video
    // running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

// Blocks until the run ends. The result serves as an exit code: 1 if no window could be opened,
// otherwise 0.
int RunWindow(Engine& engine, const WindowOptions& options) {
    auto window = Window::Open(engine, options);
    if (!window) return 1;
    window->RunRealtime();
    return 0;
}

bool RenderToPng(Engine& engine, int frames, const std::string& file, const ScriptedInput& script,
                 WindowOptions options) {
    // The options are a copy, so the caller's own stay as they were.
    options.offscreen = true;
    options.audio = false;
    auto window = Window::Open(engine, options);
    if (!window) return false;
    InputSystem* input = engine.System<InputSystem>();
    // Only the frame written is drawn (by the capture): the game steps the same without drawing.
    window->SetDrawEachFrame(false);
    for (int i = 0; i < frames; ++i) {
        // The script gets the frame's index before that frame is stepped, so its input already
        // counts in it.
        if (script) script(i, *input);
        // A fixed step makes the result independent of the machine's speed: 60 frames are one
        // second of game time. With 0 frames the starting state is written.
        window->Step(1.0f / 60.0f);
    }
    if (!window->CaptureToPng(file)) return false;
    Log::Infof("Window: wrote {} after {} frames", file, frames);
    return true;
}

} // namespace engine::gl
