// Cost of the routine scheduler and the delayed-call queue.
#include "engine/routine/Routine.h"
#include "engine/core/Core.h"
#include "engine/routine/DelayedCall.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Host : public Component {};

Routine EveryFrame(long& resumes) {
    for (;;) {
        co_await NextFrame();
        ++resumes;
    }
}

// One frame with 1,000 routines waiting a frame each: the time per resume (the frame's own cost
// with no components to update is part of it, spread over the 1,000).
void BM_RoutineResume(benchmark::State& state) {
    Log::SetStderr(false);
    Engine eng;
    const int count = static_cast<int>(state.range(0));
    long resumes = 0;
    for (int i = 0; i < count; ++i) {
        Host* host = SceneObject::Create("host")->AddComponent<Host>();
        host->StartRoutine(EveryFrame(resumes));
    }
    eng.Step(1.0f / 60);
    for (auto _ : state)
        eng.Step(1.0f / 60);
    state.SetItemsProcessed(resumes);
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(resumes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

// Start and finish a short routine: the frame allocation and slot bookkeeping.
Routine OneFrame() {
    co_await NextFrame();
}

void BM_RoutineStartAndEnd(benchmark::State& state) {
    Log::SetStderr(false);
    Engine eng;
    Host* host = SceneObject::Create("host")->AddComponent<Host>();
    for (auto _ : state) {
        host->StartRoutine(OneFrame());
        eng.Step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoutineStartAndEnd);

// Schedule a call and run it on the next frame; per iteration `range` calls.
void BM_DelayedCallScheduleAndFire(benchmark::State& state) {
    Log::SetStderr(false);
    Engine eng;
    const int count = static_cast<int>(state.range(0));
    long fired = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            DelayedCall::Run(0, [&fired] { ++fired; });
        eng.Step(1.0f / 60);
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(fired);
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(fired), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DelayedCallScheduleAndFire)->Arg(1)->Arg(1000);

} // namespace
