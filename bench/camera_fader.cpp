// The run camera's fader sweep: one frame's sphere cast from the camera toward the character over a
// road lined with guillotines and props on the road layers, and what it allocates per frame.

#include "support/CountingAllocator.h"

#include "game/core/GameManager.h"
#include "game/runner/player/CameraFader.h"
#include "game/runner/player/GiyotinFader.h"
#include "game/runner/player/PlayerController.h"
#include "game/scene/flow/GameFlow.h"

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshRenderer.h"

#include <benchmark/benchmark.h>

namespace {

using engine::Vector3;

void BuildRoad() {
    auto wood = engine::Material::Create("Wood");
    for (int i = 0; i < 300; ++i) {
        auto* road = engine::SceneObject::Create("Road");
        road->SetLayer(8);
        road->GetTransform()->SetPosition(
            {static_cast<float>((i % 3) - 1) * 4.0f, -0.5f, static_cast<float>(i / 3) * 4.0f});
        road->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
    }
    for (int i = 0; i < 60; ++i) {
        auto* guillotine = engine::SceneObject::Create("Guillotine");
        guillotine->SetLayer(9);
        guillotine->GetTransform()->SetPosition({0, 3, 6.0f + static_cast<float>(i) * 6.0f});
        guillotine->AddComponent<engine::BoxCollider>()->SetSize({3, 2, 0.5f});
        guillotine->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(wood);
        guillotine->AddComponent<StudioZorvik::GiyotinFader>()->isRoad = true;
    }
}

void BM_CameraFaderSweep(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine eng;
    eng.System<engine::PhysicsSystem>();
    BuildRoad();
    StudioZorvik::GameFlow::Install(); // the game manager's level moves
    auto* game = engine::SceneObject::Create("GameManager")->AddComponent<StudioZorvik::GameManager>();
    auto* player = engine::SceneObject::Create("Player");
    player->AddComponent<StudioZorvik::PlayerController>();
    auto* camera = engine::SceneObject::Create("MainCamera");
    auto* fader = camera->AddComponent<StudioZorvik::CameraFader>();
    game->ActiveStatus(StudioZorvik::GameStatus::InGame);
    for (int i = 0; i < 3; ++i)
        eng.Step(engine::Time::FixedDeltaTime());

    // The camera 8 behind and 6 above the character, as in a run.
    auto frame = [&](float z) {
        player->GetTransform()->SetPosition({0, 0, z});
        camera->GetTransform()->SetPosition({0, 6, z - 8});
        fader->Update();
    };
    // One run down the road first: each guillotine makes its faded copies once, at its first hit.
    for (float z = 0; z <= 360; z += 0.25f)
        frame(z);

    float z = 0;
    long long allocations = 0;
    for (auto _ : state) {
        z = z > 360 ? 0 : z + 0.25f;
        const long long before = benchsupport::Allocations();
        frame(z);
        allocations += benchsupport::Allocations() - before;
    }
    int faded = 0;
    for (auto* f : engine::Object::FindObjectsOfType<StudioZorvik::GiyotinFader>())
        faded += f->isStart ? 1 : 0;
    state.counters["guillotines_faded"] = faded;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CameraFaderSweep)->Unit(benchmark::kMicrosecond);

} // namespace
