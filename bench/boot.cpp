// Headless boot from the start scene to the menu with the first level built (target: under 25 ms), the
// shut-down left out; and the whole headless run until the loading screen has faded, shut-down included.

#include "game/core/Boot.h"

#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_BootToMainPanel(benchmark::State& state) {
    engine::Log::SetStderr(false);
    StudioZorvik::BootOptions options;
    options.persistPreferences = false;
    options.frames = 600;
    for (auto _ : state) {
        auto boot = std::make_unique<StudioZorvik::GameBoot>(options);
        if (!boot->Start()) {
            state.SkipWithError("boot could not start");
            break;
        }
        int frames = 0;
        while (!boot->AtMainPanel() && frames < options.frames) {
            boot->Step();
            ++frames;
        }
        if (!boot->AtMainPanel()) {
            state.SkipWithError("the menu never showed");
            break;
        }
        benchmark::DoNotOptimize(frames);
        state.PauseTiming(); // the shut-down is not part of the boot
        boot.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootToMainPanel)->Unit(benchmark::kMillisecond);

void BM_BootUntilLoadingScreenGone(benchmark::State& state) {
    engine::Log::SetStderr(false);
    StudioZorvik::BootOptions options;
    options.persistPreferences = false;
    for (auto _ : state) {
        StudioZorvik::BootReport report = StudioZorvik::RunHeadless(options);
        if (!report.ok) {
            state.SkipWithError("boot failed");
            break;
        }
        benchmark::DoNotOptimize(report.framesRun);
    }
}
BENCHMARK(BM_BootUntilLoadingScreenGone)->Unit(benchmark::kMillisecond);

} // namespace
