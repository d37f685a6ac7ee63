#pragma once
// What every SDK stand-in shares: its settings, the call recorder, the clock of delayed results and the
// user data folder.

#include "engine/sdk/SdkRecorder.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/sdk/SdkSupport.h"

#include <filesystem>

namespace engine {

struct SdkContext {
    SdkSettings settings;
    SdkRecorder recorder;
    SdkScheduler scheduler;
    std::filesystem::path userDataDir;

    /// `keepCalls`: how many recorded calls stay in memory (0: all).
    SdkContext(SdkSettings s, std::filesystem::path userData, std::size_t keepCalls = 0)
        : settings(std::move(s)), recorder(userData, keepCalls), userDataDir(std::move(userData)) {}
};

} // namespace engine
