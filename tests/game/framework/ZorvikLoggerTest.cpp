/*
 * Checks which messages ZorvikLogger lets through and how it colours them. Each test logs inside a
 * LogCapture and compares the captured lines; the environment decides whether a message is
 * written, and the type only picks its colour tag.
 */
#include "game/framework/ZorvikLogger.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace StudioZorvik;
using engine::LogCapture;
using engine::LogChannel;

namespace {

struct LoggerFixture : ::testing::Test {
    void SetUp() override {
        engine::Log::SetStderr(false);
        // The switch is static and outlives a test, so it is turned off both before and after each
        // one.
        ZorvikLogger::ActivateDevelopmentLogs(false);
    }
    void TearDown() override { ZorvikLogger::ActivateDevelopmentLogs(false); }
};

} // namespace

TEST_F(LoggerFixture, TypesAreColouredAndWrittenAtInformationLevel) {
    struct Case {
        LogType type;
        const char* expected;
    };
    // Types without a colour, including a value outside the enum, leave the message bare.
    const Case cases[] = {
        {LogType::Log, "msg"},
        {LogType::Undefined, "msg"},
        {LogType::Warning, "<color=yellow>msg</color>"},
        {LogType::Error, "<color=red>msg</color>"},
        {LogType::Event, "<color=magenta>msg</color>"},
        {LogType::Special, "<color=lime>msg</color>"},
        {static_cast<LogType>(42), "msg"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so it holds one line and not those of earlier cases.
        LogCapture capture;
        ZorvikLogger::Log("msg", LogEnvironment::Production, c.type);
        EXPECT_EQ(capture.Lines(LogChannel::Info), std::vector<std::string>{c.expected})
            << EnumNames::ToString(c.type);
        EXPECT_TRUE(capture.Lines(LogChannel::Warning).empty());
        EXPECT_TRUE(capture.Lines(LogChannel::Error).empty());
    }
}

TEST_F(LoggerFixture, ShortcutsUseTheirType) {
    LogCapture capture;
    // Development logs are off here, so the shortcuts need Production to be written at all.
    ZorvikLogger::ErrorLog("e", LogEnvironment::Production);
    ZorvikLogger::WarningLog("w", LogEnvironment::Production);
    ZorvikLogger::SpecialLog("s", LogEnvironment::Production);
    EXPECT_EQ(capture.Lines(LogChannel::Info),
              (std::vector<std::string>{"<color=red>e</color>", "<color=yellow>w</color>",
                                        "<color=lime>s</color>"}));
}

TEST_F(LoggerFixture, EnvironmentGate) {
    {
        LogCapture capture;
        ZorvikLogger::WarningLog("dev"); // default environment is Development
        ZorvikLogger::Log("undefined", LogEnvironment::Undefined);
        // An environment outside the enum is dropped like Undefined.
        ZorvikLogger::Log("bogus", static_cast<LogEnvironment>(9));
        EXPECT_TRUE(capture.All().empty());
    }
    ZorvikLogger::ActivateDevelopmentLogs(true);
    {
        LogCapture capture;
        ZorvikLogger::WarningLog("dev");
        // Turning development logs on does not open Undefined, even for an error, so only the
        // warning is captured.
        ZorvikLogger::Log("undefined", LogEnvironment::Undefined, LogType::Error);
        EXPECT_EQ(capture.Lines(LogChannel::Info), std::vector<std::string>{"<color=yellow>dev</color>"});
    }
}
