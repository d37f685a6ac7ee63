#pragma once
// A fresh engine with the SDK stand-ins (private data and config folders, a known game secret), the
// remote configuration read from the publisher stand-in, captured log lines and helpers to step the
// frame loop with a fixed delta.

#include "game/core/RemoteStore.h"
#include "game/framework/ZorvikLogger.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ServicesGameLink.h"

#include "engine/core/Core.h"
#include "engine/net/WebSystem.h"
#include "engine/sdk/Sdk.h"
#include "engine/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace servicestest {

inline constexpr const char* kSecret = "test-secret";
inline constexpr const char* kGameId = "hair-runner-test";

class ServicesFixture : public ::testing::Test {
protected:
    ServicesFixture() {
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("hr_services_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "config");
        std::ofstream(root / "config" / "credentials.json")
            << R"({"game_id": ")" << kGameId << R"(", "game_secret": ")" << kSecret << R"("})";
        engine::Log::SetStderr(false);
        StudioZorvik::ServicesGameLink::Reset();
        Restart();
        StudioZorvik::RemoteStore::SetSource(
            [this](std::string_view key) { return sdk->Publisher().RemoteConfig().Find(key); });
    }
    ~ServicesFixture() override {
        StudioZorvik::RemoteStore::SetSource({});
        StudioZorvik::ServicesGameLink::Reset();
        StudioZorvik::ZorvikLogger::ActivateDevelopmentLogs(false);
        engine.reset();
        engine::Log::SetStderr(true);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    /// A fresh application run: a new engine with new SDK stand-ins and an empty preference store.
    void Restart() {
        engine = std::make_unique<engine::Engine>();
        engine::SdkOptions options;
        options.userDataDir = root / "data";
        options.configDir = root / "config";
        auto system = std::make_unique<engine::SdkSystem>(options);
        sdk = &system->Get();
        engine->AddSystem(std::move(system));
    }
    void Remote(const std::string& key, const std::string& value) {
        sdk->Publisher().RemoteConfig().Set(key, value);
    }
    void Step(float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            engine->Step(dt);
    }
    /// Steps until the condition holds, letting the web client wait a few ms per frame; false after
    /// the round limit.
    bool StepUntil(const std::function<bool()>& done, int rounds = 3000) {
        engine->System<engine::WebSystem>()->SetPollWait(5);
        for (int i = 0; i < rounds && !done(); ++i)
            engine->Step(0.02f);
        return done();
    }
    StudioZorvik::Analytics::AnalyticsManager* Analytics() {
        return StudioZorvik::Analytics::AnalyticsManager::Instance();
    }
    /// The facade with the debug-console back-end attached; recorded SDK calls cleared.
    StudioZorvik::Analytics::AnalyticsManager* Observed() {
        auto* a = Analytics();
        a->EnableDebugConsoleAnalytics(true);
        sdk->Recorder().Clear();
        log.Clear();
        return a;
    }
    /// The debug-console lines written so far (colour tags removed).
    std::vector<std::string> ConsoleLines() const {
        std::vector<std::string> out;
        for (std::string line : log.Lines(engine::LogChannel::Info)) {
            if (line.rfind("<color=magenta>", 0) != 0) continue;
            line = line.substr(15, line.size() - 15 - 8);
            out.push_back(line);
        }
        return out;
    }
    std::vector<engine::SdkCall> Calls(std::string_view sdkName, std::string_view call = {}) const {
        return sdk->Recorder().CallsOf(sdkName, call);
    }

    std::filesystem::path root;
    std::unique_ptr<engine::Engine> engine;
    engine::Sdk* sdk = nullptr;
    engine::LogCapture log;
};

} // namespace servicestest
