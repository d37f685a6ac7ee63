#pragma once
// Boots the game in memory (no files written) to the menu, for tests of the core's flow.

#include "game/scene/Boot.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace coretest {

/// The names of the publisher events recorded so far, in order ("custom_event" calls).
std::vector<std::string> PublisherEventNames();
/// The integer parameter of the last publisher event of that name; -1 when none.
int LastPublisherEventInt(const std::string& name, const std::string& key);
/// Sets remote values in the running boot's remote-configuration store.
void SetRemote(const std::map<std::string, std::string>& values);
bool DebugConsoleStarted();
/// The string parameter of the last publisher event of that name; empty when none.
std::string LastPublisherEventString(const std::string& name, const std::string& key);

class BootedGame : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }

    /// Starts a boot, sets the remote values, and steps until the menu shows and the loading screen
    /// is gone (or, with menuOnly, only until the menu shows).
    void Boot(const std::map<std::string, std::string>& remote = {}, bool menuOnly = false) {
        StudioZorvik::BootOptions options;
        options.persistPreferences = false;
        options.deltaTime = deltaTime;
        options.frames = 200;
        boot = std::make_unique<StudioZorvik::GameBoot>(options);
        ASSERT_TRUE(boot->Start());
        SetRemote(remote);
        if (menuOnly) {
            for (int i = 0; i < options.frames && !boot->AtMainPanel(); ++i)
                boot->Step();
            ASSERT_TRUE(boot->AtMainPanel());
            return;
        }
        report = boot->Run();
        ASSERT_TRUE(report.reachedMainPanel) << report.Summary();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            boot->Step();
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / deltaTime + 0.5f)); }

    float deltaTime = 1.0f / 60.0f;
    std::unique_ptr<StudioZorvik::GameBoot> boot;
    StudioZorvik::BootReport report;
};

} // namespace coretest
