// One frame of the engine loop with 10,000 components that have an Update and 10,000 that do not.
// Components without an Update are never visited, so the second benchmark shows they cost nothing.

#include "engine/core/Core.h"

#include <benchmark/benchmark.h>

namespace {

struct Ticker : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};
struct Idle : engine::Component {
    int value = 0;
};

constexpr int kCount = 10000;

void Populate(int tickers, int idles) {
    for (int i = 0; i < tickers; ++i)
        engine::SceneObject::Create("ticker")->AddComponent<Ticker>();
    for (int i = 0; i < idles; ++i)
        engine::SceneObject::Create("idle")->AddComponent<Idle>();
}

void BM_FrameWithUpdates(benchmark::State& state) {
    engine::Engine eng;
    Populate(kCount, static_cast<int>(state.range(0)));
    eng.Step(0.0f); // Start
    for (auto _ : state)
        eng.Step(0.001f); // below the fixed step: updates only
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(0)->Arg(kCount)->Unit(benchmark::kMicrosecond);

void BM_FrameOnlyIdle(benchmark::State& state) {
    engine::Engine eng;
    Populate(0, kCount);
    eng.Step(0.0f);
    for (auto _ : state)
        eng.Step(0.001f);
}
BENCHMARK(BM_FrameOnlyIdle)->Unit(benchmark::kMicrosecond);

} // namespace
