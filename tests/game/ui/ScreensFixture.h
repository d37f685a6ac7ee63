#pragma once
// Boots the game in memory to the menu with its screens, and drives it the way a player would.

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/scene/Boot.h"
#include "game/ui/GameEndPanelController.h"
#include "game/ui/GameFailPanel.h"
#include "game/ui/GameWinPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/MainPanelController.h"
#include "game/ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputDriver.h"
#include "engine/sdk/Sdk.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace uitest {

/// The number of recorded SDK calls of that name ("publisher", "transaction" ...).
int CallCount(const std::string& sdk, const std::string& call);
/// The amounts of the recorded publisher transactions, in order.
std::vector<int> TransactionAmounts();

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }

    void Boot(const std::map<std::string, std::string>& remote = {}) {
        StudioZorvik::BootOptions options;
        options.persistPreferences = false;
        options.frames = 300;
        boot = std::make_unique<StudioZorvik::GameBoot>(options);
        ASSERT_TRUE(boot->Start());
        if (engine::Sdk* sdk = engine::SdkSystem::Find())
            for (const auto& [key, value] : remote)
                sdk->Publisher().RemoteConfig().Set(key, value);
        StudioZorvik::BootReport report = boot->Run();
        ASSERT_TRUE(report.reachedMainPanel) << report.Summary();
        driver = std::make_unique<engine::InputDriver>(boot->Engine());
        Step(40); // the menu's input blocker goes after 0.6 s
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            boot->Step();
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    StudioZorvik::UIManager* ui() { return StudioZorvik::UIManager::Instance(); }
    StudioZorvik::GameManager* gm() { return StudioZorvik::GameManager::instance(); }
    StudioZorvik::MainPanel* mainPanel() { return ui()->_mainPanelController->GetMainPanel(); }
    StudioZorvik::GameEndPanelController* end() { return ui()->_gameEndPanelController; }
    StudioZorvik::GameWinPanel* win() { return end()->WinPanel(); }
    StudioZorvik::GameFailPanel* fail() { return end()->FailPanel(); }
    static bool Shown(engine::Component* c) {
        return c != nullptr && c->GetSceneObject()->ActiveInHierarchy();
    }
    static bool Shown(engine::SceneObject* o) { return o != nullptr && o->ActiveInHierarchy(); }

    /// A tap in the middle of the screen (the tap-to-start surface covers it).
    void TapScreen() { driver->Tap({360, 640}); }

    std::unique_ptr<StudioZorvik::GameBoot> boot;
    std::unique_ptr<engine::InputDriver> driver;
};

} // namespace uitest
