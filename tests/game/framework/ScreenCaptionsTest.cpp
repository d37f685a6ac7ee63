// The captions the screens' code writes: a number into its caption's "{}", the one or the many of a
// count, a shop item's name rather than its id, a reward token as the player reads it, and the keys of
// captions the screens hold as data, which must be the keys tools/screenlib.py gives them.

#include "FakeLanguageRecord.h"

#include "game/framework/FelUtil.h"

#include <gtest/gtest.h>

namespace {

using Felmora::FelUtil;

TEST(ScreenCaptions, NumbersNamesAndRewardsComeFromTheActiveLanguage) {
    fwtest::FakeLanguageRecord record;
    record.captions = {{"UI_WEEK_N", "HAFTA {}"},
                       {"UI_REWARD_DIAMONDS", "{} Elmas"},
                       {"UI_REWARD_CHEST_KEY", "{} Chest Key|{} Chest Keys"},
                       {"ITEM_Bag2", "Sarı Çanta"}};
    {
        fwtest::ActiveRecord active(&record);
        EXPECT_EQ(FelUtil::ScreenText("UI_WEEK_N", "WEEK {}", 3), "HAFTA 3");
        EXPECT_EQ(FelUtil::ScreenText("UI_MISSING_N", "LEVEL {}", 7), "LEVEL 7"); // the given English
        EXPECT_EQ(FelUtil::ItemName("Bag2"), "Sarı Çanta");
        // An item the tables do not know reads as words, not as its id.
        EXPECT_EQ(FelUtil::ItemName("HotAccessory12"), "Hot Accessory 12");
        EXPECT_EQ(FelUtil::RewardName("diamond_500"), "500 Elmas");
        EXPECT_EQ(FelUtil::RewardName("chestkey_1"), "1 Chest Key");
        EXPECT_EQ(FelUtil::RewardName("chestkey_3"), "3 Chest Keys");
        EXPECT_EQ(FelUtil::RewardName("saveyourhair_2"), "2 Hair Shields"); // no caption: the English
        EXPECT_EQ(FelUtil::RewardName("Bag2_1"), "Sarı Çanta");
        EXPECT_EQ(FelUtil::RewardName("giftbox_1"), "Gift Box");
        EXPECT_EQ(FelUtil::RewardName(""), "");
    }
    // Without a language the English words stand.
    EXPECT_EQ(FelUtil::ScreenText("UI_WEEK_N", "WEEK {}", 3), "WEEK 3");
}

TEST(ScreenCaptions, DataCaptionKeysAreTheGeneratorsKeys) {
    struct Case {
        const char* english;
        const char* key;
    } cases[] = {
        {"PLAY LEVELS", "UI_PLAY_LEVELS"},
        {"Bonus levels open at level {0}.", "UI_BONUS_LEVELS_OPEN_AT_LEVEL_0"},
        {"THE STORY'S REWARD", "UI_THE_STORY_S_REWARD"},
        {"Collect Sea Shells on the track\nto unlock free and premium rewards!",
         "UI_COLLECT_SEA_SHELLS_ON_THE_TRACK_TO_UNLOC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FelUtil::CaptionKey(c.english), c.key) << c.english;
    fwtest::FakeLanguageRecord record;
    record.captions = {{"UI_PLAY_LEVELS", "SEVİYE OYNA"}};
    fwtest::ActiveRecord active(&record);
    EXPECT_EQ(FelUtil::SceneCaption("PLAY LEVELS"), "SEVİYE OYNA");
    EXPECT_EQ(FelUtil::SceneCaption("STORY"), "STORY");
}

} // namespace
