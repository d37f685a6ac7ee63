/*
 * Extends the running world with an SDK system, rooted in a temporary directory of its own, and an
 * advertisement component. The constructor registers the SDK before it creates the component, lets
 * 1.2 s of game time pass, then turns console analytics on and clears the log, so a test starts
 * counting from zero. Tests steer adverts through SDK settings and read the outcome from the
 * collected toasts, the captured log and the SDK's recorded calls. The destructor unhooks the
 * message callback and deletes the directory.
 */
#pragma once
// The running world with the SDK stand-ins and the ad manager: rewarded adverts play for the stand-in's
// ad time and end with the result the test sets; analytics calls are read from the debug console.

#include "RunFixture.h"

#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ServicesGameLink.h"

#include "engine/sdk/Sdk.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace runtest {

struct AdRunWorld : RunWorld {
    std::filesystem::path root;
    engine::Sdk* sdk = nullptr;
    AdvertisementManager* ads = nullptr;
    engine::LogCapture log;
    std::vector<std::string> toasts;

    explicit AdRunWorld(std::map<std::string, std::string> values = {}) : RunWorld(std::move(values)) {
        static std::atomic<int> counter{0};
        // The process id keeps parallel test processes apart, and the counter keeps apart several
        // worlds made within one process.
        root = std::filesystem::temp_directory_path() /
               ("hr_runner_ads_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "config");
        engine::SdkOptions options;
        options.userDataDir = root / "data";
        options.configDir = root / "config";
        auto system = std::make_unique<engine::SdkSystem>(options);
        sdk = &system->Get();
        eng->AddSystem(std::move(system));
        // The callback captures this world, so the destructor has to reset it before the toast
        // list goes away.
        ServicesGameLink::ShowMessage = [this](const std::string& text, const engine::Transform*) {
            toasts.push_back(text);
        };
        ads = engine::SceneObject::Create("Ads")->AddComponent<AdvertisementManager>();
        Seconds(1.2f); // the ad network gets ready
        Analytics::AnalyticsManager::Instance()->EnableDebugConsoleAnalytics(true);
        log.Clear();
    }
    ~AdRunWorld() {
        ServicesGameLink::Reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void RewardedResult(const char* result) { sdk->Settings().Set("ads/rewarded_result", result); }
    void RewardedAvailable(bool on) { sdk->Settings().Set("ads/rewarded_available", on); }
    /// Debug-console analytics lines containing the text.
    int AnalyticsLines(const std::string& text) const {
        // Each matching line adds 1, since the bool converts to int; the text may stand anywhere
        // in the line.
        int n = 0;
        for (const std::string& line : log.Lines(engine::LogChannel::Info))
            n += line.find("AnalyticsManager->") != std::string::npos && line.find(text) != std::string::npos;
        return n;
    }
    int PublisherEvents(const std::string& name) const {
        int n = 0;
        // Unlike the log count above, the event name has to match exactly.
        for (const auto& call : sdk->Recorder().CallsOf("publisher", "custom_event"))
            n += call.args["name"] == name;
        return n;
    }
};

} // namespace runtest
