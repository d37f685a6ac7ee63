#pragma once
// A fresh engine (so a fresh preference store in memory), an empty remote configuration that tests
// fill key by key, and the game core's static events and registrations cleared.

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteStore.h"
#include "game/core/ShopPrefManager.h"
#include "game/framework/ZorvikLogger.h"
#include "game/meta/BattlePassPanelController.h"
#include "game/shop/ShopPanelController.h"
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace coredata {

class CoreDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        StudioZorvik::ZorvikLogger::ActivateDevelopmentLogs(true);
        engine_ = std::make_unique<engine::Engine>();
        remote_ = std::make_shared<std::map<std::string, std::string, std::less<>>>();
        auto remote = remote_;
        StudioZorvik::RemoteStore::SetSource([remote](std::string_view key) -> std::optional<std::string> {
            auto it = remote->find(key);
            if (it == remote->end()) return std::nullopt;
            return it->second;
        });
        ResetStatics();
    }

    void TearDown() override {
        ResetStatics();
        StudioZorvik::RemoteStore::SetSource({});
        engine_.reset();
        StudioZorvik::ZorvikLogger::ActivateDevelopmentLogs(false);
    }

    static void ResetStatics() {
        using namespace StudioZorvik;
        PrefManager::IsPreIncrementedLevel = false;
        PrefManager::OnMoneyChanged.Clear();
        PrefManager::OnPlayerEarnedDiamond = {};
        PrefManager::OnPlayerSpendDiamond = {};
        ShopPrefManager::Initialize(nullptr);
        ShopPrefManager::IsDirectSalesBonusLevel = {};
        BattlePass::BattlePassPanelController::OnGiveTierReward = {};
    }

    /// Sets a remote value, as if the configuration had arrived with it.
    void Remote(const std::string& key, const std::string& value) { (*remote_)[key] = value; }
    void ClearRemote() { remote_->clear(); }

    /// A UI manager in the scene, made the scene's one instance.
    StudioZorvik::UIManager* MakeUIManager() {
        StudioZorvik::ShopPanelController::Register();
        auto* object = engine::SceneObject::Create("UIManager");
        auto* ui = object->AddComponent<StudioZorvik::UIManager>();
        ui->Initialize();
        return ui;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<std::map<std::string, std::string, std::less<>>> remote_;
};

} // namespace coredata
