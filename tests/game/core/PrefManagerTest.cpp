/*
 * Checks saved player state from both sides: a value set through PrefManager is read back from
 * PlayerPrefs under its literal key, or written there raw and read through PrefManager. This pins
 * the key names and the text formats that existing saves depend on, along with the rules applied
 * on the way, such as clamping, wrapping and defaults. Money changes also raise events, whose
 * order is recorded in a journal. Remote overrides a configured value in the middle of a test, and
 * the next call must follow it.
 */
#include "CoreDataFixture.h"

#include "game/core/PrefKeys.h"
#include "game/core/records/ShopTypes.h"
#include "game/framework/FelUtil.h"

#include <gmock/gmock.h>

#include <clocale>
#include <string>
#include <vector>

using namespace StudioZorvik;
using coredata::CoreDataTest;
using engine::PlayerPrefs;
using ::testing::ElementsAre;

// The getters supply the defaults themselves and store nothing, so a changed default would reach
// every player who has not yet set that value.
TEST_F(CoreDataTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(PrefManager::GetLevel(), 1);
    EXPECT_EQ(PrefManager::GetMoney(), 0);
    EXPECT_EQ(PrefManager::GetHighScore(), -1);
    EXPECT_EQ(PrefManager::GetSound(), 1);
    EXPECT_EQ(PrefManager::IsBackgroundMusicActive(), 1);
    EXPECT_EQ(PrefManager::GetVibration(), 1);
    EXPECT_EQ(PrefManager::GetKeyCount(), 0);
    EXPECT_EQ(PrefManager::GetForceQuit(), 1);
    EXPECT_EQ(PrefManager::GetLanguage(), "None");
    EXPECT_FALSE(PrefManager::IsByPass());
    EXPECT_EQ(PrefManager::ActiveTheme(), "normal_theme");
    EXPECT_EQ(PrefManager::JustForYouSessionCounter(), 1);
    EXPECT_EQ(PrefManager::PreviousLbEndTime(), 1u);
    EXPECT_EQ(PrefManager::RemainingTime(), 0.0);
    // An unset date reads as an empty DateTime, while unset scores read as no value at all, so
    // callers test for the two in different ways.
    EXPECT_EQ(PrefManager::DiscountEndDate(), DateTime{});
    EXPECT_FALSE(PrefManager::LbOfflineScores().has_value());
    // Nothing was written by reading.
    EXPECT_TRUE(PlayerPrefs::Store().Keys().empty());
}

// Two sets of constants name the same saved values. If one drifted, code using it would read and
// write a separate entry.
TEST_F(CoreDataTest, FacadeKeysAreTheSharedConstants) {
    using Felmora::FelUtil;
    const std::pair<std::string_view, const std::string&> pairs[] = {
        {PrefKeys::Level, FelUtil::PKEY_LEVEL},
        {PrefKeys::Money, FelUtil::PKEY_MONEY},
        {PrefKeys::HighScore, FelUtil::PKEY_HIGH_SCORE},
        {PrefKeys::Sound, FelUtil::PKEY_SOUND},
        {PrefKeys::Music, FelUtil::PKEY_MUSIC},
        {PrefKeys::Vibration, FelUtil::PKEY_VIBRATION},
        {PrefKeys::Bypass, FelUtil::PKEY_BYPASS},
        {PrefKeys::ForceQuit, FelUtil::FORCE_QUIT},
        {PrefKeys::Language, FelUtil::LANGUAGE},
        {PrefKeys::Key, FelUtil::KEY},
        {PrefKeys::GiftProgress, FelUtil::GIFT_PROGRESS},
        {PrefKeys::GiftIndex, FelUtil::GIFT_INDEX},
        {PrefKeys::ItemOnLaneTypeLoop, FelUtil::ITEM_ON_LANE_TYPE_LOOP},
        {PrefKeys::ItemOnLaneSubTypeLoop, FelUtil::ITEM_ON_LANE_SUBTYPE_LOOP},
    };
    for (const auto& [ours, shared] : pairs)
        EXPECT_EQ(ours, shared);
    // The ShopType names serve as keys too, so a new enum value must also be added to
    // AllFixedKeys.
    for (auto name : EnumNames::Names<ShopType>())
        EXPECT_NE(std::find(PrefKeys::AllFixedKeys.begin(), PrefKeys::AllFixedKeys.end(), name),
                  PrefKeys::AllFixedKeys.end())
            << name;
}

