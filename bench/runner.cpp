// One frame of a running player, headless: the hub, the contact router, movement and steering under a
// sliding finger, the run camera and the physics step, on a road of 300 boxes with 200 hair pickups.
// (Hair strands join this frame once the hair set is wired in.)

#include "game/core/GameManager.h"
#include "game/framework/FelUtil.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerGameEndController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/PlayerSecondChanceController.h"
#include "game/runner/player/PlayerTriggerController.h"
#include "game/runner/player/RunnerLinks.h"
#include "game/scene/flow/GameFlow.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace StudioZorvik;

namespace {

// Set-up happens once per call and only the loop is timed. The library may call this several times
// to settle on an iteration count, so each call starts from a new engine and reset links.
void RunningPlayerFrame(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Engine engine;
    engine.System<engine::PhysicsSystem>();
    RunnerLinks::Reset();
    RunnerLinks::FindLowerLimit = [] { return -1000.0f; };
    // Three columns of 100 rows: i % 3 gives x of -4, 0 or 4, and i / 3 gives z from 0 to 396.
    // Boxes 4 wide and 4 long meet edge to edge, and a height of 1 centred on -1.5 puts the
    // surface at y = -1.
    for (int i = 0; i < 300; ++i) {
        auto* o = engine::SceneObject::Create("road");
        o->GetTransform()->SetPosition(
            {static_cast<float>((i % 3) - 1) * 4.0f, -1.5f, static_cast<float>(i / 3) * 4.0f});
        o->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
    }
    // One pickup every 2 units, z from 2 to 400, with x cycling through -2 to 2.
    for (int i = 0; i < 200; ++i) {
        auto* o = engine::SceneObject::Create("pickup");
        o->SetTag(Felmora::FelUtil::HAIR_ADDER);
        o->GetTransform()->SetPosition(
            {static_cast<float>((i % 5) - 2), 0.5f, 2.0f + static_cast<float>(i) * 2.0f});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
    }
    StudioZorvik::GameFlow::Install(); // the game manager's level moves
    auto* game = engine::SceneObject::Create("GameManager")->AddComponent<GameManager>();
    engine::SceneObject* player = engine::SceneObject::Create("Player");
    player->AddComponent<engine::Rigidbody>()->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    player->AddComponent<engine::CapsuleCollider>();
    player->AddComponent<PlayerTriggerController>();
    player->AddComponent<PlayerMovementController>();
    player->AddComponent<PlayerGameEndController>();
    player->AddComponent<PlayerSecondChanceController>();
    auto* hub = player->AddComponent<PlayerController>();
    auto* cam = engine::SceneObject::Create("Camera")->AddComponent<CameraMovement>();
    cam->offsetModes = {{{0, 10, -15}, {30, 0, 0}}};

    engine::InputDriver input(engine, 1.0f / 60.0f);
    input.Step();
    game->gameStarted = true;
    hub->Init();
    cam->Initialise();
    game->ActiveStatus(GameStatus::InGame);
    // The finger goes down once and is not lifted, so every Move in the loop continues the same
    // drag.
    input.Down({100, 100});
    int frame = 0;
    for (auto _ : state) {
        // x swings between 80 and 120 around the touch point, one full swing in about 126 frames.
        // Frame 0 gives 100, so the drag starts without a jump.
        input.Move({100.0f + 20.0f * std::sin(static_cast<float>(frame++) * 0.05f), 100});
        // The road ends at z = 398. Going back to the start at 350 keeps the player on it however
        // many iterations run.
        if (hub->GetTransform()->Position().z > 350.0f) hub->GetTransform()->SetPosition({0, 0, 0});
    }
    // The links are static and would otherwise keep this run's hook after the local engine is
    // gone.
    RunnerLinks::Reset();
}
BENCHMARK(RunningPlayerFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
