/*
 * Builds a whole run in memory for each test and takes it down again. SetUp puts the scene
 * together and leaves the hub initialised, so that Tap can start the run; a test then drives
 * frames through the input driver or hands contacts straight to the router. What happened is read
 * back from the count of in-game raises, the list of run ends and the captured log. The links, the
 * status event and the remote source are reached through static names and outlive a fixture, so
 * TearDown has to undo them.
 */
#pragma once
// The player on a small level built in code, driven frame by frame like a finger would: one player with
// its hub, contact router, movement, run end and revive, a game manager, a UI manager and the analytics
// debug console whose lines the tests read.

#include "game/core/GameManager.h"
#include "game/core/RemoteStore.h"
#include "game/framework/FelUtil.h"
#include "game/runner/player/CameraMovement.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerGameEndController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/PlayerSecondChanceController.h"
#include "game/runner/player/PlayerTriggerController.h"
#include "game/runner/player/RunnerLinks.h"
#include "game/scene/flow/GameFlow.h"
#include "game/services/AnalyticsManager.h"
#include "game/shop/ShopPanelController.h"
#include "game/ui/UIManager.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace runnertest {

using namespace StudioZorvik;
using engine::Vector2;
using engine::Vector3;

class PlayerRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        engine_ = std::make_unique<engine::Engine>();
        engine_->System<engine::PhysicsSystem>();
        // The source holds its own share of the map and looks the key up at each call, so a value
        // that a test writes later is found by the next lookup. A missing key gives nullopt, not
        // an empty string.
        auto remote = remote_;
        RemoteStore::SetSource([remote](std::string_view key) -> std::optional<std::string> {
            auto it = remote->find(std::string(key));
            if (it == remote->end()) return std::nullopt;
            return it->second;
        });
        RunnerLinks::Reset();
        // The tests count on these two limits: steering is expected to stop at x = 3, and a runner
        // put at y = -20 is below the -10 limit and has fallen.
        RunnerLinks::LevelBorder = [] { return Vector2(-3, 3); };
        RunnerLinks::FindLowerLimit = [] { return -10.0f; };
        Analytics::AnalyticsManager::Instance()->EnableDebugConsoleAnalytics(true);
        ShopPanelController::Register();
        ui_ = engine::SceneObject::Create("UIManager")->AddComponent<UIManager>();
        ui_->Initialize();
        // After the UI manager, which hands the run end to its own screens.
        RunnerLinks::OnGameEnd = [this](GameResult r, float delay) { gameEnds_.push_back({r, delay}); };

        StudioZorvik::GameFlow::Install(); // the game manager's level moves
        game_ = engine::SceneObject::Create("GameManager")->AddComponent<GameManager>();
        GameManager::OnGameStatusInGame += inGameCounter_;

        engine::SceneObject* player = engine::SceneObject::Create("Player");
        player->SetTag(Felmora::FelUtil::PLAYER);
        body_ = player->AddComponent<engine::Rigidbody>();
        body_->SetUseGravity(false);
        body_->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        player->AddComponent<engine::CapsuleCollider>();
        router_ = player->AddComponent<PlayerTriggerController>();
        movement_ = player->AddComponent<PlayerMovementController>();
        end_ = player->AddComponent<PlayerGameEndController>();
        revive_ = player->AddComponent<PlayerSecondChanceController>();
        hub_ = player->AddComponent<PlayerController>();
        input_ = std::make_unique<engine::InputDriver>(*engine_, 1.0f / 60.0f);
        input_->Step();
        game_->gameStarted = true;
        hub_->Init();
    }

    // The counter captures this fixture, so it must leave the static event before the fixture
    // dies. The input driver was built on the engine and goes before it.
    void TearDown() override {
        GameManager::OnGameStatusInGame -= inGameCounter_;
        RunnerLinks::Reset();
        RemoteStore::SetSource({});
        input_.reset();
        engine_.reset();
    }

    /// The analytics lines of one operation, as the debug console wrote them ("name : levelId - ...").
    std::vector<std::string> Reported(const std::string& operation) const {
        std::vector<std::string> out;
        // The separator is part of the mark, so an operation whose name only begins with the same
        // letters does not match.
        const std::string mark = "AnalyticsManager-> " + operation + " : ";
        for (const std::string& line : log_.Lines(engine::LogChannel::Info)) {
            const std::size_t at = line.find(mark);
            if (at == std::string::npos) continue;
            std::string text = line.substr(at + mark.size());
            // The console closes its colour tag after the text; cutting there leaves just the
            // parameters, such as "levelId - 1, cutCount - 0, hairLoss - 1".
            if (const std::size_t tag = text.find("</color>"); tag != std::string::npos) text.resize(tag);
            out.push_back(text);
        }
        return out;
    }

    /// The tap that starts the run, as the tap-to-start surface does it.
    void Tap() { game_->ActiveStatus(GameStatus::InGame); }

    // Stands 50 ahead on z unless told otherwise, away from the player's start, because the tests
    // pass the returned collider to Route themselves.
    engine::Collider* Trigger(const std::string& tag, Vector3 at = Vector3(0, 0, 50)) {
        engine::SceneObject* o = engine::SceneObject::Create(tag + "Trigger");
        o->SetTag(tag);
        o->GetTransform()->SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        return box;
    }

    struct End {
        GameResult result;
        float delay;
    };

    std::shared_ptr<std::map<std::string, std::string>> remote_ =
        std::make_shared<std::map<std::string, std::string>>();
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::InputDriver> input_;
    // These raw pointers are never deleted here and must not be used once the engine has been
    // reset.
    GameManager* game_ = nullptr;
    PlayerController* hub_ = nullptr;
    PlayerMovementController* movement_ = nullptr;
    PlayerTriggerController* router_ = nullptr;
    PlayerGameEndController* end_ = nullptr;
    PlayerSecondChanceController* revive_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    // Counts raises, not runs: one tap followed by the first frame makes it 2.
    int inGameCount_ = 0;
    ZorvikHandler<> inGameCounter_{[this] { ++inGameCount_; }, "CountInGame"};
    std::vector<End> gameEnds_;
    UIManager* ui_ = nullptr;
    engine::LogCapture log_;
};

} // namespace runnertest
