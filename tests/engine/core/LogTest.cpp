/*
 * Logs one line per channel while a capture is alive, with stderr output switched off around the
 * calls, and checks that each line lands under its own channel.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Log, CapturesLinesPerChannel) {
    LogCapture capture;
    Log::SetStderr(false);
    Log::Info("hello");
    Log::Warningf("careful {}", 3);
    Log::Error("broken");
    Log::SetStderr(true);
    EXPECT_EQ(capture.Lines(LogChannel::Info), std::vector<std::string>{"hello"});
    EXPECT_EQ(capture.Lines(LogChannel::Warning), std::vector<std::string>{"careful 3"});
    EXPECT_TRUE(capture.Contains(LogChannel::Error, "brok"));
    EXPECT_FALSE(capture.Contains(LogChannel::Info, "brok"));
}
