/*
 * Checks the yes-or-no questions and durations that the game derives from remote values and stored
 * preferences. The fixture gives each test a new engine and an empty remote map, so a test begins
 * with everything unset. Within a test the settings pile up, and each expectation depends on the
 * lines before it, so reordering them changes what is proved.
 */
#include "CoreDataFixture.h"

#include "game/core/DataUtility.h"
#include "game/shop/ShopPanelController.h"

#include <gmock/gmock.h>

using namespace StudioZorvik;
using coredata::CoreDataTest;
using engine::PlayerPrefs;
using ::testing::ElementsAre;

TEST_F(CoreDataTest, DailyMissionsRunRemotelyOrThroughAnUnlockedHalloween) {
    EXPECT_FALSE(DataUtility::IsDailyMissionActive());
    Remote("halloween_active_VQM", "true");
    EXPECT_FALSE(DataUtility::IsDailyMissionActive());
    PrefManager::SetIsHalloweenThemeUnlocked(true);
    EXPECT_TRUE(DataUtility::IsDailyMissionActive());
    // Ending the event closes the Halloween route even though the theme is still unlocked and its
    // remote switch still on. The daily mission switch set next works alone, whatever the
    // Halloween state.
    PrefManager::SetIsHalloweenEventEnded(true);
    EXPECT_FALSE(DataUtility::IsDailyMissionActive());
    Remote("daily_mission_active_v2", "true");
    EXPECT_TRUE(DataUtility::IsDailyMissionActive());
}

TEST_F(CoreDataTest, DailyMissionEndDateFallsBackToTheBuiltInDate) {
    struct Case {
        const char* text;
        int year, month, day;
    };
    // Only a real date written as two-digit day, two-digit month and year is taken. 29/02/2024
    // passes because 2024 is a leap year, while 31/02/2023 doesn't exist and 1/11/2023 lacks a
    // digit, so both give 31 October 2022.
    for (const Case& c :
         {Case{"15/11/2023", 2023, 11, 15}, Case{"29/02/2024", 2024, 2, 29}, Case{"2023-11-15", 2022, 10, 31},
          Case{"31/02/2023", 2022, 10, 31}, Case{"1/11/2023", 2022, 10, 31}, Case{"", 2022, 10, 31}}) {
        Remote("halloween_end_time", c.text);
        const DateTime date = DataUtility::DailyMissionEndTime();
        EXPECT_EQ(date.Year(), c.year) << c.text;
        EXPECT_EQ(date.Month(), c.month) << c.text;
        EXPECT_EQ(date.Day(), c.day) << c.text;
    }
}

TEST_F(CoreDataTest, DiscountNeedsTheSwitchANewIdAndSomethingToUnlock) {
    ShopPanelController catalogue;
    catalogue.Initialize(nullptr, 0);
    EXPECT_FALSE(DataUtility::IsDiscountActive());
    Remote("store_discount_available", "true");
    EXPECT_TRUE(DataUtility::IsDiscountActive());
    // With no remote id set, having passed id 1 is enough to close the discount; raising the
    // remote id to 2 makes it new again.
    PrefManager::SetLastPassedDiscountId(1);
    EXPECT_FALSE(DataUtility::IsDiscountActive());
    Remote("store_discount_ID", "2");
    EXPECT_TRUE(DataUtility::IsDiscountActive());
    // Buys every Hot item of the three types, so nothing is left to unlock and the discount closes
    // although its switch and id still allow it.
    for (ShopType type : {ShopType::Hair, ShopType::Player, ShopType::Accessory})
        for (const ShopItemData* item : catalogue.GetShopItems(type, SubShopType::Hot))
            ShopPrefManager::SetBuy(item->ItemId);
    EXPECT_FALSE(DataUtility::IsDiscountActive());
}

TEST_F(CoreDataTest, ThemesCampaignsAndFlags) {
    EXPECT_FALSE(DataUtility::IsHalloweenThemeActive());
    EXPECT_FALSE(DataUtility::IsChristmasThemeActive());
    EXPECT_FALSE(DataUtility::IsValentinesThemeActive());
    PrefManager::SetActiveTheme("christmas_theme");
    EXPECT_TRUE(DataUtility::IsChristmasThemeActive());
    // Theme names are compared with case, so a capital C is a different theme.
    PrefManager::SetActiveTheme("Christmas_theme");
    EXPECT_FALSE(DataUtility::IsChristmasThemeActive());

    EXPECT_FALSE(DataUtility::DirectSalesActive());
    Remote("corvane_active", "true");
    EXPECT_TRUE(DataUtility::DirectSalesActive());
    EXPECT_EQ(DataUtility::LimitedTimeOffer1RW, "Player30");

    // Set to true first, so that the check below proves Initialize resets it.
    DataUtility::IsBattlePassTimeEnded = true;
    DataUtility::Initialize();
    EXPECT_FALSE(DataUtility::IsBattlePassTimeEnded);
    EXPECT_NE(DataUtility::PlayerData, nullptr);

    EXPECT_EQ(DataUtility::MaxLevelCount(), 0);
    DataUtility::LevelCountSource = [] { return 169; };
    EXPECT_EQ(DataUtility::MaxLevelCount(), 169);
    // The fixture's reset doesn't cover this static, so it's emptied here; otherwise later tests
    // in the process would still see 169 levels.
    DataUtility::LevelCountSource = {};
}

TEST_F(CoreDataTest, BoosterDurationsFollowTheUpgradeLevels) {
    DataUtility::Initialize();
    EXPECT_THAT(DataUtility::GameData->MagnetBoosterDurations(), ElementsAre(4.5f, 5, 6, 7, 9, 12));
    // Level 0 uses a base of 4 that isn't in the table, and level n takes entry n - 1: level 1
    // gives 4.5 and level 6 gives 12. Level 7 would need a seventh entry, so it stays at 12.
    const float expected[] = {4, 4.5f, 5, 6, 7, 9, 12, 12 /* past the table: its last entry */};
    for (int level = 0; level < 8; ++level) {
        PrefManager::SetMagnetBoosterLevel(level);
        PrefManager::SetX2BoosterLevel(level);
        EXPECT_FLOAT_EQ(DataUtility::PlayerData->MagnetBoosterDuration(), expected[level]) << level;
        EXPECT_FLOAT_EQ(DataUtility::PlayerData->GetBoosterDuration(BoosterSystem::BoosterType::x2),
                        expected[level])
            << level;
    }
    EXPECT_EQ(DataUtility::PlayerData->GetBoosterDuration(BoosterSystem::BoosterType::ComingSoon), 0.0f);
    // The remote base replaces the built-in one and the remote steps are added up to the current
    // level: 6 + 1 + 1 = 8 at level 2.
    Remote("x2_duration", "6");
    Remote("booster_upgrade_steps", "1,1");
    PrefManager::SetX2BoosterLevel(2);
    EXPECT_FLOAT_EQ(DataUtility::PlayerData->X2BoosterDuration(), 8.0f);
}
