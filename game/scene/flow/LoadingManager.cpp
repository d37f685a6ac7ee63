#include "game/scene/flow/LoadingManager.h"

#include "game/core/DataUtility.h"
#include "game/core/GameManager.h"
#include "game/core/MusicManager.h"
#include "game/core/RemoteValues.h"
#include "game/framework/ZorvikAction.h"
#include "game/meta/ThemeManager.h"
#include "game/scene/flow/RewardManager.h"
#include "game/services/ServicesGameLink.h"
#include "game/services/ZorvikSoundState.h"
#include "game/services/ZorvikWebConnection.h"
#include "game/story/IdleAreaController.h"
#include "game/ui/UIManager.h"

#include "engine/sdk/Sdk.h"

#include <functional>
#include <stdexcept>

namespace StudioZorvik {

std::vector<std::string>& LoadingManager::BootLog() {
    static std::vector<std::string> log;
    return log;
}

void LoadingManager::Awake() {
    steps_.clear();
    // One event with every step subscribed in order: a failing step is logged and the next one runs.
    ZorvikAction<> boot = ZorvikAction<>::Create();
    auto step = [this, &boot](std::string name, std::function<void()> body) {
        boot += ZorvikHandler<>(
            [this, name, body = std::move(body)] {
                steps_.push_back(name);
                BootLog().push_back(name);
                body();
            },
            name);
    };
    auto need = [](auto* service, const char* what) {
        if (service == nullptr) throw std::runtime_error(std::string("no ") + what + " in the scene");
        return service;
    };

    step("DataUtility.Initialize", [] { DataUtility::Initialize(); });
    step("RewardManager.Initialize", [] { RewardManager::Initialize(); });
    step("DebugConsole", [] {
        if (!RemoteValues::IsDebugActive()) return;
        if (engine::Sdk* sdk = engine::SdkSystem::Find()) sdk->Console().Start();
    });
    step("ZorvikSoundState.Initialize", [] { ZorvikSoundState::Instance()->Initialize(); });
    step("MusicManager.Initialize", [this, need] { need(_musicManager, "MusicManager")->Initialize(); });
    step("ThemeManager.Initialize", [this, need] { need(_themeManager, "ThemeManager")->Initialize(); });
    step("ZorvikWebConnection.Initialize",
         [this, need] { need(_webConnection, "ZorvikWebConnection")->Initialize(); });
    step("IdleAreaController.Initialize",
         [this, need] { need(_idleAreaController, "IdleAreaController")->Initialize(); });
    step("UIManager.Initialize", [this, need] { need(_uiManager, "UIManager")->Initialize(); });
    step("GameManager.Initialize", [this, need] {
        // The scene's game manager is not active yet; adopting it keeps the rule that a second one
        // stops the game with the duplicate line.
        GameManager* game = need(GameManager::Adopt(_gameManager), "GameManager");
        game->Initialize(_musicManager, _themeManager, _idleAreaController);
        // The services ask the game manager where the player is and what was tapped.
        ServicesGameLink::ConnectGameManager();
    });
    boot.Invoke();
}

} // namespace StudioZorvik
