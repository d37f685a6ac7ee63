// Pool hand-out and return after warm-up; counts heap allocations in the measured loop.
#include "game/framework/BasicPool.h"
#include "game/framework/SimplePool.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

namespace {
// Each benchmark makes its own engine and pool, runs eight get-and-return cycles untimed, then
// adds up how far the allocation counter grows in each timed cycle. SimplePool is given the prefab
// on each request and takes objects back through ReturnObject. BasicPool is bound to one template
// component, and a piece's use ends when its scene object is switched off.
struct Piece : engine::Component {};

void BM_SimplePoolGetReturn(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    auto* owner = engine::SceneObject::Create("Pool");
    auto* pool = owner->AddComponent<StudioZorvik::SimplePool>();
    auto* prefab = engine::SceneObject::CreateTemplate("Sound");
    pool->Initialize();
    // Each object goes back before the next is requested, so one is out at a time, as in the timed
    // loop.
    for (int i = 0; i < 8; ++i)
        pool->ReturnObject(pool->GetObject(prefab)); // warm-up
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::Allocations();
        engine::SceneObject* o = pool->GetObject(prefab);
        o->SetActive(true);
        pool->ReturnObject(o);
        allocations += benchsupport::Allocations() - before;
    }
    // A mean over the whole run: 1 allocation in 1,000 cycles shows as 0.001, which integer
    // division would turn into 0.
    state.counters["allocs_per_cycle"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}
BENCHMARK(BM_SimplePoolGetReturn);

void BM_BasicPoolGetReturn(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    auto* tmpl = engine::SceneObject::CreateTemplate("Road");
    Piece* piece = tmpl->AddComponent<Piece>();
    auto* parent = engine::SceneObject::Create("Level");
    // Declared after the engine, so the pool is destroyed before it.
    StudioZorvik::BasicPool<Piece> pool(piece, parent->GetTransform(), 16);
    for (int i = 0; i < 8; ++i)
        pool.GetInstance()->GetSceneObject()->SetActive(false); // warm-up
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::Allocations();
        Piece* p = pool.GetInstance();
        p->GetSceneObject()->SetActive(false);
        allocations += benchsupport::Allocations() - before;
    }
    state.counters["allocs_per_cycle"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}
BENCHMARK(BM_BasicPoolGetReturn);
} // namespace
