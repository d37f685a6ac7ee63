// Raising a ZorvikAction with 10 handlers against calling 10 std::function directly.
// Counts heap allocations during the raise with a counting operator new. Both sides are filled and
// then hidden from the optimiser, as handlers subscribed elsewhere in the game are: otherwise it sees
// through the std::function it has just built and inlines the calls, which no game event can.
#include "game/framework/ZorvikAction.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {
struct Counter {
    int hits = 0;
    void OnHit(int v) { hits += v; }
};

constexpr int kHandlers = 10;

void BM_ZorvikActionRaise10(benchmark::State& state) {
    std::vector<Counter> counters(kHandlers);
    StudioZorvik::ZorvikAction<int> evt;
    for (auto& c : counters)
        evt += ZORVIK_METHOD(&c, &Counter::OnHit);
    benchmark::DoNotOptimize(evt);
    benchmark::ClobberMemory();
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::Allocations();
        evt.Invoke(1);
        allocations += benchsupport::Allocations() - before;
        benchmark::DoNotOptimize(counters.data());
    }
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["ns_per_handler"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kHandlers,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ZorvikActionRaise10);

void BM_StdFunctionCall10(benchmark::State& state) {
    std::vector<Counter> counters(kHandlers);
    std::vector<std::function<void(int)>> fns;
    for (auto& c : counters)
        fns.emplace_back([&c](int v) { c.OnHit(v); });
    benchmark::DoNotOptimize(fns.data());
    benchmark::ClobberMemory();
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::Allocations();
        for (auto& f : fns)
            f(1);
        allocations += benchsupport::Allocations() - before;
        benchmark::DoNotOptimize(counters.data());
    }
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["ns_per_handler"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kHandlers,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StdFunctionCall10);
} // namespace
