#pragma once
// Two fixtures of the idle story's tests: the story's rules on a fresh engine (a preference store in
// memory and a remote configuration filled key by key), and the whole game booted in memory to the
// menu, with the story button, the area and its screens.

#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteStore.h"
#include "game/framework/ZorvikLogger.h"
#include "game/scene/Boot.h"
#include "game/services/AnalyticsManager.h"
#include "game/story/DialogPanelController.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaPanelController.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/story/IdleAreaValues.h"
#include "game/story/StoryProgress.h"
#include "game/ui/UIManager.h"
#include "game/ui/ZorvikButton.h"

#include "engine/ui/RectTransform.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/InputDriver.h"
#include "engine/sdk/Sdk.h"
#include "engine/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace storytest {

using namespace StudioZorvik;
using namespace StudioZorvik::IdleStory;
using DialogSystem::DialogPanelController;
using DialogSystem::DialogPrefManager;

/// The analytics lines of one operation ("SendIdleLevelEvent", "SendTransaction") that contain `text`.
inline std::vector<std::string> Reported(const engine::LogCapture& log, const std::string& operation,
                                         const std::string& text = "") {
    std::vector<std::string> out;
    const std::string mark = "AnalyticsManager-> " + operation + " : ";
    for (const std::string& line : log.Lines(engine::LogChannel::Info)) {
        const std::size_t at = line.find(mark);
        if (at == std::string::npos || line.find(text) == std::string::npos) continue;
        out.push_back(line.substr(at + mark.size()));
    }
    return out;
}

/// The hair-score transactions the publisher SDK recorded from a source, as their amounts.
inline std::vector<int> HairScoreTransactions(const std::string& source) {
    std::vector<int> out;
    if (engine::Sdk* sdk = engine::SdkSystem::Find())
        for (const engine::SdkCall& c : sdk->Recorder().CallsOf("publisher", "transaction"))
            if (c.args.value("type", std::string()) == "hair_score" &&
                c.args.value("source", std::string()) == source)
                out.push_back(c.args.value("amount", 0));
    return out;
}

class StoryRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        ZorvikLogger::ActivateDevelopmentLogs(true);
        engine_ = std::make_unique<engine::Engine>();
        auto remote = remote_;
        RemoteStore::SetSource([remote](std::string_view key) -> std::optional<std::string> {
            auto it = remote->find(std::string(key));
            if (it == remote->end()) return std::nullopt;
            return it->second;
        });
        Analytics::AnalyticsManager::Instance()->EnableDebugConsoleAnalytics(true);
        StoryProgress::BindHairScoreBus();
        StoryProgress::OnHairScoreShown.Clear();
        StoryProgress::OnHairScoreShown += ZorvikHandler<int, int>(
            [this](int before, int change) {
                shown_.push_back({before, change});
            },
            "CountShown");
        PrefManager::SetLevel(20);
    }
    void TearDown() override {
        StoryProgress::OnHairScoreShown.Clear();
        StoryProgress::UnbindHairScoreBus();
        StoryProgress::PendingOpening = false;
        RemoteStore::SetSource({});
        engine_.reset();
        ZorvikLogger::ActivateDevelopmentLogs(false);
    }
    void Remote(const std::string& key, const std::string& value) { (*remote_)[key] = value; }
    void LevelMode() { Remote("idle_level_cut_points_hair_score_active", "false"); }
    static int Owned() { return PrefManager::GetHairCurrencyAmount(); }

    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<std::map<std::string, std::string>> remote_ =
        std::make_shared<std::map<std::string, std::string>>();
    engine::LogCapture log_;
    std::vector<std::pair<int, int>> shown_;
};

class StoryGameTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    void TearDown() override {
        boot.reset();
        DialogPanelController::SetDialogs(DialogSystem::DialogList::Load());
    }

    void Boot(const std::map<std::string, std::string>& remote = {}) {
        BootOptions options;
        options.persistPreferences = false;
        options.frames = 300;
        options.seed = 3;
        options.remoteValues = remote;
        boot = std::make_unique<GameBoot>(options);
        ASSERT_TRUE(boot->Start());
        BootReport report = boot->Run();
        ASSERT_TRUE(report.reachedMainPanel) << report.Summary();
        driver = std::make_unique<engine::InputDriver>(boot->Engine());
        Analytics::AnalyticsManager::Instance()->EnableDebugConsoleAnalytics(true);
        Step(40); // the menu's input blocker goes after 0.6 s
    }
    void Step(int frames = 1) { driver->Step(frames); }
    /// A remote value set after the boot, as if the configuration had arrived with it.
    static void SetRemoteForTest(const std::string& key, const std::string& value) {
        if (engine::Sdk* sdk = engine::SdkSystem::Find()) sdk->Publisher().RemoteConfig().Set(key, value);
    }
    void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
    /// Shows the menu again (as a level build does) so the story button takes the stored level.
    void ShowMenu() {
        GameManager::instance()->ActiveStatus(GameStatus::MainPanel);
        Seconds(0.8f); // past the menu's input blocker
    }
    IdleAreaMenuView* Menu() { return engine::Object::FindObjectOfType<IdleAreaMenuView>(true); }
    IdleAreaController* Area() { return IdleAreaController::Instance(); }
    IdleAreaPanel* Hud() { return IdleAreaPanelController::Instance()->Hud(); }
    GameStatus Status() { return GameManager::instance()->ActiveStatus(); }
    bool TapStoryButton() {
        auto* rect = dynamic_cast<engine::RectTransform*>(Menu()->_openPanelButton->GetTransform());
        return rect != nullptr && Menu()->GetSceneObject()->ActiveInHierarchy() && driver->TapOn(rect);
    }
    /// Enters the area from the menu's story button and waits for the curtain.
    void Enter() {
        PrefManager::SetLevel(15);
        ShowMenu();
        ASSERT_TRUE(TapStoryButton()) << Menu()->Look();
        Seconds(5.5f);
        ASSERT_TRUE(Hud()->IsShown());
    }

    std::unique_ptr<GameBoot> boot;
    std::unique_ptr<engine::InputDriver> driver;
    engine::LogCapture log;
};

} // namespace storytest
