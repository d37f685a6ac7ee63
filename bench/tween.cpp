// 1,000 float tweens stepped per frame: our tween manager next to tweeny doing the same work (one
// OutQuad float tween per value, each step written into the value), plus a side-by-side run that reports
// the ratio and the allocations made per frame once warm. BM_OurTweensInPlace is the same with the
// floats tweened in place instead of through a setter.

#include "engine/tween/Tween.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameMs = 16;
// Long enough that no tween ends during a run.
constexpr float kDurationSeconds = 100000.0f;
constexpr unsigned kDurationMs = 100000000u;

struct Ours {
    engine::TweenManager manager;
    std::vector<float> values = std::vector<float>(kTweens, 0.0f);
    explicit Ours(bool inPlace = false) {
        for (int i = 0; i < kTweens; ++i) {
            float* v = &values[i];
            auto tween = inPlace ? manager.To(v, static_cast<float>(i), kDurationSeconds)
                                 : manager.To([v] { return *v; }, [v](float x) { *v = x; },
                                              static_cast<float>(i), kDurationSeconds);
            tween.SetEase(engine::Ease::OutQuad);
        }
        Step(); // warm: every tween has started
    }
    void Step() { manager.Update(engine::TweenClock::Frame, kFrame, kFrame); }
};

using TweenyTween = tweeny::tween<float>;

struct Theirs {
    std::vector<TweenyTween> tweens;
    std::vector<float> values = std::vector<float>(kTweens, 0.0f);
    Theirs() {
        tweens.reserve(kTweens);
        for (int i = 0; i < kTweens; ++i)
            tweens.push_back(tweeny::from(0.0f)
                                 .to(static_cast<float>(i))
                                 .during(kDurationMs)
                                 .via(tweeny::easing::quadraticOut));
        Step();
    }
    void Step() {
        for (int i = 0; i < kTweens; ++i)
            values[i] = tweens[i].step(kFrameMs);
    }
};

void BM_OurTweens(benchmark::State& state) {
    Ours ours;
    long long before = benchsupport::Allocations();
    for (auto _ : state) {
        ours.Step();
        benchmark::DoNotOptimize(ours.values.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_OurTweens);

void BM_OurTweensInPlace(benchmark::State& state) {
    Ours ours(true);
    long long before = benchsupport::Allocations();
    for (auto _ : state) {
        ours.Step();
        benchmark::DoNotOptimize(ours.values.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_OurTweensInPlace);

void BM_Tweeny(benchmark::State& state) {
    Theirs theirs;
    long long before = benchsupport::Allocations();
    for (auto _ : state) {
        theirs.Step();
        benchmark::DoNotOptimize(theirs.values.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tweeny);

// Both in one loop, alternating batches: ratio = our time / tweeny's time (below 1: ours is faster).
void BM_SideBySide(benchmark::State& state) {
    Ours ours;
    Theirs theirs;
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, theirsTime{};
    long long ourAllocations = 0;
    constexpr int kBatch = 20;
    for (auto _ : state) {
        long long before = benchsupport::Allocations();
        auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            ours.Step();
        auto t1 = Clock::now();
        ourAllocations += benchsupport::Allocations() - before;
        for (int i = 0; i < kBatch; ++i)
            theirs.Step();
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        theirsTime += t2 - t1;
        benchmark::DoNotOptimize(ours.values.data());
        benchmark::DoNotOptimize(theirs.values.data());
    }
    state.counters["ratio_ours_to_tweeny"] =
        std::chrono::duration<double>(oursTime).count() / std::chrono::duration<double>(theirsTime).count();
    state.counters["our_allocs_per_frame"] =
        static_cast<double>(ourAllocations) / static_cast<double>(state.iterations() * kBatch);
}
BENCHMARK(BM_SideBySide);

} // namespace