TEST_F(CoreDataTest, LevelNeverGoesBelowOneAndHonoursThePreIncrement) {
    struct Case {
        int set;
        int stored;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{-5, 1}, Case{2, 2}, Case{40, 40}}) {
        PrefManager::SetLevel(c.set);
        // Reads the store directly, which shows that the clamp happens on writing: 0 and -5 are
        // saved as 1.
        EXPECT_EQ(PlayerPrefs::GetInt("Level"), c.stored) << c.set;
    }
    PrefManager::SetLevel(1);
    PrefManager::DecrementLevel();
    EXPECT_EQ(PrefManager::GetLevel(), 1);
    PrefManager::IncrementLevel();
    EXPECT_EQ(PrefManager::GetLevel(), 2);

    // While the flag is set, a stored 8 reads as 7. Incrementing then leaves 8 in the store, so
    // the level is not counted twice.
    PrefManager::SetLevel(8);
    PrefManager::IsPreIncrementedLevel = true;
    EXPECT_EQ(PrefManager::GetLevel(), 7);
    PrefManager::IncrementLevel();
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 8);
}

TEST_F(CoreDataTest, ChangeMoneyStoresThenRaisesItsEventsInOrder) {
    // The display event belongs to the UI manager, so without one the journal would lack its last
    // entry.
    UIManager* ui = MakeUIManager();
    std::vector<std::string> journal;
    // Reads the balance inside the handler, so the journal shows whether the new amount was stored
    // before the event was raised.
    PrefManager::OnMoneyChanged.Add(
        [&] { journal.push_back("changed " + std::to_string(PrefManager::GetMoney())); });
    PrefManager::OnPlayerEarnedDiamond +=
        ZorvikHandler<int>([&](int v) { journal.push_back("earned " + std::to_string(v)); }, "Earned");
    PrefManager::OnPlayerSpendDiamond +=
        ZorvikHandler<int>([&](int v) { journal.push_back("spent " + std::to_string(v)); }, "Spent");
    ui->SetMoneyUI += ZorvikHandler<float, float>(
        [&](float t, float d) {
            journal.push_back("display " + std::to_string(t) + " " + std::to_string(d));
        },
        "SetMoneyUI");

    // Leaves no entry in the journal: only ChangeMoney raises these events, and SetMoney just
    // stores.
    PrefManager::SetMoney(2000);
    // 2000 - 500 = 1500. The spent event gets the amount without its sign, and the display event
    // gets the default arguments 1 and 0.
    PrefManager::ChangeMoney(-500);
    EXPECT_THAT(journal, ElementsAre("changed 1500", "spent 500", "display 1.000000 0.000000"));

    journal.clear();
    // The two extra arguments pass unchanged to the display event.
    PrefManager::ChangeMoney(250, 0.5f, 1.0f);
    EXPECT_THAT(journal, ElementsAre("changed 1750", "earned 250", "display 0.500000 1.000000"));

    journal.clear();
    // A change of zero counts as neither earned nor spent, yet listeners and display are still
    // told.
    PrefManager::ChangeMoney(0);
    EXPECT_THAT(journal, ElementsAre("changed 1750", "display 1.000000 0.000000"));

    // No lower bound: callers check the balance first.
    PrefManager::ChangeMoney(-5000);
    EXPECT_EQ(PrefManager::GetMoney(), -3250);
}

// The UI manager is only needed for the display. Without it the amount is still saved and the
// general event still raised, and a warning takes the place of the display update.
TEST_F(CoreDataTest, ChangeMoneyWithoutUIManagerStillStoresAndRaises) {
    int changed = 0;
    PrefManager::OnMoneyChanged.Add([&] { ++changed; });
    engine::LogCapture capture;
    PrefManager::ChangeMoney(100);
    EXPECT_EQ(PrefManager::GetMoney(), 100);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Warning, "no UI manager"));
}

TEST_F(CoreDataTest, ShopPriceKeysAndGiftsFollowTheirRules) {
    // The price is 3000 unless configured, and a balance equal to it is enough.
    PrefManager::SetMoney(2999);
    EXPECT_FALSE(PrefManager::HasEnoughMoneyForShop());
    PrefManager::SetMoney(3000);
    EXPECT_TRUE(PrefManager::HasEnoughMoneyForShop());
    Remote("ShopUnlockItemPrice", "4000");
    EXPECT_FALSE(PrefManager::HasEnoughMoneyForShop());

    struct KeyCase {
        int keys;
        int afterReset;
        bool full;
        bool currentFull;
    };
    // Three keys make a full set. IsCurrentFullKey is already true at two, one key earlier. A
    // reset takes three away but stops at zero, so 5 leaves 2 and 2 leaves 0.
    for (const KeyCase& c : {KeyCase{0, 0, false, false}, KeyCase{2, 0, false, true},
                             KeyCase{3, 0, true, true}, KeyCase{5, 2, true, true}}) {
        PlayerPrefs::SetInt("Key", c.keys);
        EXPECT_EQ(PrefManager::IsFullKey(), c.full) << c.keys;
        EXPECT_EQ(PrefManager::IsCurrentFullKey(), c.currentFull) << c.keys;
        // Must come after both checks, since it changes the count they read.
        PrefManager::ResetKeyCount();
        EXPECT_EQ(PrefManager::GetKeyCount(), c.afterReset) << c.keys;
    }

    // The gift level is the current level plus the progress: 7 + 2 = 9.
    PrefManager::SetLevel(7);
    PrefManager::SetGiftProgress(2);
    EXPECT_EQ(PrefManager::GetGiftLevel(), 9);
    EXPECT_FALSE(PrefManager::IsGiftProgressCompleted());
    PrefManager::SetGiftProgress(5);
    EXPECT_TRUE(PrefManager::IsGiftProgressCompleted());

    // The argument is a difference, not a new total: 30 - 10 = 20.
    PrefManager::ChangeHairCurrency(30);
    PrefManager::ChangeHairCurrency(-10);
    EXPECT_EQ(PrefManager::GetHairCurrencyAmount(), 20);
}

