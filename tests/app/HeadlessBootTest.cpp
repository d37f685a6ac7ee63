/*
 * Boots the game without a window and checks the report it returns: whether the menu was reached,
 * at which level, and what the summary says. Each test has its own temporary data folder, and
 * boots within one test share it, which is how progress passes from one run to the next. The
 * failing boots are checked by a part of their summary, so a change to those messages has to be
 * made here too.
 */
#include "game/core/GameManager.h"
#include "game/core/PrefManager.h"
#include "game/scene/Boot.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace StudioZorvik;

namespace {

class HeadlessBootTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    testsupport::TempFolder data;
    BootOptions Options() {
        BootOptions options;
        options.dataDir = data.Path();
        options.seed = 7;
        return options;
    }
};

// The inner block destroys the first game before the second boots on the same folder, so level 2
// can only come from what was stored.
TEST_F(HeadlessBootTest, ReachesTheMenuAndASecondRunFindsTheFirstOnesProgress) {
    {
        GameBoot first(Options());
        BootReport report = first.Run();
        ASSERT_TRUE(report.ok) << report.Summary();
        EXPECT_TRUE(report.freshInstall);
        EXPECT_EQ(report.level, 1);
        EXPECT_TRUE(report.loadingScreenGone);
        EXPECT_TRUE(report.errorLines.empty()) << report.Summary();
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // summary begins with the text.
        EXPECT_EQ(report.Summary().rfind("boot: reached MainPanel after ", 0), 0u) << report.Summary();
        // The player wins the first level.
        GameManager::instance()->NextLevel(true);
        // One more frame runs after the win, before the game is torn down.
        first.Step();
    }
    BootReport second = RunHeadless(Options());
    ASSERT_TRUE(second.ok) << second.Summary();
    EXPECT_FALSE(second.freshInstall);
    EXPECT_EQ(second.level, 2);
    EXPECT_NE(second.Summary().find("(level 2)"), std::string::npos) << second.Summary();
}

TEST_F(HeadlessBootTest, RemoteConfigurationFile) {
    struct Case {
        std::string content;
        bool ok;
        std::string summaryPart;
    } cases[] = {
        {R"({"debug_active": true, "halloween_active_VQM": "true", "fever_mode_time": 12})", true, "reached"},
        {"not json", false, "not a JSON object"},
        {"[1, 2]", false, "not a JSON object"},
    };
    for (const Case& c : cases) {
        BootOptions options = Options();
        options.remoteConfigFile = data.Write("remote.json", c.content);
        BootReport report = RunHeadless(options);
        EXPECT_EQ(report.ok, c.ok) << c.content;
        EXPECT_NE(report.Summary().find(c.summaryPart), std::string::npos) << report.Summary();
    }
    // A path with no file behind it must give its own message, not the one for bad content.
    BootOptions missing = Options();
    missing.remoteConfigFile = data.File("none.json");
    EXPECT_NE(RunHeadless(missing).Summary().find("cannot read"), std::string::npos);
}

TEST_F(HeadlessBootTest, TooFewFramesIsReportedAsNotReached) {
    BootOptions options = Options();
    // Two frames are too few to reach the menu; the report must still count both of them.
    options.frames = 2;
    BootReport report = RunHeadless(options);
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.framesRun, 2);
    EXPECT_NE(report.Summary().find("without reaching MainPanel"), std::string::npos) << report.Summary();
}

} // namespace
