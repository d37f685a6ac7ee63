// Frames of the real game while a level is played, drawn at 720 x 1280 through the window backend
// (run it by hand under xvfb-run: with Mesa's software renderer the drawing is measured on the CPU
// too; the goal is 60 fps). The game boots as `hairrunner --screenshot` does, the scripted finger taps
// to start and steers, and only frames of the running level are timed: when the level ends the game
// is booted afresh (untimed) and played again. Each frame is split into game logic, physics (fixed
// steps) and drawing (scene, UI, presenting).
//   xvfb-run -a -s "-screen 0 1024x1400x24" ./build/dev/bench/bench_window_frame

#include "GamePlay.h"
#include "support/ProcessCpu.h"

#include "game/core/GameManager.h"
#include "game/core/SoundSettings.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/gl/Window.h"
#include "engine/input/InputSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

using namespace StudioZorvik;

namespace {

constexpr float kDelta = 1.0f / 60.0f;
// Frames a boot may take to reach the running level before the benchmark gives up.
constexpr int kMaxWarmFrames = 1200;

bool Running() {
    GameManager* gm = GameManager::instance();
    return gm && gm->ActiveStatus() == GameStatus::InGame;
}

/// One booted game in an offscreen (or hidden) window, played by the scripted finger.
struct PlayedLevel {
    std::unique_ptr<GameBoot> boot;
    std::unique_ptr<ScriptedPlay> play;
    std::unique_ptr<engine::gl::Window> window;
    int frame = 0;

    ~PlayedLevel() { Stop(); }

    /// The window goes before the game's engine it draws.
    void Stop() {
        window.reset();
        play.reset();
        boot.reset();
    }

    bool Start(const std::string& dataDir, bool offscreen, std::string& error) {
        Stop();
        BootOptions options;
        options.dataDir = dataDir;
        options.seed = 7;
        options.persistPreferences = false;
        boot = std::make_unique<GameBoot>(options);
        if (!boot->Start()) {
            error = "the game did not boot: " + boot->Report().error;
            return false;
        }
        SoundSettings::ApplyMasterVolume();
        engine::gl::WindowOptions w;
        w.width = 720;
        w.height = 1280;
        w.vsync = false;
        w.audio = false;
        w.hidden = true;
        w.offscreen = offscreen;
        window = engine::gl::Window::Open(boot->Engine(), w);
        if (!window) {
            error = "no window";
            return false;
        }
        play = std::make_unique<ScriptedPlay>(*boot);
        frame = 0;
        while (!Running() || play->StartFrame() < 0) {
            if (frame >= kMaxWarmFrames) {
                error = "the scripted finger did not start a level";
                return false;
            }
            Step();
        }
        // A second of the run first: caches warm (shaders, meshes, texts), the hair grows in.
        for (int i = 0; i < 60 && Running(); ++i)
            Step();
        return true;
    }

    void Step() {
        (*play)(frame++, *boot->Engine().System<engine::InputSystem>());
        window->Step(kDelta);
    }
};

void LevelFrame(benchmark::State& state, bool offscreen) {
    if (!engine::gl::DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    engine::Log::SetStderr(false);
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("hr_bench_window_frame_" + std::to_string(::getpid())))
            .string();
    PlayedLevel level;
    std::string error;
    if (!level.Start(dataDir, offscreen, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::gl::FrameTimings sum;
    double frames = 0, drawCalls = 0, objects = 0;
    int levels = 1;
    double cpu = 0, cpuStart = benchsupport::ProcessCpuMs();
    for (auto _ : state) {
        if (!Running()) {
            // The level ended: a fresh game plays the next one, off the clock.
            state.PauseTiming();
            cpu += benchsupport::ProcessCpuMs() - cpuStart;
            ++levels;
            if (!level.Start(dataDir, offscreen, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            cpuStart = benchsupport::ProcessCpuMs();
            state.ResumeTiming();
        }
        level.Step();
        const engine::gl::FrameTimings& t = level.window->LastFrame();
        sum.frame += t.frame;
        sum.physics += t.physics;
        sum.draw += t.draw;
        drawCalls += level.window->DrawCalls();
        objects += level.window->DrawnObjects();
        ++frames;
    }
    cpu += benchsupport::ProcessCpuMs() - cpuStart;
    level.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    if (frames <= 0) return;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["frame_ms"] = sum.frame / frames;
    state.counters["logic_ms"] = sum.Logic() / frames;
    state.counters["physics_ms"] = sum.physics / frames;
    state.counters["draw_ms"] = sum.draw / frames;
    state.counters["draw_calls"] = drawCalls / frames;
    state.counters["objects"] = objects / frames;
    // Every thread's CPU per frame (the software renderer draws on worker threads).
    state.counters["all_cpu_ms"] = cpu / frames;
    state.counters["levels"] = levels;
}

void BM_LevelFrameOffscreen(benchmark::State& state) {
    LevelFrame(state, true);
}
void BM_LevelFrameWindow(benchmark::State& state) {
    LevelFrame(state, false);
}

// Enough frames for a good part of a level (and a restart when it is short).
BENCHMARK(BM_LevelFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1200);
BENCHMARK(BM_LevelFrameWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1200);

} // namespace
