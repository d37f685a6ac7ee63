// Frames per second of the window demo scene at 720 x 1280 (run it by hand under xvfb-run; with Mesa's
// software renderer that measures the CPU side of drawing too), with each frame split into logic,
// physics and drawing.
//   xvfb-run -a -s "-screen 0 1024x1400x24" ./build/dev/bench/bench_render

#include "support/ProcessCpu.h"

#include "engine/core/Core.h"
#include "engine/gl/DemoScene.h"
#include "engine/gl/Window.h"

#include <benchmark/benchmark.h>

namespace {

void DemoFrame(benchmark::State& state, bool offscreen) {
    if (!engine::gl::DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    engine::Engine eng;
    engine::gl::BuildDemoScene(true);
    engine::gl::WindowOptions options;
    options.vsync = false;
    options.audio = false;
    options.offscreen = offscreen;
    auto window = engine::gl::Window::Open(eng, options);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    for (int i = 0; i < 30; ++i) // warm the caches: shaders, meshes, texts
        window->Step(1.0f / 60);
    window->ResetTimings();
    const double cpuStart = benchsupport::ProcessCpuMs();
    for (auto _ : state)
        window->Step(1.0f / 60);
    const double cpu = benchsupport::ProcessCpuMs() - cpuStart;
    const auto& t = window->Totals();
    const double n = std::max(window->FrameCount(), 1);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["logic_ms"] = t.Logic() / n;
    state.counters["physics_ms"] = t.physics / n;
    state.counters["draw_ms"] = t.draw / n;
    state.counters["draw_calls"] = window->DrawCalls();
    state.counters["objects"] = window->DrawnObjects();
    // Every thread's CPU per frame (the software renderer draws on worker threads).
    state.counters["all_cpu_ms"] = cpu / n;
}

void BM_DemoFrameWindow(benchmark::State& state) {
    DemoFrame(state, false);
}
void BM_DemoFrameOffscreen(benchmark::State& state) {
    DemoFrame(state, true);
}

BENCHMARK(BM_DemoFrameWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DemoFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