// Flags are stored as integers and compared with 1, so other non-zero values such as 2 or -1 read
// as false.
TEST_F(CoreDataTest, BooleansReadTrueOnlyForOne) {
    for (int stored : {0, 2, -1}) {
        PlayerPrefs::SetInt("Bypass", stored);
        EXPECT_FALSE(PrefManager::IsByPass()) << stored;
        PlayerPrefs::SetInt("IsHalloweenThemeUnlocked", stored);
        EXPECT_FALSE(PrefManager::IsHalloweenThemeUnlocked()) << stored;
    }
    PrefManager::SetIsHalloweenThemeUnlocked(true);
    EXPECT_EQ(PlayerPrefs::GetInt("IsHalloweenThemeUnlocked"), 1);
    EXPECT_TRUE(PrefManager::IsHalloweenThemeUnlocked());
    PrefManager::SetIsPlayedWithNewBoosterLogic(true);
    // The key says "Player" where the setter says "Played". Matching the two up would lose the
    // value in existing saves.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerWithNewBoosterLogic"), 1);
}

TEST_F(CoreDataTest, LaneItemPositionsWrapAndCarry) {
    // Built-in lists: two types, three sub-types.
    PrefManager::SetItemOnLaneTypeLoop(1);
    // Position 3 is past the last of three sub-types, so it wraps to 0 and moves the type on: 1
    // becomes 2, which wraps to 0 in a list of two.
    PrefManager::SetItemOnLaneSubTypeLoop(3);
    EXPECT_EQ(PrefManager::ItemOnLaneSubTypeLoop(), 0);
    EXPECT_EQ(PrefManager::ItemOnLaneTypeLoop(), 0); // moved on from 1 and wrapped

    // Going below zero wraps to the last sub-type but does not move the type back; it stays at 0.
    PrefManager::SetItemOnLaneSubTypeLoop(-1);
    EXPECT_EQ(PrefManager::ItemOnLaneSubTypeLoop(), 2);
    EXPECT_EQ(PrefManager::ItemOnLaneTypeLoop(), 0);
    PrefManager::SetItemOnLaneTypeLoop(-1);
    EXPECT_EQ(PrefManager::ItemOnLaneTypeLoop(), 1);

    // The configured list has a single type, so position 1 is now out of range and wraps to 0.
    Remote("item_on_lane_type", "Player");
    PrefManager::SetItemOnLaneTypeLoop(1);
    EXPECT_EQ(PrefManager::ItemOnLaneTypeLoop(), 0);
}

TEST_F(CoreDataTest, FeatureKeysAreBuiltFromTheirParts) {
    struct PanelCase {
        InformationPanelType type;
        const char* key;
    };
    // The key is the enum name between "Is" and "Shown", so renaming an enum value would lose the
    // stored answer.
    for (const PanelCase& c :
         {PanelCase{InformationPanelType::InformationPanel, "IsInformationPanelShown"},
          PanelCase{InformationPanelType::LeaderboardInformationPanel, "IsLeaderboardInformationPanelShown"},
          PanelCase{InformationPanelType::DailyMissionInformationPanel,
                    "IsDailyMissionInformationPanelShown"}}) {
        EXPECT_FALSE(PrefManager::GetInformationPanelInfo(c.type));
        PrefManager::SetInformationPanelInfo(c.type, true);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 1) << c.key;
        EXPECT_TRUE(PrefManager::GetInformationPanelInfo(c.type));
    }

    // The number is appended to the key, which gives each bonus level an entry of its own:
    // unlocking 0 leaves 2 locked.
    PrefManager::SetBonusLevelUnlocked(0);
    EXPECT_EQ(PlayerPrefs::GetInt("BonusLevelUnlocked0"), 1);
    EXPECT_TRUE(PrefManager::GetBonusLevelUnlocked(0));
    EXPECT_FALSE(PrefManager::GetBonusLevelUnlocked(2));
    PrefManager::SetBonusLevelCompleteCount(12, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("BonusLevelCompleteCount12"), 3);

    // The argument is not stored. Each call adds one, so passing 40 and then 0 leaves a count of
    // 2.
    PrefManager::SetMummyOfferRWCount(40);
    PrefManager::SetMummyOfferRWCount(0);
    EXPECT_EQ(PlayerPrefs::GetInt("AD_Player30"), 2);
    EXPECT_EQ(PrefManager::MummyOfferRWCount(), 2);
    EXPECT_FALSE(PrefManager::IsMummyOfferUnlocked());
    // The unlocked state has its own key, apart from the "AD_" counter, so counting alone does not
    // unlock the offer.
    PlayerPrefs::SetInt("Player30", 1);
    EXPECT_TRUE(PrefManager::IsMummyOfferUnlocked());
}

