// The level funnel: the level number to level id mapping with its repeating tail, the key-level rule,
// and the level flow through the game manager on the shipped levels.

#include "LevelTestSupport.h"

#include "game/core/RemoteValues.h"
#include "game/runner/level/LevelController.h"

namespace leveltest {
namespace {

using Funnel = Felmora::Managers::LevelManager;

// FunnelIndex turns a level number counted from 1 into an index counted from 0. Numbers below 1
// play the first entry.
TEST(LevelFunnelIndex, PlaysTheOrderOnceThenRepeatsItsTail) {
    struct Case {
        int level, count, repeat, index;
    };
    // Up to the end of the order the index is the level less one. Past it, the repeat is taken off
    // the level number until the result is below the count, and that is the index: 170 - 76 = 94,
    // 244 - 76 = 168, and 245 - 76 = 169 needs a second step to 93. A repeat of 0 acts like 1 and
    // stays on the last entry. With 40 ids the repeat becomes 40, so 41 gives 1.
    const std::vector<Case> cases = {
        {1, 169, 76, 0},
        {0, 169, 76, 0},
        {-3, 169, 76, 0},
        {169, 169, 76, 168},
        {170, 169, 76, 94},
        {244, 169, 76, 168},
        {245, 169, 76, 93},
        {246, 169, 76, 94},
        {170, 169, 1, 168},
        {5000, 169, 1, 168},
        {170, 169, 0, 168},
        // A repeat longer than the order (the 40-id curvy order with the default) is held to the order.
        {41, 40, 76, 1},
        {79, 40, 76, 39},
        {80, 40, 76, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Funnel::FunnelIndex(c.level, c.count, c.repeat), c.index)
            << "level " << c.level << " of " << c.count << ", repeat " << c.repeat;
    // Far past the end the index still lies in the repeating tail (no bound on the subtractions).
    const int far = Funnel::FunnelIndex(2000000000, 169, 76);
    // The last 76 of 169 entries have the indexes 93 to 168.
    EXPECT_GE(far, 169 - 76);
    EXPECT_LT(far, 169);
    // No index is valid for an empty order, so a caller has to test for -1 before using the
    // result.
    EXPECT_EQ(Funnel::FunnelIndex(5, 0, 76), -1) << "an empty order";
}

// Level 1 is a key level for every interval listed. After it a level counts when its number less
// one is a multiple of the interval: with 3 that is 1, 4 and 7. The sign is ignored, and 0 leaves
// level 1 alone, where a plain remainder would divide by zero.
TEST(LevelFunnelKeyLevels, FollowTheInterval) {
    struct Case {
        int interval;
        std::vector<int> keyLevels; // among 1..7
    };
    for (const Case& c : std::vector<Case>{
             {2, {1, 3, 5, 7}}, {1, {1, 2, 3, 4, 5, 6, 7}}, {3, {1, 4, 7}}, {-3, {1, 4, 7}}, {0, {1}}}) {
        std::vector<int> got;
        for (int level = 1; level <= 7; ++level)
            if (Funnel::IsKeyLevel(level, c.interval)) got.push_back(level);
        EXPECT_EQ(got, c.keyLevels) << "interval " << c.interval;
    }
}

TEST(LevelFunnelOrder, RefusesAnythingButIdsJoinedByDashes) {
    std::vector<int> ids;
    EXPECT_TRUE(Funnel::ParseOrder("43-45-2", ids));
    EXPECT_EQ(ids, (std::vector<int>{43, 45, 2}));
    // The last two are whole numbers that fit an int, so they are refused for their size. The
    // others break the form: empty parts, letters, a space or a fraction.
    for (const char* bad : {"", "43--45", "43-x", "43-45-", " 43", "43-4.5", "43-2147483647", "100001"}) {
        // The list starts with a 7 because "43--45" has a good id before the fault; writing ids as
        // they are found would show up here.
        ids = {7};
        EXPECT_FALSE(Funnel::ParseOrder(bad, ids)) << bad;
        EXPECT_EQ(ids, std::vector<int>{7}) << "a refused string leaves the list alone";
    }
}

class LevelFlowTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The shipped catalogue and levels are used. Start is left to each test, since it makes
        // the first build and remote values or the saved level may have to be set before it.
        MakeScene(true);
    }
    // -1 means that nothing has been built yet.
    int Built() const { return builder->LastCreatedLevel ? builder->LastCreatedLevel->LevelID : -1; }
    // The result of the parse is dropped: a refused text gives an empty list.
    std::vector<int> Order(const char* text) {
        std::vector<int> ids;
        Funnel::ParseOrder(text, ids);
        return ids;
    }
};

TEST_F(LevelFlowTest, NextLevelWalksTheOrderThroughItsRepeatingTailWithKeyLevels) {
    Start();
    const std::vector<int> order = Order(RemoteValues::Defaults::LevelOrder);
    EXPECT_EQ(Built(), 43);
    // The count covers levels passed since the start, not the player's level number. It is 2 after
    // two calls of NextLevel, and the restart leaves it there.
    EXPECT_EQ(builder->PassedLevelCount, 0);
    EXPECT_TRUE(builder->LastCreatedLevel->isKeyLevel) << "level 1";
    game->NextLevel(true);
    EXPECT_EQ(Built(), 45);
    EXPECT_FALSE(builder->LastCreatedLevel->isKeyLevel) << "level 2";
    game->NextLevel(true);
    EXPECT_TRUE(builder->LastCreatedLevel->isKeyLevel) << "level 3";
    game->RestartLevel();
    EXPECT_EQ(Built(), 48);
    EXPECT_EQ(builder->PassedLevelCount, 2) << "a restart does not count";

    // NextLevel moves on from the saved level, so saving 168 makes the first pass of the loop
    // build level 169. The three indexes are 168, 94 and 95, across the end of the order.
    PrefManager::SetLevel(168);
    for (int level = 169; level <= 171; ++level) {
        game->NextLevel(true);
        const int index = Funnel::FunnelIndex(level, static_cast<int>(order.size()), 76);
        EXPECT_EQ(Built(), order[static_cast<std::size_t>(index)]) << "level " << level;
    }
    // The loop takes its expected ids from FunnelIndex itself; this fixed index, 171 - 76 = 95,
    // checks the result without it.
    EXPECT_EQ(Built(), order[95]);

    Remote("key_levels_interval", "4");
    // Level 5 is next, and 5 - 1 is a multiple of 4.
    PrefManager::SetLevel(4);
    game->NextLevel(true);
    EXPECT_TRUE(builder->LastCreatedLevel->isKeyLevel) << "level 5 with interval 4";
}

TEST_F(LevelFlowTest, CurvyOrderWithTheDefaultRepeatStaysInsideTheOrder) {
    Remote("curvy_levels", "true");
    PrefManager::SetLevel(41);
    Start();
    EXPECT_EQ(Built(), 41) << "level 41 of the 40-id order plays its second entry";
    PrefManager::SetLevel(500);
    game->NextLevel(false);
    const std::vector<int> curvy = Order(RemoteValues::Defaults::LevelFunnelRotatableRoad);
    // Only membership is asked for here; the exact index is covered by the FunnelIndex cases.
    EXPECT_NE(std::find(curvy.begin(), curvy.end(), Built()), curvy.end());
}

TEST_F(LevelFlowTest, AMissingIdBuildsTheRecoveryLevelWithItsLineAndEvent) {
    // The order is well formed, so it is used as it stands: level 2 asks for 999, which no shipped
    // level has. The fault is met at the build and not at the parse.
    Remote("level_funnel_v3", "43-999");
    PrefManager::SetLevel(2);
    engine::LogCapture log;
    Start();
    EXPECT_EQ(Built(), 2);
    EXPECT_TRUE(
        log.Contains(engine::LogChannel::Info, "<color=lime>levelId value is not in the list.</color>\n999"));
    const std::vector<std::string> events = CustomEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "levelId_not_in_the_list"), 1);
}

TEST_F(LevelFlowTest, AnOrderThatDoesNotParseFallsBackToTheBuiltInOne) {
    // One bad part spoils the whole string. The 43 before it is not kept, and level 2 comes from
    // the default order, 43-45 and so on.
    Remote("level_funnel_v3", "43-forty-five");
    PrefManager::SetLevel(2);
    engine::LogCapture log;
    Start();
    EXPECT_EQ(Built(), 45) << "level 2 of the built-in order";
    EXPECT_TRUE(log.Contains(engine::LogChannel::Info, "is not a list of level ids"));
    // The order is read again and again while a level is played and ended: one line for it.
    game->NextLevel(false);
    const auto lines = log.Lines(engine::LogChannel::Info);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("is not a list of level ids") != std::string::npos;
                            }),
              1);
}

} // namespace
} // namespace leveltest
