// Pool hand-out and return after warm-up; counts heap allocations in the measured loop.
#include "game/framework/BasicPool.h"
#include "game/framework/SimplePool.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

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
struct Piece : engine::Component {};

void BM_SimplePoolGetReturn(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    auto* owner = engine::SceneObject::Create("Pool");
    auto* pool = owner->AddComponent<StudioZorvik::SimplePool>();
    auto* prefab = engine::SceneObject::CreateTemplate("Sound");
    pool->Initialize();
    for (int i = 0; i < 8; ++i)
        pool->ReturnObject(pool->GetObject(prefab)); // warm-up
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        engine::SceneObject* o = pool->GetObject(prefab);
        o->SetActive(true);
        pool->ReturnObject(o);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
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
    StudioZorvik::BasicPool<Piece> pool(piece, parent->GetTransform(), 16);
    for (int i = 0; i < 8; ++i)
        pool.GetInstance()->GetSceneObject()->SetActive(false); // warm-up
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        Piece* p = pool.GetInstance();
        p->GetSceneObject()->SetActive(false);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_cycle"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}
BENCHMARK(BM_BasicPoolGetReturn);
} // namespace
