// One physics step of a level-sized scene: 300 fixed boxes (the road and props), 200 trigger
// pickups along the track, and the player's capsule running through them. And the same scene's pieces
// switched off and on again, as a pooled level rebuild does, with the step that follows. And a finish
// ladder's thousands of boxes, in a row, switched on at once with the steps that follow.

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

std::vector<SceneObject*> BuildLevel() {
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < 300; ++i) {
        auto* o = SceneObject::Create("road");
        o->GetTransform()->SetPosition(
            {static_cast<float>((i % 3) - 1) * 4.0f, -0.5f, static_cast<float>(i / 3) * 4.0f});
        o->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
        pieces.push_back(o);
    }
    for (int i = 0; i < 200; ++i) {
        auto* o = SceneObject::Create("pickup");
        o->SetTag("HairAdder");
        o->GetTransform()->SetPosition(
            {static_cast<float>((i % 5) - 2), 0.5f, 2.0f + static_cast<float>(i) * 2.0f});
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({0.5f, 0.5f, 0.5f});
        box->SetIsTrigger(true);
        pieces.push_back(o);
    }
    return pieces;
}

void BM_PhysicsStepLevel(benchmark::State& state) {
    Log::SetStderr(false);
    Engine eng;
    BuildLevel();
    auto* player = SceneObject::Create("player");
    player->GetTransform()->SetPosition({0, 1, 0});
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    auto* rb = player->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    eng.Step(Time::FixedDeltaTime());

    float x = 0.0f;
    for (auto _ : state) {
        // Run forward and steer; start over at the end of the track.
        if (rb->Position().z > 390.0f) rb->SetPosition({0, 1, 0});
        x = x > 1.5f ? -1.5f : x + 0.05f;
        rb->SetVelocity({(x - rb->Position().x) * 10.0f, rb->Velocity().y, 12.0f});
        eng.Step(Time::FixedDeltaTime());
    }
    state.counters["colliders"] = 501;
}
BENCHMARK(BM_PhysicsStepLevel)->Unit(benchmark::kMicrosecond);

/// Every piece switched off, then on again (arg 1: each moved 1 m along the track, as when the pool
/// hands it out for another record), then one step with the player standing on the road.
void BM_PhysicsPoolCycle(benchmark::State& state) {
    Log::SetStderr(false);
    Engine eng;
    std::vector<SceneObject*> pieces = BuildLevel();
    auto* player = SceneObject::Create("player");
    player->GetTransform()->SetPosition({0, 1, 0});
    player->AddComponent<CapsuleCollider>();
    player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    eng.Step(Time::FixedDeltaTime());
    const bool move = state.range(0) != 0;
    float shift = 1.0f;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = benchsupport::Allocations();
        for (SceneObject* o : pieces)
            o->SetActive(false);
        for (SceneObject* o : pieces) {
            o->SetActive(true);
            if (move) {
                Vector3 p = o->GetTransform()->Position();
                o->GetTransform()->SetPosition({p.x, p.y, p.z + shift});
            }
        }
        shift = -shift;
        eng.Step(Time::FixedDeltaTime());
        allocations += benchsupport::Allocations() - before;
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
    state.counters["allocs_per_cycle"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsPoolCycle)->Arg(0)->Arg(1)->ArgName("moved")->Unit(benchmark::kMicrosecond);

/// A finish ladder: 460 steps in a row, each a trigger and six boxes, under one parent that is switched
/// on (the finish reached) with the two steps after it, the runner standing at the ladder's foot; then
/// off again outside the timing.
void BM_PhysicsLadderSwitchOn(benchmark::State& state) {
    Log::SetStderr(false);
    Engine eng;
    auto* ladder = SceneObject::Create("ladder");
    for (int i = 0; i < 460; ++i) {
        auto* step = SceneObject::Create("step", ladder->GetTransform());
        step->GetTransform()->SetPosition(
            {0, 1.0f - 0.078f * static_cast<float>(i), 20.0f + 0.9f * static_cast<float>(i)});
        auto* trigger = step->AddComponent<BoxCollider>();
        trigger->SetSize({3, 0.2f, 0.8f});
        trigger->SetIsTrigger(true);
        for (int k = 0; k < 6; ++k) {
            auto* part = SceneObject::Create("part", step->GetTransform());
            part->GetTransform()->SetLocalPosition({static_cast<float>(k) * 0.5f - 1.25f, -0.2f, 0});
            part->AddComponent<BoxCollider>()->SetSize({0.5f, 0.2f, 0.8f});
        }
    }
    ladder->SetActive(false);
    auto* player = SceneObject::Create("player");
    player->GetTransform()->SetPosition({0, 1, 18});
    player->AddComponent<CapsuleCollider>();
    player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    eng.Step(Time::FixedDeltaTime());
    for (auto _ : state) {
        ladder->SetActive(true);
        eng.Step(Time::FixedDeltaTime());
        eng.Step(Time::FixedDeltaTime());
        state.PauseTiming();
        ladder->SetActive(false);
        eng.Step(Time::FixedDeltaTime());
        state.ResumeTiming();
    }
    state.counters["colliders"] = 460 * 7;
}
BENCHMARK(BM_PhysicsLadderSwitchOn)->Unit(benchmark::kMicrosecond);

} // namespace
