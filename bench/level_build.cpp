// Level builds from pooled catalogue pieces: a rebuild of a 300-record level once the pools are warm
// (no new scene objects), and the first build of the same level, pools included. Then the game's own
// build of shipped levels: the booted game's level builder making the first levels of the order one
// after another (what a level change does), timed once each level was built before; and the shipped
// level with the most records.
#include "game/runner/level/DataCapturePrefabInfo.h"
#include "game/runner/level/LevelManager.h"
#include "game/runner/level/TransformDataCapture.h"

#include "game/core/GameManager.h"
#include "game/runner/level/LevelFunnel.h"
#include "game/scene/Boot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace StudioZorvik;

struct Bench {
    std::unique_ptr<engine::Engine> eng;
    Felmora::LevelManager* builder = nullptr;
    LevelScriptable level;

    /// `colliders`: the road pieces and pickups carry trigger boxes, which join and leave the physics
    /// world as they are placed and cleared.
    explicit Bench(bool colliders = true) {
        engine::Log::SetStderr(false);
        eng = std::make_unique<engine::Engine>();
        builder = engine::SceneObject::Create("Level")->AddComponent<Felmora::LevelManager>();
        builder->levelIndexFile.clear();
        builder->catalogueFile.clear();
        auto row = [this](int id, const char* name, const char* tag, int pool, bool box) {
            engine::SceneObject* t = engine::SceneObject::CreateTemplate(name);
            t->SetTag(tag);
            t->AddComponent<DataCapturePrefabInfo>()->PrefabId = id;
            t->AddComponent<TransformDataCapture>();
            if (box) t->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
            PrefabData r;
            r.PrefabID = id;
            r.Prefab = t;
            r.PoolSize = pool;
            builder->GamePrefabDatas.PrefabDatas.push_back(r);
        };
        row(1, "RoadColliders", "Untagged", 1, false);
        row(36, "PlayerStart", "Untagged", 1, false);
        row(3, "ItemPoint", "Untagged", 1, false);
        row(4, "KeyPoint", "Untagged", 1, false);
        row(29, "Finish", "Finish", 1, true);
        row(6, "Road", "Ground", 0, colliders);
        row(30, "Hair", "HairAdder", 0, colliders);
        level.LevelID = 1;
        auto at = [](int id, float z) {
            CapturedData d;
            d.PrefabID = id;
            d.TransformData = TransformData{};
            d.TransformData->Position = {0, 0, z};
            return d;
        };
        for (int id : {1, 36, 3, 4})
            level.CapturedDatas.push_back(at(id, 0));
        for (int i = 0; i < 40; ++i)
            level.CapturedDatas.push_back(at(6, 10.0f * static_cast<float>(i)));
        while (level.CapturedDatas.size() < 299)
            level.CapturedDatas.push_back(at(30, static_cast<float>(level.CapturedDatas.size())));
        level.CapturedDatas.push_back(at(29, 400));
        builder->Initialize();
    }
    void Build() {
        builder->CreateLevel(&level);
        eng->Step(0.0f); // delayed calls of the build wait for later frames
    }
};

void BM_LevelRebuildPooled(benchmark::State& state) {
    Bench b(state.range(0) != 0);
    b.Build();
    b.eng->Step(0.6f); // the set-up of the warm-up build
    b.Build();
    const int objects = b.eng->ObjectCount();
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = benchsupport::Allocations();
        b.builder->CreateLevel(&b.level);
        allocations += benchsupport::Allocations() - before;
        state.PauseTiming();
        b.eng->Step(0.6f); // lets the build's delayed calls run
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(b.level.CapturedDatas.size());
    state.counters["new_objects"] = static_cast<double>(b.eng->ObjectCount() - objects);
    state.counters["allocs_per_build"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LevelRebuildPooled)->Arg(1)->Arg(0)->ArgName("colliders")->Unit(benchmark::kMicrosecond);

void BM_LevelFirstBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<Bench>();
        state.ResumeTiming();
        b->Build();
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelFirstBuild)->Unit(benchmark::kMillisecond);

// The booted game builds the levels of the order numbered `pick` gives, in turn, each read and built
// once before the timing.
template <class Pick> void GameLevelBuild(benchmark::State& state, Pick pick) {
    engine::Log::SetStderr(false);
    StudioZorvik::BootOptions options;
    options.persistPreferences = false;
    options.seed = 3;
    StudioZorvik::GameBoot boot(options);
    if (!boot.Start() || !boot.Run().reachedMainPanel) {
        state.SkipWithError("the game did not boot to the menu");
        return;
    }
    Felmora::LevelManager* builder = Felmora::LevelManager::Instance;
    StudioZorvik::GameManager* gm = StudioZorvik::GameManager::instance();
    Felmora::Managers::LevelManager* funnel = gm ? gm->LevelManager() : nullptr;
    if (builder == nullptr || funnel == nullptr) {
        state.SkipWithError("no level builder");
        return;
    }
    // The builder keeps only its last few levels read in memory, so a level is asked for by number
    // again before each build (outside the timing): a pointer kept from the warm-up may be gone.
    const std::vector<int> numbers = pick(*funnel);
    if (numbers.empty()) {
        state.SkipWithError("no level to build");
        return;
    }
    auto settle = [&] {
        for (int i = 0; i < 40; ++i)
            boot.Step(); // the build's delayed set-up and the destroys of what it let go
    };
    for (int n : numbers) { // warm-up: every level read and its pieces pooled once
        builder->CreateLevel(funnel->GetLevel(n));
        settle();
    }
    std::size_t next = 0;
    long long allocations = 0;
    std::size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelScriptable* level = funnel->GetLevel(numbers[next++ % numbers.size()]);
        records += level ? level->CapturedDatas.size() : 0;
        state.ResumeTiming();
        const long long before = benchsupport::Allocations();
        builder->CreateLevel(level);
        allocations += benchsupport::Allocations() - before;
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    state.counters["levels"] = static_cast<double>(numbers.size());
    state.counters["records"] =
        benchmark::Counter(static_cast<double>(records) / static_cast<double>(state.iterations()));
    state.counters["allocs_per_build"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_GameLevelBuild(benchmark::State& state) {
    GameLevelBuild(state, [](Felmora::Managers::LevelManager& funnel) {
        std::vector<int> numbers;
        for (int n = 1; n <= 12; ++n)
            if (funnel.GetLevel(n) != nullptr) numbers.push_back(n);
        return numbers;
    });
}
BENCHMARK(BM_GameLevelBuild)->Unit(benchmark::kMicrosecond);

// The shipped level of the order with the most records, built again and again.
void BM_GameLargestLevelBuild(benchmark::State& state) {
    GameLevelBuild(state, [](Felmora::Managers::LevelManager& funnel) {
        int best = 0;
        std::size_t most = 0;
        for (int n = 1; n <= 202; ++n)
            if (const LevelScriptable* level = funnel.GetLevel(n);
                level && level->CapturedDatas.size() > most) {
                most = level->CapturedDatas.size();
                best = n;
            }
        return best > 0 ? std::vector<int>{best} : std::vector<int>{};
    });
}
BENCHMARK(BM_GameLargestLevelBuild)->Unit(benchmark::kMicrosecond);

} // namespace
