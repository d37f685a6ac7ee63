// The frame probe: plays levels exactly as `hairrunner --headless --levels N --seed S` does and measures
// every engine frame, split by the game's phase at the frame's start: run (InGame), finish (the ladder),
// level end (the win or fail screen) and menu. Per phase: p50 / p99 frame time by the thread's CPU
// clock (steady under load; the wall clock's p99 is given beside it) and allocations per frame, counted
// by the counting allocator; over a whole level (every phase) the p99 and the cost of 60 s of play.
// The second benchmark plays 300 levels and reports the resident size at level 10 and level 300.
//
//     build/dev/bench/bench_frame_probe --benchmark_filter=FrameProbe
//     build/dev/bench/bench_frame_probe --benchmark_filter=Resident
//
// With HR_PROBE_HEAVY set, every frame over 100 allocations or 600 us of CPU is listed on stderr with
// its level and phase, which tells the few frames behind a p99 or an average apart.

#include "game/core/GameManager.h"
#include "game/scene/Boot.h"
#include "game/scene/HeadlessPlay.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using StudioZorvik::GameStatus;

enum Phase { Run, Finish, LevelEnd, Menu, Other, PhaseCount };
constexpr std::array<const char*, PhaseCount> kPhaseNames = {"run", "finish", "end", "menu", "other"};