TEST_F(CoreDataTest, DatesAreStoredAsTheDecimalTextOfTheirPackedForm) {
    struct Case {
        DateTimeKind kind;
        const char* text;
    };
    // The kind is packed into the same number as the date. Compared with the Unspecified text, Utc
    // is larger by 2^62 and Local smaller by 2^63, which makes it negative, so the reader must
    // accept a minus sign.
    for (const Case& c : {Case{DateTimeKind::Unspecified, "638027712000000000"},
                          Case{DateTimeKind::Utc, "5249713730427387904"},
                          Case{DateTimeKind::Local, "-8585344324854775808"}}) {
        const DateTime date = *DateTime::FromDate(2022, 10, 31, c.kind);
        PrefManager::SetDiscountEndDate(date);
        EXPECT_EQ(PlayerPrefs::GetString("DiscountEndDate"), c.text);
        EXPECT_EQ(PrefManager::DiscountEndDate(), date);
        const DateTime back = PrefManager::DiscountEndDate();
        EXPECT_EQ(back.Year(), 2022);
        EXPECT_EQ(back.Month(), 10);
        EXPECT_EQ(back.Day(), 31);
    }
    // Text that cannot be parsed reads as the empty date, the same as a missing entry.
    PlayerPrefs::SetString("PreviousLbClaimedTime", "not a number");
    EXPECT_EQ(PrefManager::PreviousLbClaimedTime(), DateTime{});
}

TEST_F(CoreDataTest, NumbersAsTextReadBackUnderAnyLocale) {
    // A locale that writes decimals with a comma must not change the stored text.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text the pointer refers to.
    const std::string saved = old ? old : "C";
    // Returns null if the locale is not installed. The current locale then stays in force and the
    // checks below still run.
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    PrefManager::SetRemainingTime(12345.625);
    EXPECT_EQ(PlayerPrefs::GetString("lb_remaining_time"), "12345.625");
    EXPECT_EQ(PrefManager::RemainingTime(), 12345.625);
    // 12345.625 is exact in binary but 0.1 is not, so this shows that enough digits are written to
    // get the same double back.
    PrefManager::SetRemainingTime(0.1);
    EXPECT_EQ(PrefManager::RemainingTime(), 0.1);
    // The locale belongs to the whole process and would carry over into later tests. The checks
    // above are EXPECT rather than ASSERT, so a failed one still reaches this line.
    std::setlocale(LC_ALL, saved.c_str());
    if (!comma) GTEST_LOG_(INFO) << "no comma locale installed; checked under the C locale";

    // Larger than a signed 32-bit integer can hold (2147483647), hence stored as text.
    PrefManager::SetPreviousLbEndTime(4000000000u);
    EXPECT_EQ(PlayerPrefs::GetString("PreviousLbEndTime"), "4000000000");
    EXPECT_EQ(PrefManager::PreviousLbEndTime(), 4000000000u);
}

TEST_F(CoreDataTest, OfflineScoresRoundTripAsJson) {
    PlayerPrefs::SetString("LbOfflineScores", R"({"list":[120,75]})");
    ASSERT_TRUE(PrefManager::LbOfflineScores().has_value());
    EXPECT_THAT(PrefManager::LbOfflineScores()->list, ElementsAre(120, 75));
    // The empty second member is left out of the text, so only the list is saved.
    PrefManager::SetLbOfflineScores(OfflineScores{{3}, {}});
    EXPECT_EQ(PlayerPrefs::GetString("LbOfflineScores"), R"({"list":[3]})");
    // Broken text reads as no value, just like a missing entry, so a damaged save does not stop
    // the caller.
    PlayerPrefs::SetString("LbOfflineScores", "{broken");
    EXPECT_FALSE(PrefManager::LbOfflineScores().has_value());
}
