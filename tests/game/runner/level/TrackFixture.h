/*
 * Sets up the state that lives outside the engine, such as the links, the remote source and the
 * cut flag, before the game manager is created, and clears the links and the source again before
 * the engine goes. A test then calls MakeRunner, which needs that game manager and fills the
 * runner pointers, and advances time with Step. Remote values and game results pass through
 * members that the installed callbacks read or write.
 */
#pragma once
// A fresh engine with physics, a game manager and a runner, driven with fixed 0.02 s frames, for the
// track objects. Contacts are delivered by calling the trigger callbacks the physics step would call.

#include "game/core/GameManager.h"
#include "game/core/RemoteStore.h"
#include "game/framework/FelUtil.h"
#include "game/runner/level/Scissor.h"
#include "game/runner/level/TrackLinks.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerGameEndController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/PlayerSecondChanceController.h"
#include "game/runner/player/PlayerTriggerController.h"
#include "game/runner/player/RunnerLinks.h"
#include "game/scene/flow/GameFlow.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tracktest {

using engine::Vector3;

class TrackTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        engine::Log::SetStderr(false);
        eng_ = std::make_unique<engine::Engine>();
        eng_->System<engine::PhysicsSystem>();
        // The lambda captures this copy of the shared pointer, not the fixture, so the map lives
        // as long as the source does, and entries a test adds later are found too.
        auto remote = remote_;
        StudioZorvik::RemoteStore::SetSource([remote](std::string_view key) -> std::optional<std::string> {
            auto it = remote->find(std::string(key));
            // A missing key gives no value at all, which differs from a key set to an empty
            // string.
            if (it == remote->end()) return std::nullopt;
            return it->second;
        });
        StudioZorvik::RunnerLinks::Reset();
        StudioZorvik::TrackLinks::Reset();
        StudioZorvik::TrackLinks::Install();
        // Static, so a value left by an earlier test would carry over without this.
        StudioZorvik::Scissor::canCut = true;
        // Holds the fixture's this pointer, so it must not be called once the fixture is gone.
        StudioZorvik::RunnerLinks::OnGameEnd = [this](StudioZorvik::GameResult r, float) {
            ends_.push_back(r);
        };
        StudioZorvik::GameFlow::Install(); // the game manager's level moves
        game_ = engine::SceneObject::Create("GameManager")->AddComponent<StudioZorvik::GameManager>();
    }

    void TearDown() override {
        StudioZorvik::RunnerLinks::Reset();
        StudioZorvik::TrackLinks::Reset();
        StudioZorvik::RemoteStore::SetSource({});
        eng_.reset();
    }

    /// The running character: tagged "Player", a body without gravity, a capsule and the player parts.
    engine::SceneObject* MakeRunner(Vector3 at = Vector3::Zero()) {
        using namespace StudioZorvik;
        engine::SceneObject* player = engine::SceneObject::Create("Player");
        player->SetTag(Felmora::FelUtil::PLAYER);
        player->GetTransform()->SetPosition(at);
        // Each call points the members at the newest runner; an earlier one stays in the scene
        // until the test destroys it.
        body_ = player->AddComponent<engine::Rigidbody>();
        // The fixture lays no road, so with gravity the body would fall.
        body_->SetUseGravity(false);
        capsule_ = player->AddComponent<engine::CapsuleCollider>();
        player->AddComponent<PlayerTriggerController>();
        movement_ = player->AddComponent<PlayerMovementController>();
        player->AddComponent<PlayerGameEndController>();
        player->AddComponent<PlayerSecondChanceController>();
        hub_ = player->AddComponent<PlayerController>();
        game_->gameStarted = true;
        // Called only when all the parts are on the object and the game is marked as started.
        hub_->Init();
        movement_->forwardSpeed = 10;
        return player;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng_->Step(kFrame);
    }
    /// Frames for a span of seconds.
    static int Frames(float seconds) { return static_cast<int>(seconds / kFrame + 0.5f); }

    std::shared_ptr<std::map<std::string, std::string>> remote_ =
        std::make_shared<std::map<std::string, std::string>>();
    std::unique_ptr<engine::Engine> eng_;
    StudioZorvik::GameManager* game_ = nullptr;
    StudioZorvik::PlayerController* hub_ = nullptr;
    StudioZorvik::PlayerMovementController* movement_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    engine::CapsuleCollider* capsule_ = nullptr;
    // The results in the order the runs ended; the callback's float is dropped.
    std::vector<StudioZorvik::GameResult> ends_;
};

// Each axis is checked on its own, so at the default tolerance two points may lie up to about
// 0.0017 apart and still pass.
inline void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace tracktest
