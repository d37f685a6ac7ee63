// The whole game without a window: boot, the menu, runs with a scripted finger through the shipped
// levels, the level-end screens, and on to the next level.

#include "game/scene/HeadlessPlay.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace StudioZorvik;

namespace {

class HeadlessPlayTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    HeadlessPlayOptions Options(int levels, int seed) {
        HeadlessPlayOptions options;
        options.boot.dataDir = data.Path();
        options.boot.seed = seed;
        options.boot.frames = 600;
        options.levels = levels;
        return options;
    }
    testsupport::TempFolder data;
};

TEST_F(HeadlessPlayTest, PlaysLevelsInARowWithTheMoneyGrowing) {
    std::ostringstream out;
    engine::LogCapture log;
    const HeadlessPlayReport report = HeadlessPlay(Options(4, 3), out);
    ASSERT_TRUE(report.ok) << report.error << "\n" << out.str();
    ASSERT_EQ(report.levelsPlayed, 4);
    // Level numbers follow one another, each line names the shipped level of the default order.
    const char* ids[] = {"43", "45", "48", "140"};
    int won = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string& line = report.lines[i];
        EXPECT_EQ(line.rfind("level " + std::to_string(i + 1) + " id " + ids[i] + " ", 0), 0u) << line;
        const std::size_t at = line.find(" Win diamonds ");
        if (at == std::string::npos) continue;
        ++won;
        EXPECT_GT(std::stoi(line.substr(at + 14)), 0) << "a win pays: " << line;
    }
    EXPECT_GE(won, 3) << out.str();
    EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty()) << log.Lines(engine::LogChannel::Error).front();
}

TEST_F(HeadlessPlayTest, TheBladesCutThePlayersHairOnTheLevelsThatHoldThem) {
    std::ostringstream out;
    // (A seed whose play meets the cutters with long hair; how long the finishes before take moves the
    // random draws, and seed 3's player no longer swings into level 3's saw.)
    const HeadlessPlayReport report = HeadlessPlay(Options(5, 5), out);
    ASSERT_TRUE(report.ok) << report.error << "\n" << out.str();
    ASSERT_EQ(report.outcomes.size(), 5u);
    // The first two levels of the order hold no cutter; the next three a saw (and a guillotine) on the
    // lane of the hair the player goes for.
    int cutLevels = 0;
    for (std::size_t i = 0; i < report.outcomes.size(); ++i) {
        const LevelOutcome& level = report.outcomes[i];
        EXPECT_GE(level.cut, 0);
        EXPECT_NE(report.lines[i].find(" cut " + std::to_string(level.cut)), std::string::npos)
            << report.lines[i];
        if (i < 2)
            EXPECT_EQ(level.cut, 0) << report.lines[i];
        else
            cutLevels += level.cut > 0;
    }
    EXPECT_GE(cutLevels, 2) << out.str();
}

TEST_F(HeadlessPlayTest, TheSameSeedPlaysTheSameLines) {
    std::ostringstream first, second;
    const HeadlessPlayReport a = HeadlessPlay(Options(2, 11), first);
    testsupport::TempFolder other;
    HeadlessPlayOptions options = Options(2, 11);
    options.boot.dataDir = other.Path();
    const HeadlessPlayReport b = HeadlessPlay(options, second);
    ASSERT_TRUE(a.ok && b.ok) << a.error << " / " << b.error;
    EXPECT_EQ(a.lines, b.lines);
}

TEST_F(HeadlessPlayTest, ChecksChosenLevelsWithTheirFinishLadderStepAndHair) {
    std::ostringstream out;
    HeadlessPlayOptions options = Options(0, 5);
    options.details = true;
    options.levelIds = {45, 2};
    const HeadlessPlayReport report = HeadlessPlay(options, out);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.lines.size(), 2u);
    const char* ids[] = {"45", "2"};
    for (int i = 0; i < 2; ++i) {
        const std::string& line = report.lines[i];
        EXPECT_NE(line.find(" id " + std::string(ids[i]) + " "), std::string::npos) << line;
        ASSERT_NE(line.find(" finish reached step "), std::string::npos) << line;
        // The reached step pays the diamonds, and the hair that reached it had grown.
        const int step = std::stoi(line.substr(line.find(" step ") + 6));
        const int diamonds = std::stoi(line.substr(line.find(" diamonds ") + 10));
        const int hair = std::stoi(line.substr(line.find(" hair ") + 6));
        EXPECT_GT(step, 0) << line;
        EXPECT_EQ(diamonds, step) << line;
        EXPECT_GT(hair, 3) << line;
    }
    EXPECT_TRUE(report.missedFinish.empty());
}

TEST(ShippedLevels, TheIndexListsTheRecoveryLevelAndTheFirstOfTheOrder) {
    const std::vector<int> ids = ShippedLevelIds();
    EXPECT_GT(ids.size(), 100u);
    for (int id : {2, 43, 45, 184})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

} // namespace
