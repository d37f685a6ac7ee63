// Raising a ZorvikAction with 10 handlers against calling 10 std::function directly.
// Counts heap allocations during the raise with a counting operator new.
#include "game/framework/ZorvikAction.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

namespace {
std::atomic<long> g_allocations{0};
}

// The replacement pair below is malloc/free on both sides.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        evt.Invoke(1);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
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
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        for (auto& f : fns)
            f(1);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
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
