// Headless boot from the start scene to the menu with the first level built (target: under 25 ms), the
// shut-down left out: as every boot after the first (the parsed copies of the scenes and templates in
// the data folder), and as a first boot (no copies: every file parsed and its copy written). Then the
// whole headless run until the loading screen has faded, shut-down included.

#include "game/scene/Boot.h"

#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

/// A data folder of the benchmark's own, removed at the end.
struct BenchDataFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("hr_bench_boot_" + std::to_string(::getpid()));
    BenchDataFolder() { std::filesystem::create_directories(path); }
    ~BenchDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void BootToMainPanel(benchmark::State& state, bool firstBoot) {
    engine::Log::SetStderr(false);
    BenchDataFolder data;
    StudioZorvik::BootOptions options;
    options.persistPreferences = false;
    options.frames = 600;
    options.dataDir = data.path.string();
    if (!firstBoot) { // one boot outside the timing writes the copies
        StudioZorvik::GameBoot warm(options);
        if (warm.Start()) warm.Run();
    }
    for (auto _ : state) {
        if (firstBoot) {
            state.PauseTiming();
            std::error_code ec;
            std::filesystem::remove_all(data.path / "cache", ec);
            state.ResumeTiming();
        }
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

void BM_BootToMainPanel(benchmark::State& state) {
    BootToMainPanel(state, false);
}
BENCHMARK(BM_BootToMainPanel)->Unit(benchmark::kMillisecond);

void BM_BootToMainPanelFirstBoot(benchmark::State& state) {
    BootToMainPanel(state, true);
}
BENCHMARK(BM_BootToMainPanelFirstBoot)->Unit(benchmark::kMillisecond);

void BM_BootUntilLoadingScreenGone(benchmark::State& state) {
    engine::Log::SetStderr(false);
    BenchDataFolder data;
    StudioZorvik::BootOptions options;
    options.persistPreferences = false;
    options.dataDir = data.path.string();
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