Phase PhaseOf(GameStatus status) {
    switch (status) {
    case GameStatus::InGame:
        return Run;
    case GameStatus::Finish:
        return Finish;
    case GameStatus::GameEndPanel:
        return LevelEnd;
    case GameStatus::MainPanel:
        return Menu;
    default:
        return Other;
    }
}

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double WallUs() {
    using namespace std::chrono;
    return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Sample {
    double cpuUs;
    double wallUs;
    long long allocations;
};

/// What the probe's two systems collect: one sample per frame, and the resident size after levels.
struct Probe {
    std::array<std::vector<Sample>, PhaseCount> samples;
    Phase phase = Other;
    double cpuAtStart = 0, wallAtStart = 0;
    long long allocationsAtStart = 0;
    GameStatus lastStatus = GameStatus::MainPanel;
    int levelsEnded = 0;
    std::vector<std::pair<int, double>> residentAt; // (levels ended, MiB) at the levels asked for
    std::vector<int> residentLevels;
    // The resident run keeps no frame samples: 300 levels of them are some 10 MiB of the probe's own
    // pages touched as the play goes, which would read as the game's growth.
    bool keepSamples = true;
    bool listHeavy = std::getenv("HR_PROBE_HEAVY") != nullptr;

    explicit Probe(bool keep = true) : keepSamples(keep) {
        if (!keepSamples) return;
        for (auto& s : samples)
            s.reserve(1 << 20);
    }
};

class FrameStart : public engine::EngineSystem {
public:
    explicit FrameStart(Probe& p) : p_(p) {}
    int Order() const override { return INT_MIN; }
    void OnBeginFrame(float) override {
        const StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance();
        const GameStatus status = gm ? gm->ActiveStatus() : GameStatus::MainPanel;
        p_.phase = gm ? PhaseOf(status) : Other;
        // A level ends when the level-end screen hands over to the menu of the next one.
        if (gm && p_.lastStatus == GameStatus::GameEndPanel && status == GameStatus::MainPanel) {
            ++p_.levelsEnded;
            if (std::find(p_.residentLevels.begin(), p_.residentLevels.end(), p_.levelsEnded) !=
                p_.residentLevels.end())
                p_.residentAt.emplace_back(p_.levelsEnded, ResidentMiB());
        }
        if (gm) p_.lastStatus = status;
        p_.allocationsAtStart = benchsupport::Allocations();
        p_.wallAtStart = WallUs();
        p_.cpuAtStart = ThreadCpuUs();
    }

private:
    Probe& p_;
};

class FrameEnd : public engine::EngineSystem {
public:
    explicit FrameEnd(Probe& p) : p_(p) {}
    int Order() const override { return INT_MAX; }
    void OnRender() override {
        const double cpu = ThreadCpuUs() - p_.cpuAtStart;
        const double wall = WallUs() - p_.wallAtStart;
        const long long allocations = benchsupport::Allocations() - p_.allocationsAtStart;
        if (p_.keepSamples) p_.samples[p_.phase].push_back({cpu, wall, allocations});
        if (p_.listHeavy && (allocations > 100 || cpu > 600))
            std::fprintf(stderr, "heavy frame: level %d, %s, %lld allocations, %.0f us\n", p_.levelsEnded,
                         kPhaseNames[p_.phase], allocations, cpu);
    }

private:
    Probe& p_;
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

template <class F> std::vector<double> Column(const std::vector<Sample>& s, F field) {
    std::vector<double> out;
    out.reserve(s.size());
    for (const Sample& x : s)
        out.push_back(field(x));
    return out;
}

bool Play(Probe& probe, int levels, int seed, std::string& error) {
    StudioZorvik::HeadlessPlayOptions options;
    options.levels = levels;
    options.boot.seed = seed;
    options.boot.persistPreferences = false;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hr_frame_probe_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    options.boot.dataDir = dir.string();
    options.onStarted = [&probe](StudioZorvik::GameBoot& boot) {
        boot.Engine().AddSystem(std::make_unique<FrameStart>(probe));
        boot.Engine().AddSystem(std::make_unique<FrameEnd>(probe));
    };
    std::ostringstream lines;
    const StudioZorvik::HeadlessPlayReport report = StudioZorvik::HeadlessPlay(options, lines);
    std::filesystem::remove_all(dir);
    error = report.error;
    return report.ok;
}

void BM_FrameProbe(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const int levels = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Probe probe;
        std::string error;
        if (!Play(probe, levels, 3, error)) {
            state.SkipWithError(("the play stopped: " + error).c_str());
            return;
        }
        std::vector<Sample> level; // every phase of the levels, the boot's frames left out
        for (int p = Run; p <= Menu; ++p) {
            const std::vector<Sample>& s = probe.samples[static_cast<std::size_t>(p)];
            level.insert(level.end(), s.begin(), s.end());
            const std::string name = kPhaseNames[static_cast<std::size_t>(p)];
            const auto cpu = Column(s, [](const Sample& x) { return x.cpuUs; });
            const auto allocs = Column(s, [](const Sample& x) { return static_cast<double>(x.allocations); });
            double sum = 0;
            for (double a : allocs)
                sum += a;
            state.counters[name + "_frames"] = static_cast<double>(s.size());
            state.counters[name + "_p50_us"] = Percentile(cpu, 0.50);
            state.counters[name + "_p99_us"] = Percentile(cpu, 0.99);
            state.counters[name + "_allocs_p50"] = Percentile(allocs, 0.50);
            state.counters[name + "_allocs_avg"] = s.empty() ? 0 : sum / static_cast<double>(s.size());
            // How many of the phase's frames stand over the whole-level p99 goal.
            state.counters[name + "_over_250us"] = static_cast<double>(
                std::count_if(cpu.begin(), cpu.end(), [](double us) { return us > 250.0; }));
        }
        const auto cpu = Column(level, [](const Sample& x) { return x.cpuUs; });
        const auto wall = Column(level, [](const Sample& x) { return x.wallUs; });
        double total = 0;
        for (double c : cpu)
            total += c;
        state.counters["level_p50_us"] = Percentile(cpu, 0.50);
        state.counters["level_p99_us"] = Percentile(cpu, 0.99);
        state.counters["level_wall_p99_us"] = Percentile(wall, 0.99);
        // 60 s of play at 60 frames a second, from the mean frame of whole levels.
        state.counters["play_60s_ms"] =
            cpu.empty() ? 0 : total / static_cast<double>(cpu.size()) * 3600 / 1e3;
    }
}
BENCHMARK(BM_FrameProbe)->Arg(20)->ArgName("levels")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResidentOverLevels(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const int levels = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Probe probe(false);
        probe.residentLevels = {10};
        std::string error;
        if (!Play(probe, levels, 3, error)) {
            state.SkipWithError(("the play stopped: " + error).c_str());
            return;
        }
        // The play returns as the menu of the level after the last one shows.
        probe.residentAt.emplace_back(levels, ResidentMiB());
        if (probe.residentAt.size() != 2) {
            state.SkipWithError("the probe did not see the levels end");
            return;
        }
        const double at10 = probe.residentAt[0].second;
        const double atEnd = probe.residentAt[1].second;
        state.counters["rss_level10_MiB"] = at10;
        state.counters["rss_last_MiB"] = atEnd;
        state.counters["growth_pct"] = (atEnd - at10) / at10 * 100.0;
    }
}
BENCHMARK(BM_ResidentOverLevels)->Arg(300)->ArgName("levels")->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
