/*
 * Sets up a runner with hair, fever and UI in one object that a test makes on its stack, and
 * clears it all away when that object goes. The constructor wires the parts in the order they need
 * each other and runs one frame before it marks the game as started. A test then raises the UI's
 * first-click event to begin the run and moves time on with Step or Seconds. Remote values come
 * from a shared map, filled at construction and open to change afterwards.
 */
#pragma once
// A running character with a hair set, the UI bus, fever mode and its bar, and the booster manager, on a
// fresh engine with remote values steered by the test.

#include "HairFixture.h"

#include "game/core/GameManager.h"
#include "game/core/RemoteStore.h"
#include "game/runner/player/BoosterManager.h"
#include "game/runner/player/FeverController.h"
#include "game/runner/player/PlayerController.h"
#include "game/runner/player/PlayerMovementController.h"
#include "game/runner/player/PlayerTriggerController.h"
#include "game/runner/player/PlayerVisualController.h"
#include "game/scene/flow/GameFlow.h"
#include "game/shop/ShopPanelController.h"
#include "game/ui/FeverBar.h"
#include "game/ui/UIManager.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <map>
#include <optional>

namespace runtest {

using namespace StudioZorvik;

struct RunWorld {
    std::shared_ptr<std::map<std::string, std::string>> remote =
        std::make_shared<std::map<std::string, std::string>>();
    std::unique_ptr<engine::Engine> eng;
    GameManager* game = nullptr;
    UIManager* ui = nullptr;
    PlayerController* hub = nullptr;
    PlayerMovementController* movement = nullptr;
    PlayerTriggerController* router = nullptr;
    PlayerVisualController* visuals = nullptr;
    std::unique_ptr<hairtest::HairWorld> hair;
    FeverController* fever = nullptr;
    UI::FeverBar* bar = nullptr;
    engine::Image* fill = nullptr;
    // Reads the game pointer only when the tap arrives, which is why it can be subscribed before
    // the game manager has been created.
    ZorvikHandler<engine::PointerEventData*> tapToStart{
        [this](engine::PointerEventData*) { game->ActiveStatus(GameStatus::InGame); }, "TapToStart"};

    explicit RunWorld(std::map<std::string, std::string> values = {}) {
        engine::Log::SetStderr(false);
        *remote = std::move(values);
        // The source captures this copy and not the object itself, so it never reaches into a
        // destroyed world.
        auto source = remote;
        RemoteStore::SetSource([source](std::string_view key) -> std::optional<std::string> {
            auto it = source->find(std::string(key));
            if (it == source->end()) return std::nullopt;
            return it->second;
        });
        eng = std::make_unique<engine::Engine>();
        eng->System<engine::PhysicsSystem>();
        // The stored level is written before the UI and game managers exist, so they start on
        // level 3.
        engine::PlayerPrefs::SetInt("Level", 3);
        ShopPanelController::Register();
        ui = engine::SceneObject::Create("UIManager")->AddComponent<UIManager>();
        ui->Initialize();
        ui->OnFirstClickControllerPointerDown += tapToStart;
        StudioZorvik::GameFlow::Install(); // the game manager's level moves
        game = engine::SceneObject::Create("GameManager")->AddComponent<GameManager>();

        engine::SceneObject* player = engine::SceneObject::Create("Player");
        auto* body = player->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        player->AddComponent<engine::CapsuleCollider>();
        router = player->AddComponent<PlayerTriggerController>();
        movement = player->AddComponent<PlayerMovementController>();
        visuals = player->AddComponent<PlayerVisualController>();
        hub = player->AddComponent<PlayerController>();
        hair = std::make_unique<hairtest::HairWorld>(3, 3, 26, player->GetTransform(), false);
        // The hub was added before the hair was built under the player, so the lookup has to be
        // run by hand now that there is something to find.
        hub->HairLookup();

        fever = engine::SceneObject::Create("Fever")->AddComponent<FeverController>();
        fever->feverHairInfo.assign(6, FeverInfo{});
        engine::SceneObject* barObject = engine::SceneObject::Create("FeverBar");
        // Kept inactive until the image and the canvas group are assigned, so the bar does not go
        // live with those fields still null.
        barObject->SetActive(false);
        bar = barObject->AddComponent<UI::FeverBar>();
        fill = barObject->AddComponent<engine::Image>();
        bar->_fillImage = fill;
        bar->_canvasGroup = barObject->AddComponent<engine::CanvasGroup>();
        barObject->SetActive(true);
        Step(1);
        game->gameStarted = true;
    }
    // The handler is removed while the UI manager still exists, and the hair, which hangs under
    // the player's transform, goes before the engine that holds the scene.
    ~RunWorld() {
        ui->OnFirstClickControllerPointerDown -= tapToStart;
        hair.reset();
        eng.reset();
        RemoteStore::SetSource({});
    }
    void Step(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i)
            eng->Step(dt);
    }
    // Adding 0.5 rounds to the nearest frame: 0.3 seconds is 15 frames even if the division lands
    // just under 15, where a plain cast would give 14.
    void Seconds(float s) { Step(static_cast<int>(s / 0.02f + 0.5f)); }
};

} // namespace runtest
