#pragma once
// A fresh set of SDK stand-ins over the repository's default settings, with a private user data folder
// and config folder that are removed afterwards.

#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace testsupport {

class SdkFixture : public ::testing::Test {
protected:
    SdkFixture() {
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("hr_sdk_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "config");
        options.userDataDir = root / "data";
        options.configDir = root / "config";
        engine::Log::SetStderr(false);
    }
    ~SdkFixture() override {
        sdk.reset();
        engine::Log::SetStderr(true);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    engine::Sdk& Make() {
        sdk = std::make_unique<engine::Sdk>(options);
        return *sdk;
    }
    /// Steps the stand-ins' clock in frames of `dt` for `seconds`.
    void Advance(double seconds, double dt = 0.02) {
        for (double t = 0; t < seconds - 1e-9; t += dt)
            sdk->Update(dt);
    }
    void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path root;
    engine::SdkOptions options;
    std::unique_ptr<engine::Sdk> sdk;
};

} // namespace testsupport
