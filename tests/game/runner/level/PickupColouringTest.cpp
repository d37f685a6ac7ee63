// The colouring plans of a level's hair pickups.

#include "game/runner/level/LevelController.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace StudioZorvik;
using G = HairColorGroupType;

// Checks the plans that give each hair pickup either a hair item or a palette row. The planners
// are called on the class itself with plain inputs, and each result has the same index as its
// pickup. In this palette, group index g owns rows 2g and 2g + 1. Where a plan draws at random,
// the checks hold for any draw.
std::vector<G> Palette() { // two rows per group, in the editor's order
    std::vector<G> p;
    for (int g = 0; g < 5; ++g)
        for (int k = 0; k < 2; ++k)
            p.push_back(static_cast<G>(g));
    return p;
}

// The z values 0 to 4 are all different, so no two pickups count as stacked.
std::vector<PickupColourInput> OnePerGroup() {
    std::vector<PickupColourInput> in;
    for (int g = 0; g < 5; ++g)
        in.push_back({HairColorType::Normal, static_cast<G>(g), static_cast<float>(g)});
    return in;
}

TEST(PickupColouring, OldLogicSingleHairModeShowsTheHairOnTheFirstGroups) {
    struct Case {
        int count;
        int hairGroups; // groups showing the equipped hair
    };
    // A count of 3 covers the first three groups, 7 is capped at the five that exist, and 0 or
    // less shows the hair nowhere.
    for (const Case& c : std::vector<Case>{{3, 3}, {7, 5}, {0, 0}, {-2, 0}}) {
        const std::vector<PickupColour> plan =
            LevelController::PlanOldHairLogic(OnePerGroup(), Palette(), true, c.count, "Gradient3");
        std::set<int> rows;
        for (int g = 0; g < 5; ++g) {
            const bool hair = g < c.hairGroups;
            EXPECT_EQ(plan[g].hairItem, hair ? "Gradient3" : "") << "count " << c.count << " group " << g;
            EXPECT_EQ(plan[g].updatable, hair);
            EXPECT_EQ(plan[g].paletteRow.has_value(), !hair);
            if (!hair) {
                // Inserting into a set fails on a repeat, which is how a shared row is caught.
                EXPECT_TRUE(rows.insert(*plan[g].paletteRow).second) << "no two groups share a palette row";
                EXPECT_EQ(plan[g].hairKind, HairColorType::Normal);
            } else {
                // The inputs all say Normal, so this kind must come from the item's name.
                EXPECT_EQ(plan[g].hairKind, HairColorType::Gradient);
            }
        }
    }
}

TEST(PickupColouring, OldLogicWithARainbowHairShowsItOnGroupFiveOnly) {
    const std::vector<G> palette = Palette();
    // The rows are drawn at random, so the plan is repeated to make a rare bad draw likely to
    // show.
    for (int run = 0; run < 20; ++run) {
        const std::vector<PickupColour> plan =
            LevelController::PlanOldHairLogic(OnePerGroup(), palette, true, 3, "Rainbow_Jestrel");
        std::set<int> rows;
        for (int g = 0; g < 4; ++g) {
            ASSERT_TRUE(plan[g].paletteRow.has_value());
            // Group5's rows 8 and 9 are kept out of the draw for the other groups. The count of 3
            // does not put the rainbow hair on the first three groups.
            EXPECT_NE(palette[*plan[g].paletteRow], G::Group5) << "no Group5 row outside group 5";
            EXPECT_TRUE(rows.insert(*plan[g].paletteRow).second);
        }
        EXPECT_EQ(plan[4].hairItem, "Rainbow_Jestrel");
        EXPECT_EQ(plan[4].hairKind, HairColorType::Rainbow);
    }
}

TEST(PickupColouring, StackedPickupsShowingTheHairAreMovedApart) {
    // All three share z 10, but a count of 3 puts the hair on groups 1 and 2 only. The first
    // stays, the second moves by 0.01 to 0.03, and the plain one is left alone.
    std::vector<PickupColourInput> in = {{HairColorType::Normal, G::Group1, 10},
                                         {HairColorType::Normal, G::Group2, 10},
                                         {HairColorType::Normal, G::Group5, 10}};
    const std::vector<PickupColour> plan =
        LevelController::PlanOldHairLogic(in, Palette(), true, 3, "Gradient1");
    EXPECT_FLOAT_EQ(plan[0].z, 10);
    EXPECT_GE(plan[1].z, 10.01f);
    EXPECT_LE(plan[1].z, 10.03f);
    EXPECT_FLOAT_EQ(plan[2].z, 10) << "a plain pickup stays put";
}

TEST(PickupColouring, NewLogicGivesRecentHairsToRandomGroupsAndFixedColoursToTheRest) {
    const std::vector<G> palette = Palette();
    // With no recent hairs nothing is drawn, and the rows are fixed at 0, 2, 4, 6 and 8.
    std::vector<PickupColour> plan = LevelController::PlanNewHairLogic(OnePerGroup(), palette, {});
    for (int g = 0; g < 5; ++g) {
        ASSERT_TRUE(plan[g].paletteRow.has_value());
        EXPECT_EQ(*plan[g].paletteRow, 2 * g) << "the group's first palette row";
    }
    // Three hairs are dealt to randomly drawn groups. If a group is drawn twice, one hair can
    // displace another, so between one and three of them end up visible.
    plan = LevelController::PlanNewHairLogic(OnePerGroup(), palette, {"HairA", "Rainbow_X", "HairC"});
    std::map<std::string, int> shown;
    for (const PickupColour& c : plan)
        if (!c.hairItem.empty()) ++shown[c.hairItem];
    EXPECT_LE(shown.size(), 3u);
    EXPECT_GE(shown.size(), 1u) << "groups may repeat in the draw; at least one shows a recent hair";
    for (const PickupColour& c : plan) {
        if (c.hairItem == "Rainbow_X") {
            EXPECT_EQ(c.hairKind, HairColorType::Rainbow);
        }
    }
}

} // namespace
