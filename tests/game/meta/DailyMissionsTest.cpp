/*
 * Runs the daily missions against a clock the tests set themselves and checks the result in stored
 * preferences, static members and widget texts. The plain fixture covers the date, reward and key
 * logic of DailyMissionsPrefManager; two further fixtures add the live screen and then the older
 * screen beside it. In the screen tests a controller is initialised, the engine is stepped a few
 * frames, and game events or taps are then raised by hand. Static events and static members
 * outlive a single test, so the base fixture resets them before each one. Several tests call an
 * initialiser repeatedly on the same stored keys, so the order of their steps is part of the test.
 */
#include "game/core/CoreDataFixture.h"

#include "game/core/GameManager.h"
#include "game/core/RemoteValues.h"
#include "game/core/records/ShopItemData.h"
#include "game/leaderboard/LeaderboardPanelController.h"
#include "game/meta/DailyMissionMenuView.h"
#include "game/meta/DailyMissionReplacePopup.h"
#include "game/meta/DailyMissionsPanel.h"
#include "game/meta/DailyMissionsPanelController.h"
#include "game/meta/DailyMissionsPrefManager.h"
#include "game/meta/DailyMissionsTrackerManager.h"
#include "game/meta/NewDailyMissionItemRow.h"
#include "game/meta/NewDailyMissionPanel.h"
#include "game/runner/player/BoosterManager.h"
#include "game/runner/player/FeverController.h"
#include "game/runner/player/PlayerController.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/ZorvikTime.h"
#include "game/shop/OfferCharacterUpdater.h"
#include "game/ui/DynamicRewardedView.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/sdk/Sdk.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace StudioZorvik;
using namespace StudioZorvik::DailyMissions;
using coredata::CoreDataTest;
using engine::PlayerPrefs;
using ::testing::ElementsAre;

namespace {

// Builds a UTC moment from a date and a whole hour. The hour is added as ticks on top of midnight,
// so 15 becomes 54000 seconds before it is scaled. The cast comes first to keep the whole product
// in 64 bits. The date must be a real one, because its value is taken without a check.
DateTime Utc(int y, int m, int d, int hour = 0) {
    DateTime t = DateTime::FromDate(y, m, d, DateTimeKind::Utc).value();
    t.ticks += static_cast<std::int64_t>(hour) * 3600 * DateTime::TicksPerSecond;
    return t;
}

// Base for tests that need stored data and a clock but no screen. A test moves time by assigning
// now_ or by passing a moment straight to an initialiser.
class DailyMissionsTest : public CoreDataTest {
protected:
    void SetUp() override {
        CoreDataTest::SetUp();
        // These members and events are static, so whatever an earlier test left in them would
        // still be there. Assigning an empty event drops its old subscribers, which might
        // otherwise count progress in the wrong test.
        DailyMissionsPrefManager::Initialized = false;
        DailyMissionsPrefManager::_rewards.clear();
        DailyMissionMenuView::_forceOpenedThisRun = false;
        DailyMissionReplacePopup::OnDailyMissionReplaced = {};
        DailyMissionsPanelController::DailyMission_ReplaceRewardedCompleted = {};
        GameManager::OnGameResultDetermined = {};
        PlayerController::OnSuccessFullyCollectedMegaHair = {};
        PlayerController::OnSuccessFullyCollectedNormalHair = {};
        PlayerController::OnPlayerLostHair = {};
        PlayerController::OnSuccessFullyLostHair = {};
        // The default moment is the third day of the cycle that starts on 24 October 2022. Tests
        // that depend on the day usually set their own.
        now_ = Utc(2022, 10, 26, 15);
        // The lambda reads now_ at each call, so a later assignment to now_ moves the game's clock
        // without installing a new function.
        ZorvikTime::DeviceUtcNow = [this] { return now_; };
    }
    void TearDown() override {
        // The clock function holds a pointer to this fixture, so it has to go before the fixture
        // does. It is cleared ahead of the base teardown.
        ZorvikTime::DeviceUtcNow = {};
        CoreDataTest::TearDown();
    }

    // Gives the preference key that holds a mission type's progress: the type's name followed by a
    // fixed suffix. Tests use it to tell a deleted key from a stored 0, which GetMissionProgress
    // reports alike.
    static std::string ProgressKey(DailyMissionType t) {
        return EnumNames::ToString(t) + "DailyMissionProgressKey";
    }

    // What ZorvikTime::DeviceUtcNow returns during a test.
    DateTime now_;
};

/// The screen as the canvas holds it: the controller with the tracker, the panel, five rows with
/// their texts and buttons, the claim button and the replace popup.
class DailyMissionsScreenTest : public DailyMissionsTest {
protected:
    void SetUp() override {
        DailyMissionsTest::SetUp();
        // The switch must be on before the controller is initialised. With an explicit "false" the
        // initialisation deletes the stored cycle instead of filling the rows.
        Remote("daily_mission_active_v2", "true");
        engine::SdkOptions options;
        // Data and configuration go to a temporary folder, so a run neither reads nor leaves files
        // elsewhere.
        options.userDataDir = folder_.Path() + "/data";
        options.configDir = folder_.Path() + "/config";
        // The SDK system records the calls made to it, and PushTags reads that record. It is added
        // before the screen exists so that tags sent during initialisation are caught too.
        engine_->AddSystem(std::make_unique<engine::SdkSystem>(options));
        ui_ = MakeUIManager();
        auto* host = engine::SceneObject::Create("DailyMissions");
        controller_ = host->AddComponent<DailyMissionsPanelController>();
        tracker_ = host->AddComponent<DailyMissionsTrackerManager>();
        auto* panelObject = engine::SceneObject::Create("Panel");
        panelObject->GetTransform()->SetParent(host->GetTransform(), false);
        panelObject->SetActive(false);
        panel_ = panelObject->AddComponent<NewDailyMissionPanel>();
        // Five rows match the five missions of a day. They are pushed in order, so the row index
        // is also the mission slot used by the completed and done flags.
        for (int i = 0; i < 5; ++i) {
            auto* rowObject = engine::SceneObject::Create("Row" + std::to_string(i));
            rowObject->GetTransform()->SetParent(panelObject->GetTransform(), false);
            auto* row = rowObject->AddComponent<NewDailyMissionItemRow>();
            row->ProgressText = engine::SceneObject::Create("Progress")->AddComponent<engine::Text>();
            row->GoButton = engine::SceneObject::Create("Go")->AddComponent<ZorvikButton>();
            row->ReplaceButton = engine::SceneObject::Create("Replace")->AddComponent<ZorvikButton>();
            row->DoneButton = engine::SceneObject::Create("Done")->AddComponent<ZorvikButton>();
            panel_->_dailyMissionItemViews.push_back(row);
        }
        panel_->_claimButton = engine::SceneObject::Create("Claim")->AddComponent<ZorvikButton>();
        panel_->_claimButtonText = engine::SceneObject::Create("ClaimText")->AddComponent<engine::Text>();
        auto* popupObject = engine::SceneObject::Create("ReplacePopup");
        popup_ = popupObject->AddComponent<DailyMissionReplacePopup>();
        popup_->ReplaceWithDiamondButton = engine::SceneObject::Create("Pay")->AddComponent<ZorvikButton>();
        popup_->ReplaceRemainingText = engine::SceneObject::Create("Left")->AddComponent<engine::Text>();
        popupObject->SetActive(false);
        panel_->_dailyMissionReplacePopup = popup_;
        // Walks over the addresses of the three fields so that one loop can create an object for
        // each. The screen later shows or hides these areas according to the state of the selected
        // day.
        for (engine::SceneObject** area :
             {&panel_->_completePanel, &panel_->_rewardedPanel, &panel_->_claimedPanel})
            *area = engine::SceneObject::Create("Area");
        panel_->_watchRewardedButtonText =
            engine::SceneObject::Create("WatchText")->AddComponent<engine::Text>();
        // The controller works through its panel list, so the panel joins it once its rows, texts
        // and popup are in place and before any test calls Initialize.
        controller_->_panels.push_back(panel_);
    }

    // Initialises the screen and runs three frames of 0.02 s, because the rows are expected to be
    // filled after stepping and not directly after the call. Set now_ and the remote values first,
    // since they decide which day is shown.
    void Open() {
        controller_->Initialize(ui_, 0);
        for (int i = 0; i < 3; ++i)
            engine_->Step(0.02f);
    }

    // The index must be 0 to 4. It is cast without a check, so a negative one would turn into a
    // huge unsigned value.
    NewDailyMissionItemRow* Row(int i) const {
        return panel_->_dailyMissionItemViews[static_cast<std::size_t>(i)];
    }
    // Collects the mission ids in row order, so one ElementsAre checks both which missions are
    // shown and where.
    std::vector<int> RowIds() const {
        std::vector<int> ids;
        for (auto* row : panel_->_dailyMissionItemViews)
            ids.push_back(row->missionId);
        return ids;
    }
    // Returns the values of the recorded push tags in the order they were sent. A call without a
    // "value" argument yields an empty string, so it still shows up in a comparison.
    std::vector<std::string> PushTags() const {
        std::vector<std::string> values;
        for (const auto& c : engine::SdkSystem::Find()->Recorder().CallsOf("push", "set_tag"))
            values.push_back(c.args.value("value", ""));
        return values;
    }
    // Puts all five slots in the state just before the claim: mission completed and its row
    // collected. It writes the flags alone, so the caller has to run SetClaimButtonText to refresh
    // the button.
    void CollectAll() {
        for (int i = 0; i < 5; ++i) {
            DailyMissionsPrefManager::SetMissionIsCompleted(i);
            DailyMissionsPrefManager::SetMissionIsDone(i);
        }
    }

    // Must outlive the SDK system that was given paths inside it.
    testsupport::TempFolder folder_;
    UIManager* ui_ = nullptr;
    DailyMissionsPanelController* controller_ = nullptr;
    DailyMissionsTrackerManager* tracker_ = nullptr;
    NewDailyMissionPanel* panel_ = nullptr;
    DailyMissionReplacePopup* popup_ = nullptr;
};

} // namespace

TEST_F(DailyMissionsTest, RemoteListsParseOrFallBackToTheBuiltInOnes) {
    // The built-in list with the leaderboard off: ids 42 and 44 read as 27.
    auto days = GetMissionsList(RemoteValues::Defaults::DailyMissionMissionList);
    // Asserted before the optional is dereferenced, as is the size before the indexing below; a
    // failure stops the test here instead of reading something that is not there.
    ASSERT_TRUE(days.has_value());
    ASSERT_EQ(days->size(), 7u);
    // Days are indexed from 0, so this is the third day. In the text, underscores separate the
    // days, a hyphen separates missions from replacements, and commas separate ids: five missions
    // and three replacements here.
    EXPECT_THAT((*days)[2].DayMissionIds, ElementsAre(1, 21, 14, 26, 27));
    EXPECT_THAT((*days)[2].DayReplaceMissionIds, ElementsAre(72, 64, 34));
    EXPECT_THAT((*days)[1].DayMissionIds, ElementsAre(3, 13, 27, 33, 55));
    // The same text is parsed again with the leaderboard on, and the last id now stays 44. The
    // substitution therefore depends on the remote value at the time of parsing and not on the
    // list itself.
    Remote("leaderboard_active_v404", "true");
    EXPECT_THAT(GetMissionsList(RemoteValues::Defaults::DailyMissionMissionList)->at(2).DayMissionIds,
                ElementsAre(1, 21, 14, 26, 44));

    // Each text breaks the format somewhere: too few missions or replacements, a day that is not
    // numbers, a day with no replacement part. The last two hold seven days like the built-in
    // list, so a wrong number of days cannot be what gets them refused.
    for (const char* bad : {"", "1,2-3,4,5", "1,2,3,4,5-6,7,8_x", "1,2,3,4,5-6,7",
                            "1,2,3,4,5_1,2,3,4,5-6,7,8_1-2,3,4_1-2,3,4_1-2,3,4_1-2,3,4_1-2,3,4",
                            // a mission id out of its range, else a good list
                            "1,2,3,4,20000-6,7,8_1-2,3,4_1-2,3,4_1-2,3,4_1-2,3,4_1-2,3,4_1-2,3,4"})
        EXPECT_FALSE(GetMissionsList(bad).has_value()) << bad;
    // The call with a text reports failure as an empty optional. The call without one reads the
    // remote value and falls back, so callers of the second form get seven days even from "1,2,x".
    Remote("daily_mission_mission_list", "1,2,x");
    EXPECT_EQ(GetMissionsList().size(), 7u);

    EXPECT_THAT(*GetReplacePrices("250-500-750"), ElementsAre(250, 500, 750));
    // An empty part between two separators fails the whole list; it is neither skipped nor read as
    // 0.
    EXPECT_FALSE(GetReplacePrices("250--750").has_value());
    // 2147483647 still fits a 32-bit int, so parsing the number succeeds and the range check has
    // to do the refusing.
    EXPECT_FALSE(GetReplacePrices("250-2147483647").has_value()) << "a price past the money's range";
    Remote("daily_mission_replace_diamond", "cheap");
    EXPECT_THAT(GetReplacePrices(), ElementsAre(250, 500, 750));
}

TEST_F(DailyMissionsTest, DayNumbersCountFromTheCycleStart) {
    // With the built-in reward list (7 days) ending 31/10/2022 the cycle starts on 24 October.
    struct Case {
        DateTime now;
        int day, weekDay;
    };
    // The start is the end date minus the length of the list: 31 October less 7 days is 24
    // October. CurrentDay keeps growing while CurrentWeekDay wraps: 14 November is 21 days on, so
    // day 22, and 21 modulo 7 plus 1 is 1. A clock set before the start counts as day 1.
    for (const Case& c :
         {Case{Utc(2022, 10, 24, 9), 1, 1}, Case{Utc(2022, 10, 30, 23), 7, 7}, Case{Utc(2022, 10, 31), 8, 1},
          Case{Utc(2022, 11, 14), 22, 1}, Case{Utc(2022, 10, 1), 1, 1}}) {
        DailyMissionsPrefManager::NewInitialize(c.now);
        EXPECT_EQ(DailyMissionsPrefManager::CurrentDay, c.day);
        EXPECT_EQ(DailyMissionsPrefManager::CurrentWeekDay, c.weekDay);
    }
    // Read after the last case, whose clock stood on 1 October, so a clock before the cycle must
    // not move the stored start.
    EXPECT_EQ(PlayerPrefs::GetString("DailyMissionsStartDateKey"), "2022-10-24T00:00:00Z");
    EXPECT_TRUE(DailyMissionsPrefManager::Initialized);
}

TEST_F(DailyMissionsTest, APlayerWhoFirstMeetsTheCycleLateStartsOnItsFirstDay) {
    // A new install after the built-in cycle has ended: day 1, then a day more for each calendar day,
    // the carousel's first reward first.
    struct Case {
        DateTime now;
        int day, weekDay;
    };
    // The cases share the stored start, so their order matters. The second is just three hours
    // after the first but on the next date, and already counts as day 2. The third is seven dates
    // after the start: day 8, with the week back at 1.
    for (const Case& c : {Case{Utc(2026, 12, 27, 22), 1, 1}, Case{Utc(2026, 12, 28, 1), 2, 2},
                          Case{Utc(2027, 1, 3, 12), 8, 1}}) {
        DailyMissionsPrefManager::NewInitialize(c.now);
        EXPECT_EQ(DailyMissionsPrefManager::CurrentDay, c.day);
        EXPECT_EQ(DailyMissionsPrefManager::CurrentWeekDay, c.weekDay);
    }
    // The start is stored as midnight of the first day, not as the 22:00 of the first run. That is
    // what makes the day number follow calendar dates.
    EXPECT_EQ(PlayerPrefs::GetString("DailyMissionsStartDateKey"), "2026-12-27T00:00:00Z");
}

TEST_F(DailyMissionsTest, ADayChangeIsANewCalendarDate) {
    const std::string progress = ProgressKey(DailyMissionType::Collect_x_Hairs);
    // Writes one value of each kind the test follows: progress, a row's done flag and a cycle
    // day's claim. It is called again after each reset so that the next step has something to keep
    // or delete.
    auto seed = [&] {
        PlayerPrefs::SetInt(progress, 40);
        PlayerPrefs::SetInt("2DailyMissionIsDoneKey", 1);
        PlayerPrefs::SetInt("DailyMissionDay1Claimed", 1);
    };
    DailyMissionsPrefManager::NewInitialize(Utc(2022, 10, 25, 8)); // first run: nothing to reset
    seed();
    DailyMissionsPrefManager::NewInitialize(Utc(2022, 10, 25, 22)); // same day
    // Fourteen hours later but on the same date, so the progress stays.
    EXPECT_EQ(PlayerPrefs::GetInt(progress), 40);

    // The same day of the month a month later is another day (only the day of the month was compared).
    DailyMissionsPrefManager::NewInitialize(Utc(2022, 11, 25, 8));
    EXPECT_FALSE(PlayerPrefs::HasKey(progress));
    EXPECT_FALSE(PlayerPrefs::HasKey("2DailyMissionIsDoneKey"));
    EXPECT_TRUE(PlayerPrefs::HasKey("DailyMissionDay1Claimed")) << "per-cycle-day flags survive";

    // An unreadable stored date is never taken for today.
    seed();
    // The last run was on this same date, an hour earlier. The reset expected below can therefore
    // come just from the stored text being unreadable, not from a real change of day.
    PlayerPrefs::SetString("DailyMissionsLastDateKey", "Donnerstag, 3. November");
    DailyMissionsPrefManager::NewInitialize(Utc(2022, 11, 25, 9));
    EXPECT_FALSE(PlayerPrefs::HasKey(progress));

    // A date stored in the older culture form still reads.
    seed();
    // 12:00:00 AM is midnight, so this names the same date as the clock and the progress of 40 has
    // to survive.
    PlayerPrefs::SetString("DailyMissionsLastDateKey", "11/25/2022 12:00:00 AM");
    DailyMissionsPrefManager::NewInitialize(Utc(2022, 11, 25, 10));
    EXPECT_EQ(PlayerPrefs::GetInt(progress), 40);
    // A date read in the slash form is written back in the ISO form, so a key is converted by the
    // first run that reads it.
    EXPECT_EQ(PlayerPrefs::GetString("DailyMissionsLastDateKey"), "2022-11-25T00:00:00Z");
}

TEST_F(DailyMissionsTest, DatesRoundTripAndRefuseWhatIsNotADate) {
    // A leap day late in the evening checks the February rule and the 12-hour conversion together:
    // 11:00:00 PM has to come back as 23.
    const DateTime t = Utc(2024, 2, 29, 23);
    EXPECT_EQ(DailyMissionsPrefManager::ParseDate(DailyMissionsPrefManager::FormatDate(t)), t);
    EXPECT_EQ(DailyMissionsPrefManager::ParseDate("2/29/2024 11:00:00 PM"), t);
    // Each text looks like a date but breaks one of the rules: a day February lacks, hour 24,
    // month 13 in a month-first form, hour 13 with PM, or no UTC mark. Refusing is better than
    // rounding, because a wrong date would reset or keep a day's progress by mistake.
    for (const char* bad : {"", "2024-02-30T00:00:00Z", "2024-02-29T24:00:00Z", "13/01/2024 00:00:00",
                            "2/29/2024 13:00:00 PM", "2024-02-29T23:00:00"})
        EXPECT_FALSE(DailyMissionsPrefManager::ParseDate(bad).has_value()) << bad;
}

TEST_F(DailyMissionsTest, ADayPaysDiamondsAGiftOrAnItem) {
    UIManager* ui = MakeUIManager(); // builds the shop catalogue
    (void)ui;
    DailyMissionsPrefManager::NewInitialize(Utc(2022, 10, 24));
    struct Case {
        int day;
        const char* reward;
        bool gift, diamond;
    };
    // The argument is an index from 0, so 0 is day 1. Gift and diamond are independent: index 4 is
    // a gift holding diamonds, index 2 a gift holding an item. Index 9 lies past the seven days
    // and must not wrap, since 9 modulo 7 is 2 and would give the gift item.
    for (const Case& c : {Case{0, "1500", false, true}, Case{1, "Player6", false, false},
                          Case{2, "TrendyAccessory0", true, false}, Case{4, "2500", true, true},
                          Case{9, "Player17", false, false}}) {
        // Both start as true, so a false in the table passes just when the call writes the output
        // itself.
        bool gift = true, diamond = true;
        EXPECT_EQ(DailyMissionsPrefManager::GetRewardByDay(c.day, gift, diamond), c.reward) << c.day;
        EXPECT_EQ(gift, c.gift) << c.day;
        EXPECT_EQ(diamond, c.diamond) << c.day;
    }
    // An owned item on an unclaimed day is swapped for an unowned Trendy item, and for 3000 diamonds
    // once every Trendy item is owned; a claimed day shows its own item.
    ShopPrefManager::SetBuy("Player6");
    bool gift = false, diamond = false;
    // The substitute is picked at random, so the checks are that it exists in the catalogue and is
    // a Trendy item, not which one it is.
    const std::string substitute = DailyMissionsPrefManager::GetRewardByDay(1, gift, diamond);
    ASSERT_NE(substitute, "Player6");
    ASSERT_NE(ShopPrefManager::GetItemDataByName(substitute), nullptr);
    EXPECT_EQ(ShopPrefManager::GetItemDataByName(substitute)->SubShopType, SubShopType::Trendy);
    // Buys random Trendy items until none is offered. The bound of 200 keeps a product that is
    // offered again and again from hanging the test; if some were still unowned after that, the
    // "3000" check would fail.
    for (int guard = 0; guard < 200; ++guard) {
        const ShopItemData* item = ShopPrefManager::GetRandomProduct(SubShopType::Trendy);
        if (item == nullptr) break;
        ShopPrefManager::SetBuy(item->ItemId);
    }
    EXPECT_EQ(DailyMissionsPrefManager::GetRewardByDay(1, gift, diamond), "3000");
    EXPECT_TRUE(diamond);
    // The item is still owned, so the claimed flag alone turns the substitution off. Without that,
    // a claimed day would show something other than what it paid.
    DailyMissionsPrefManager::SetDayRewardClaimed(1);
    EXPECT_EQ(DailyMissionsPrefManager::GetRewardByDay(1, gift, diamond), "Player6");
}

TEST_F(DailyMissionsScreenTest, TodaysRowsShowTheDayOfTheWeekAndCountTheGame) {
    now_ = Utc(2022, 10, 26, 12); // day 3
    Open();
    EXPECT_TRUE(panel_->IsFilled());
    EXPECT_THAT(RowIds(), ElementsAre(1, 21, 14, 26, 27));
    // The first initialisation counts the login twice: the tracker's start and the day's data.
    EXPECT_EQ(DailyMissionsPrefManager::GetMissionProgress(DailyMissionType::Login_to_Tressvale), 2);

    // What the tracker hears, and what it counts.
    GameManager::OnGameResultDetermined.Invoke(true);
    GameManager::OnGameResultDetermined.Invoke(false);
    // Mega hairs count for two types. These 3 and the 10 normal hairs below add up to the 13
    // expected for Collect_x_Hairs.
    PlayerController::OnSuccessFullyCollectedMegaHair.Invoke(3);
    PlayerController::OnSuccessFullyCollectedNormalHair.Invoke(10);
    // The second argument is the one that counts, hence 7 and not 30.
    PlayerController::OnPlayerLostHair.Invoke(30, 7);
    // A loss of 0 means a level finished without a cut and adds 1. The 4 that follows adds
    // nothing, so the total stays 1.
    PlayerController::OnSuccessFullyLostHair.Invoke(0);
    PlayerController::OnSuccessFullyLostHair.Invoke(4);
    // The sign of the change picks the type: 300 goes to earned diamonds, and -120 to spent ones
    // as a positive 120. The two are kept apart and not netted to 180.
    PrefManager::ChangeMoney(300, 0, 0);
    PrefManager::ChangeMoney(-120, 0, 0);
    // A head accessory is a different shop type from an accessory, so Equip_another_accessory has
    // to stay at 0.
    ui_->OnPlayerChangedItem.Invoke(ShopType::HeadAccessory);
    ui_->OnShopItemUnlocked.Invoke(ShopType::HairStyle);
    struct Count {
        DailyMissionType type;
        int value;
    };
    using T = DailyMissionType;
    for (const Count& c :
         {Count{T::Complete_x_levels, 1}, Count{T::Collect_x_Mega_Hairs, 3}, Count{T::Collect_x_Hairs, 13},
          Count{T::Lose_xm_hairs, 7}, Count{T::Finish_x_level_without_letting_your_hair_cut, 1},
          Count{T::Earn_x_diamond, 300}, Count{T::Spend_x_Diamond, 120}, Count{T::Equip_another_accessory, 0},
          Count{T::Unlock_x_new_Hair_Style, 1}})
        EXPECT_EQ(DailyMissionsPrefManager::GetMissionProgress(c.type), c.value)
            << EnumNames::ToString(c.type);

    // A second initialisation (the Halloween unlock) subscribes nothing twice.
    controller_->Initialize(ui_, 0);
    engine_->Step(0.02f);
    // One won level from before and one now make 2. A second subscription would count this win
    // twice and give 3.
    GameManager::OnGameResultDetermined.Invoke(true);
    EXPECT_EQ(DailyMissionsPrefManager::GetMissionProgress(T::Complete_x_levels), 2);
}

TEST_F(DailyMissionsScreenTest, TheClaimButtonCountsCollectedRowsAndPaysOnce) {
    now_ = Utc(2022, 10, 24, 12); // day 1 pays 1500 diamonds
    Open();
    for (int i = 0; i < 4; ++i)
        DailyMissionsPrefManager::SetMissionIsDone(i);
    panel_->SetClaimButtonText();
    // Just the done flags were set, so the button counts collected rows by that flag and not by
    // the completed one.
    EXPECT_EQ(panel_->_claimButtonText->GetText(), "Completed 4/5");
    EXPECT_FALSE(panel_->_claimButton->Interactable());
    // Calls the handler directly, past the disabled button. The handler has to check the five rows
    // itself and pay nothing.
    panel_->OnClaimButtonOnClick();
    EXPECT_EQ(PrefManager::GetMoney(), 0);

    CollectAll();
    panel_->SetClaimButtonText();
    EXPECT_EQ(panel_->_claimButtonText->GetText(), "CLAIM 5/5");
    EXPECT_TRUE(panel_->_claimButton->Interactable());
    // Pressing the button, in place of calling the handler, also shows that the panel connected
    // the two.
    panel_->_claimButton->Press();
    EXPECT_EQ(PrefManager::GetMoney(), 1500);
    EXPECT_EQ(panel_->_claimButtonText->GetText(), "CLAIMED");
    // The flag is kept under the index from 0, so day 1 is stored as 0.
    EXPECT_TRUE(DailyMissionsPrefManager::GetDayRewardClaimed(0));
    panel_->OnClaimButtonOnClick();
    EXPECT_EQ(PrefManager::GetMoney(), 1500);
    // The push tag is sent only when the state changes.
    EXPECT_THAT(PushTags(), ElementsAre("missions_remaining", "missions_completed"));
}

TEST_F(DailyMissionsScreenTest, AReplacementCostsTheNextPriceAndResetsOnlyItsType) {
    now_ = Utc(2022, 10, 26, 12); // rows 1, 21, 14, 26, 27; replacements 72, 64, 34
    Open();
    // Enough for the first two prices, 250 and 500, but not for 750 after them.
    PrefManager::SetMoney(1000);
    DailyMissionsPrefManager::SetMissionProgress(DailyMissionType::Complete_x_levels, 0);
    // The type is copied before the tap, because the row holds a different mission once it has
    // been replaced. The type of row 3 is kept as well, to show that its progress is left alone.
    const DailyMissionType replaced = Row(1)->lastUpdatedMission.DailyMissionType;
    DailyMissionsPrefManager::SetMissionProgress(replaced, 1);
    const DailyMissionType kept = Row(3)->lastUpdatedMission.DailyMissionType;
    DailyMissionsPrefManager::SetMissionProgress(kept, 1);

    // The row's tap opens the popup for that row, and the payment is a separate tap. Each
    // replacement in this test therefore needs both calls, in this order.
    Row(1)->ReplaceButtonOnClick();
    EXPECT_TRUE(popup_->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(popup_->ReplaceRemainingText->GetText(), "3");
    popup_->ReplaceWithDiamondButtonOnClick();
    EXPECT_EQ(PrefManager::GetMoney(), 750);
    // The replacements are used up in list order whichever row asks: row 1 gets 72, and row 2 gets
    // 64 after it.
    EXPECT_EQ(Row(1)->missionId, 72);
    // The progress is deleted and not set to 0, so the check looks for the key.
    EXPECT_FALSE(PlayerPrefs::HasKey(ProgressKey(replaced)));
    EXPECT_EQ(DailyMissionsPrefManager::GetMissionProgress(kept), 1);

    Row(2)->ReplaceButtonOnClick();
    popup_->ReplaceWithDiamondButtonOnClick();
    EXPECT_EQ(PrefManager::GetMoney(), 250);
    EXPECT_EQ(Row(2)->missionId, 64);
    // 750 is more than the balance: the tap changes nothing.
    Row(3)->ReplaceButtonOnClick();
    EXPECT_FALSE(popup_->ReplaceWithDiamondButton->Interactable());
    popup_->ReplaceWithDiamondButtonOnClick();
    EXPECT_EQ(PrefManager::GetMoney(), 250);
    EXPECT_EQ(Row(3)->missionId, 26);

    // By ad: one finished ad replaces one mission, however often the panel was initialised.
    controller_->Initialize(ui_, 0);
    engine_->Step(0.02f);
    EXPECT_THAT(RowIds(), ElementsAre(1, 72, 64, 26, 27)) << "replacements survive a refill";
    Row(3)->ReplaceButtonOnClick();
    // The controller has been initialised twice by now. If each pass had added a listener, this
    // one event would replace two missions.
    DailyMissionsPanelController::DailyMission_ReplaceRewardedCompleted.Invoke();
    // Two paid replacements and one by ad make 3. The refused tap did not count, and both ways of
    // replacing draw on the same daily limit.
    EXPECT_EQ(DailyMissionsPrefManager::ReplaceAmount(), 3);
    EXPECT_EQ(Row(3)->missionId, 34);
    // Three a day: every unfinished row's replace button is off.
    for (int i = 0; i < 5; ++i)
        if (!Row(i)->isCompleted) {
            // Completed rows are left out, since this check concerns the limit and says nothing of
            // their button.
            EXPECT_FALSE(Row(i)->ReplaceButton->Interactable()) << i;
        }
}

TEST_F(DailyMissionsScreenTest, TheFamilyIsWipedOnlyWhenTheRemoteConfigurationSaysOff) {
    Open();
    ASSERT_TRUE(PlayerPrefs::HasKey("DailyMissionsStartDateKey"));
    ClearRemote(); // no configuration yet: the switch reads its default (off), nothing is wiped
    controller_->Initialize(ui_, 0);
    // No frame is stepped before this check or the ones below, so the wipe, when it happens, is
    // done inside Initialize itself.
    EXPECT_TRUE(PlayerPrefs::HasKey("DailyMissionsStartDateKey"));
    Remote("daily_mission_active_v2", "false");
    controller_->Initialize(ui_, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("DailyMissionsStartDateKey"));
    EXPECT_FALSE(PlayerPrefs::HasKey("DailyMissionsLastDateKey"));
}

TEST_F(DailyMissionsScreenTest, AMissedDayIsClaimedLateAfterItsAds) {
    now_ = Utc(2022, 10, 26, 12); // day 3: the carousel holds days 1 to 3
    Open();
    panel_->InitScroll();
    // Day 3 is index 2, as the carousel counts its cells from 0.
    EXPECT_EQ(panel_->ScrollCurrentDayIndex(), 2);
    panel_->OnScrollerIndexChanged();
    // Today's cell shows the area with the normal claim. A past day that was not claimed shows the
    // rewarded area in its place, as the checks after the left taps expect.
    EXPECT_TRUE(panel_->_completePanel->ActiveSelf());
    EXPECT_FALSE(panel_->_rewardedPanel->ActiveSelf());

    panel_->OnLeftButtonClicked();
    panel_->OnLeftButtonClicked();
    panel_->OnLeftButtonClicked(); // clamped at the first day
    EXPECT_EQ(panel_->ScrollCurrentDayIndex(), 0);
    EXPECT_FALSE(panel_->_completePanel->ActiveSelf());
    EXPECT_TRUE(panel_->_rewardedPanel->ActiveSelf());
    EXPECT_EQ(panel_->_watchRewardedButtonText->GetText(), "Watch 0/3");
    // The mission list under the carousel follows the selected cell, so going back to index 0
    // loads the missions of day 1.
    EXPECT_THAT(panel_->LastFilledDayInfo().DayMissionIds, ElementsAre(1, 2, 64, 43, 19))
        << "the past day's missions";

    panel_->OnRewardedFinished();
    panel_->OnRewardedFinished();
    EXPECT_EQ(PrefManager::GetMoney(), 0);
    // The ads watched are counted towards three, and the first two pay nothing.
    EXPECT_EQ(panel_->_watchRewardedButtonText->GetText(), "Watch 2/3");
    panel_->OnRewardedFinished();
    EXPECT_EQ(PrefManager::GetMoney(), 1500) << "day 1 pays 1500 diamonds";
    EXPECT_TRUE(DailyMissionsPrefManager::GetDayRewardClaimed(0));
    EXPECT_FALSE(DailyMissionsPrefManager::GetDayClaimed()) << "today's reward is untouched";
    EXPECT_TRUE(panel_->_claimedPanel->ActiveSelf());
    panel_->OnRewardedFinished();
    EXPECT_EQ(PrefManager::GetMoney(), 1500) << "a claimed day pays once";
}

TEST_F(DailyMissionsScreenTest, TheAppLeftOpenPastMidnightRollsToTheNewDay) {
    now_ = Utc(2022, 10, 26, 23);
    Open();
    EXPECT_THAT(RowIds(), ElementsAre(1, 21, 14, 26, 27));
    GameManager::OnGameResultDetermined.Invoke(true);
    // Makes sure there is progress to lose; without it the 0 expected after midnight would prove
    // nothing.
    ASSERT_EQ(DailyMissionsPrefManager::GetMissionProgress(DailyMissionType::Complete_x_levels), 1);

    now_ = Utc(2022, 10, 27, 0);
    controller_->OnNewDay.Invoke(); // what the midnight countdowns raise
    controller_->OnNewDay.Invoke(); // both of them
    // Lets the refill run, as after an initialisation, before the rows are read.
    engine_->Step(0.02f);
    // 27 October is three dates after the start on the 24th, so day 4.
    EXPECT_EQ(DailyMissionsPrefManager::CurrentDay, 4);
    EXPECT_THAT(RowIds(), ElementsAre(57, 75, 81, 68, 34));
    EXPECT_EQ(DailyMissionsPrefManager::GetMissionProgress(DailyMissionType::Complete_x_levels), 0);
    EXPECT_EQ(DailyMissionsPrefManager::GetMissionProgress(DailyMissionType::Login_to_Tressvale), 1)
        << "one login for the new day, however many countdowns ended";
}

TEST_F(DailyMissionsScreenTest, ADestroyedScreenLeavesTheGamesStaticEvents) {
    Open();
    const std::size_t before = GameManager::OnGameResultDetermined.Count();
    ASSERT_GT(before, 0u);
    engine_.reset(); // the game goes, the static events stay for the next one
    // The count has to fall, not reach 0: the test asks that this screen's own handlers are gone.
    // The fixture's pointers to the screen are dead after the reset, so what follows uses static
    // members alone.
    EXPECT_LT(GameManager::OnGameResultDetermined.Count(), before);
    GameManager::OnGameResultDetermined.Invoke(true); // a later game's level end reaches nothing freed
    EXPECT_EQ(DailyMissionReplacePopup::OnDailyMissionReplaced.Count(), 0u);
}

namespace {

/// The older screen beside the live one, as the canvas holds them: first in the controller's list,
/// with its own rows, reward contents, claim button and replace popup.
class DailyMissionsOlderScreenTest : public DailyMissionsScreenTest {
protected:
    // Runs the base setup first, since it needs the controller and the live panel already in the
    // list.
    void SetUp() override {
        DailyMissionsScreenTest::SetUp();
        auto* object = engine::SceneObject::Create("OlderPanel");
        object->GetTransform()->SetParent(controller_->GetTransform(), false);
        object->SetActive(false);
        older_ = object->AddComponent<DailyMissionsPanel>();
        for (int i = 0; i < 5; ++i) {
            auto* row =
                engine::SceneObject::Create("Row" + std::to_string(i))->AddComponent<DailyMissionItemView>();
            row->GetTransform()->SetParent(object->GetTransform(), false);
            row->ProgressText = engine::SceneObject::Create("Progress")->AddComponent<engine::Text>();
            row->GoButton = engine::SceneObject::Create("Go")->AddComponent<ZorvikButton>();
            row->ReplaceButton = engine::SceneObject::Create("Replace")->AddComponent<ZorvikButton>();
            row->DoneButton = engine::SceneObject::Create("Done")->AddComponent<ZorvikButton>();
            older_->ItemViews.push_back(row);
        }
        // The image shares the button's object, so the colour tests read the background of the
        // button that is pressed.
        auto* claim = engine::SceneObject::Create("Claim");
        older_->ClaimButton = claim->AddComponent<ZorvikButton>();
        older_->ClaimButtonImage = claim->AddComponent<engine::Image>();
        older_->ClaimButtonText = engine::SceneObject::Create("ClaimText")->AddComponent<engine::Text>();
        older_->DiamondRewardContent = engine::SceneObject::Create("Diamonds");
        older_->GiftRewardContent = engine::SceneObject::Create("Gift");
        older_->DiamondRewardText = engine::SceneObject::Create("Amount")->AddComponent<engine::Text>();
        older_->CharacterRewardContent = engine::SceneObject::Create("Item")->AddComponent<OfferItemViewer>();
        older_->CharacterRewardText = engine::SceneObject::Create("ItemName")->AddComponent<engine::Text>();
        auto* popupObject = engine::SceneObject::Create("OlderReplacePopup");
        older_->DailyMissionReplacePopup = popupObject->AddComponent<DailyMissionReplacePopup>();
        popupObject->SetActive(false);
        // Inserted at the front, ahead of the live panel the base setup added. The position alone
        // must not make it the chosen screen; that is left to the remote switch.
        controller_->_panels.insert(controller_->_panels.begin(), older_);
    }

    // The same reading as RowIds for the older rows. Ids of 0 mean that the rows were never
    // filled.
    std::vector<int> OlderRowIds() const {
        std::vector<int> ids;
        for (auto* row : older_->ItemViews)
            ids.push_back(row->missionId);
        return ids;
    }

    DailyMissionsPanel* older_ = nullptr;
};

} // namespace

TEST_F(DailyMissionsTest, TheOlderCycleStartsOnTheFirstRunAndCountsWholeDays) {
    // Unlike NewInitialize, this keeps the time of day in the stored start. The week day then
    // counts full 24-hour periods from 15:00, while the daily reset still goes by calendar date.
    DailyMissionsPrefManager::Initialize(Utc(2022, 10, 24, 15)); // first run: the cycle starts now
    EXPECT_EQ(PlayerPrefs::GetString("DailyMissionsStartDateKey"), "2022-10-24T15:00:00Z");
    EXPECT_EQ(DailyMissionsPrefManager::CurrentWeekDay, 1);
    DailyMissionsPrefManager::SetDayReward("1500", false, true);
    PlayerPrefs::SetInt("0DailyMissionIsDoneKey", 1);

    // The next calendar day, but not yet 24 hours on: still week day 1, and a day change.
    DailyMissionsPrefManager::Initialize(Utc(2022, 10, 25, 9));
    // Only 18 hours have passed, which makes 0 whole days and week day 1.
    EXPECT_EQ(DailyMissionsPrefManager::CurrentWeekDay, 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("DailyMissionDayRewardKey")) << "the day change deletes the day reward";
    EXPECT_FALSE(PlayerPrefs::HasKey("0DailyMissionIsDoneKey"));
    EXPECT_EQ(PlayerPrefs::GetString("DailyMissionsStartDateKey"), "2022-10-24T15:00:00Z") << "kept";

    DailyMissionsPrefManager::Initialize(Utc(2022, 10, 31, 16)); // seven whole days: the week starts again
    EXPECT_EQ(DailyMissionsPrefManager::CurrentWeekDay, 1);
    DailyMissionsPrefManager::Initialize(Utc(2022, 10, 26, 16));
    // Two days and one hour after the start: two whole days, plus 1. The clock may move backwards
    // between calls, because the week day is worked out from the stored start each time.
    EXPECT_EQ(DailyMissionsPrefManager::CurrentWeekDay, 3);
    DailyMissionsPrefManager::Initialize(Utc(2022, 10, 20)); // a clock before the start: the first day
    EXPECT_EQ(DailyMissionsPrefManager::CurrentWeekDay, 1);

    // The developer rewind moves both dates a day back: the same moment is one day further on.
    DailyMissionsPrefManager::Initialize(Utc(2022, 10, 26, 16));
    DailyMissionsPrefManager::SetDayReward("1500", false, true);
    DailyMissionsPrefManager::Rewind1Day();
    DailyMissionsPrefManager::Initialize(Utc(2022, 10, 26, 16));
    // The start is now 23 October at 15:00, so three whole days have passed and the week day is 4.
    // The last date moved back as well, so the same moment counts as a new day and the stored
    // reward is deleted.
    EXPECT_EQ(DailyMissionsPrefManager::CurrentWeekDay, 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("DailyMissionDayRewardKey"));
}

TEST_F(DailyMissionsTest, TheOlderDayRewardIsTheFirstDiamondsOrUnownedItem) {
    MakeUIManager(); // builds the shop catalogue
    Remote("daily_mission_active_v2", "true");
    // The lists in the table have at most two entries, so the week day cannot be what picks from
    // them while the missions are on.
    DailyMissionsPrefManager::CurrentWeekDay = 3;
    struct Case {
        std::vector<std::string> list;
        std::vector<std::string> owned;
        const char* reward; // "*" any unowned Trendy item
        bool gift, diamond;
    };
    // A trailing "d" marks diamonds and a leading "Gift" a gift; both are removed from the stored
    // reward and kept as flags. Diamonds can't be owned, so they end the search: with Player6
    // owned, the list Player6, 1500d gives 1500.
    for (const Case& c :
         {Case{{"Player6", "1500d"}, {}, "Player6", false, false},
          Case{{"Player6", "1500d"}, {"Player6"}, "1500", false, true},
          Case{{"GiftTrendyAccessory0", "Gift2500d"}, {}, "TrendyAccessory0", true, false},
          Case{{"GiftTrendyAccessory0", "Gift2500d"}, {"TrendyAccessory0"}, "2500", true, true},
          Case{{"Player6", "Bag1"}, {"Player6", "Bag1"}, "*", false, false}}) {
        for (const std::string& id : c.owned)
            ShopPrefManager::SetBuy(id);
        DailyMissionsPrefManager::SetDayReward(c.list, true);
        bool gift = false, diamond = false;
        const std::string reward = DailyMissionsPrefManager::GetDayReward(gift, diamond);
        // Wrapped in a string so that the text is compared and not the address of the literal.
        if (std::string(c.reward) == "*") {
            const ShopItemData* item = ShopPrefManager::GetItemDataByName(reward);
            ASSERT_NE(item, nullptr) << reward;
            EXPECT_EQ(item->SubShopType, SubShopType::Trendy);
            EXPECT_FALSE(ShopPrefManager::GetIsBuy(reward));
        } else {
            EXPECT_EQ(reward, c.reward);
        }
        EXPECT_EQ(gift, c.gift) << c.reward;
        EXPECT_EQ(diamond, c.diamond) << c.reward;
        // None of the chosen rewards is owned at this point, diamonds included, so the answer is
        // false throughout the table.
        EXPECT_EQ(DailyMissionsPrefManager::CheckIsDayRewardBuyed(), false) << c.reward;
        // Ownership is stored under the item's own id. Deleting those keys gives the next case an
        // unowned item again; Player6, for one, appears in several.
        for (const std::string& id : c.owned)
            PlayerPrefs::DeleteKey(id);
    }
    // A stored reward stays until the key is cleared.
    DailyMissionsPrefManager::SetDayReward({"Player6"}, true);
    // The second argument asks for a new choice. With false the reward already stored wins, so the
    // list given here is ignored.
    DailyMissionsPrefManager::SetDayReward({"1500d"}, false);
    bool gift = false, diamond = false;
    EXPECT_EQ(DailyMissionsPrefManager::GetDayReward(gift, diamond), "Player6");
    ShopPrefManager::SetBuy("Player6");
    EXPECT_TRUE(DailyMissionsPrefManager::CheckIsDayRewardBuyed());
    // With daily missions off the week day picks the token.
    Remote("daily_mission_active_v2", "false");
    DailyMissionsPrefManager::SetDayReward({"100d", "200d", "300d"}, true);
    // Week day 3, set at the top, takes the third token.
    EXPECT_EQ(DailyMissionsPrefManager::GetDayReward(gift, diamond), "300");
}

TEST_F(DailyMissionsOlderScreenTest, StaysDormantUnlessItsSwitchIsOn) {
    Open();
    EXPECT_FALSE(controller_->UsesOlderPanel());
    EXPECT_EQ(controller_->OlderPanel(), older_);
    EXPECT_TRUE(panel_->IsFilled());
    // Both panels are in the controller's list, yet only the chosen one may be filled. Filling
    // both would have two screens acting on the same stored missions.
    EXPECT_FALSE(older_->IsFilled());
    EXPECT_THAT(OlderRowIds(), ElementsAre(0, 0, 0, 0, 0));
    ShowDailyMissionsPanel();
    EXPECT_TRUE(panel_->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(older_->GetSceneObject()->ActiveSelf());
}

TEST_F(DailyMissionsOlderScreenTest, WhenChosenTheMenuButtonOpensItAndItCountsItsOwnRows) {
    // Set before Open, because the choice between the two screens is expected to be in place once
    // the controller is initialised.
    Remote("daily_mission_older_panel_active", "true");
    PrefManager::SetLevel(5);
    auto* entryObject = engine::SceneObject::Create("DailyMissionsEntry");
    auto* entry = entryObject->AddComponent<DailyMissionMenuView>();
    entry->_button = entryObject->AddComponent<ZorvikButton>();
    entry->Initialize(ui_);
    Open();
    ASSERT_TRUE(controller_->UsesOlderPanel());
    EXPECT_TRUE(older_->IsFilled());
    EXPECT_FALSE(panel_->IsFilled()) << "the live screen is not initialised";
    EXPECT_THAT(OlderRowIds(), ElementsAre(1, 2, 64, 43, 19)) << "the first day of the week";
    EXPECT_EQ(older_->ClaimButtonText->GetText(), "Completed 0/5");

    entry->ShowView();
    ASSERT_TRUE(entryObject->ActiveSelf());
    entry->_button->Press();
    EXPECT_TRUE(older_->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(panel_->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(entry->_button->Interactable()) << "the shown screen gives the button back";

    // Only the types its rows show count on this screen.
    const DailyMissionType shown = older_->ItemViews[0]->lastUpdatedMission.DailyMissionType;
    // Looks for a type that no row shows, starting from the shown one. If each type had a row, the
    // two would still be equal and the assertion below would stop the test.
    DailyMissionType hidden = shown;
    for (DailyMissionType t : EnumNames::Values<DailyMissionType>())
        if (!older_->IsMissionTypeExist(t)) hidden = t;
    ASSERT_NE(hidden, shown);
    // Compared with an earlier reading and not with 0, because initialising the screen may already
    // have added progress of this type.
    const int before = DailyMissionsPrefManager::GetMissionProgress(shown);
    older_->ProgressMadedOn(hidden, 4);
    older_->ProgressMadedOn(shown, 1);
    EXPECT_EQ(DailyMissionsPrefManager::GetMissionProgress(hidden), 0);
    EXPECT_EQ(DailyMissionsPrefManager::GetMissionProgress(shown), before + 1);
    GameManager::OnGameResultDetermined.Invoke(true); // the tracker reports to this screen: row 1
    EXPECT_EQ(DailyMissionsPrefManager::GetMissionProgress(DailyMissionType::Complete_x_levels), 1);
    // The row's text changes without a refill, so a reported event reaches the widget directly.
    // This mission asks for 3 levels.
    EXPECT_EQ(older_->ItemViews[1]->ProgressText->GetText(), "1/3");

    // A replacement goes through its own popup.
    PrefManager::SetMoney(300);
    older_->ItemViews[1]->ReplaceButtonOnClick();
    older_->DailyMissionReplacePopup->ReplaceWithDiamondButtonOnClick();
    // 300 less the first price of 250.
    EXPECT_EQ(PrefManager::GetMoney(), 50);
    EXPECT_EQ(older_->ItemViews[1]->missionId, 31) << "the day's first replacement";
}

TEST_F(DailyMissionsOlderScreenTest, AGiftShowsItsBoxUntilTheClaimRevealsAndPaysIt) {
    Remote("daily_mission_older_panel_active", "true");
    // The first token is a gift of diamonds. It fits any player, because diamonds are never owned,
    // so Player6 is not reached.
    Remote("daily_mission_reward_list", "Gift2500d,Player6");
    Open();
    ASSERT_TRUE(older_->IsFilled());
    EXPECT_TRUE(older_->GiftRewardContent->ActiveSelf());
    EXPECT_FALSE(older_->DiamondRewardContent->ActiveSelf());
    // The handler is called without the button, so its own check on the five rows is what keeps
    // the money at 0.
    older_->OnClaimButtonOnClick();
    EXPECT_EQ(PrefManager::GetMoney(), 0) << "nothing before all five are collected";
    EXPECT_EQ(older_->ClaimButtonImage->GetColor(), older_->ClaimButtonInProgressColor);

    CollectAll();
    older_->SetClaimButtonText();
    EXPECT_EQ(older_->ClaimButtonText->GetText(), "CLAIM 5/5");
    EXPECT_EQ(older_->ClaimButtonImage->GetColor(), older_->ClaimButtonClaimColor);
    older_->ClaimButton->Press();
    EXPECT_EQ(PrefManager::GetMoney(), 2500);
    // The box hides what the gift is until the claim. Afterwards the diamond content and its
    // amount are shown, with the text set to what was paid.
    EXPECT_TRUE(older_->DiamondRewardContent->ActiveSelf()) << "the gift's content is shown";
    EXPECT_EQ(older_->DiamondRewardText->GetText(), "2500");
    EXPECT_EQ(older_->ClaimButtonText->GetText(), "CLAIMED");
    EXPECT_FALSE(older_->ClaimButton->Interactable());
    older_->OnClaimButtonOnClick();
    EXPECT_EQ(PrefManager::GetMoney(), 2500) << "one claim a day";
    EXPECT_THAT(PushTags(), ElementsAre("missions_remaining", "missions_completed"));

    // The next day chooses the reward again: the first one not owned.
    now_ = Utc(2022, 10, 27, 12);
    // 21 hours after the first run but on the next date, so the daily keys are cleared. The reward
    // is chosen afresh from the list, and since diamonds are never owned it is the same 2500
    // again.
    controller_->DayChanged();
    bool gift = false, diamond = false;
    EXPECT_EQ(DailyMissionsPrefManager::GetDayReward(gift, diamond), "2500");
    EXPECT_EQ(older_->ClaimButtonText->GetText(), "Completed 0/5");
}

TEST_F(DailyMissionsScreenTest, TheTrackerCountsEveryEventOfItsTable) {
    Open();
    using T = DailyMissionType;
    using B = BoosterSystem::BoosterType;
    struct Event {
        // Raises one game event. Entries that use the UI manager capture the fixture; the others
        // reach static events.
        std::function<void()> raise;
        std::vector<std::pair<T, int>> adds; // what the event adds, by type
    };
    // An entry with an empty list is an event the tracker must ignore, such as a lost level, a
    // hair loss above 0 or a shop type without a mission. A new event in the tracker needs an
    // entry here with all the types it adds to.
    const std::vector<Event> table = {
        {[] { GameManager::OnGameResultDetermined.Invoke(true); }, {{T::Complete_x_levels, 1}}},
        {[] { GameManager::OnGameResultDetermined.Invoke(false); }, {}},
        {[] { PlayerController::OnSuccessFullyCollectedBooster.Invoke(2); }, {{T::Collect_x_Boosters, 2}}},
        {[] { PlayerController::OnSuccessFullyCollectedHairWithMagnetBooster.Invoke(7); },
         {{T::Collect_x_hairs_with_Magnet_Booster, 7}}},
        {[] { PlayerController::OnSuccessFullyCollectedHairWithx2Booster.Invoke(5); },
         {{T::Collect_x_hairs_with_x2_Booster, 5}}},
        {[] { PlayerController::OnSuccessFullyCollectedKeys.Invoke(1); }, {{T::Collect_x_keys_in_levels, 1}}},
        {[] { PlayerController::OnSuccessFullyCollectedMegaHair.Invoke(3); },
         {{T::Collect_x_Mega_Hairs, 3}, {T::Collect_x_Hairs, 3}}},
        {[] { PlayerController::OnSuccessFullyCollectedNormalHair.Invoke(9); }, {{T::Collect_x_Hairs, 9}}},
        {[] { PlayerController::OnSuccessFullyCollectedPlayerTouchedSwing.Invoke(2); },
         {{T::Jump_on_a_swing, 2}}},
        {[] { PlayerController::OnSuccessFullyLostHair.Invoke(0); },
         {{T::Finish_x_level_without_letting_your_hair_cut, 1}}},
        {[] { PlayerController::OnSuccessFullyLostHair.Invoke(3); }, {}},
        {[] { PlayerController::OnPlayerMadeNewHighScore.Invoke(); }, {{T::Beat_your_highscore, 1}}},
        {[] { PlayerController::OnPlayerLostHair.Invoke(40, 6); }, {{T::Lose_xm_hairs, 6}}},
        {[] { LeaderboardPanelController::OnLeaderboardFullScreenOpened.Invoke(); },
         {{T::Check_your_leaderboard_position, 1}}},
        {[] { LeaderboardPanelController::OnLeaderboardNameChanged.Invoke(); },
         {{T::Change_your_name_on_leaderboard, 1}}},
        {[] { LeaderboardPanelController::OnPlayerAddedHairScore.Invoke(120); },
         {{T::Get_x_hair_score, 120}}},
        {[] { PrefManager::ChangeMoney(200, 0, 0); }, {{T::Earn_x_diamond, 200}}},
        {[] { PrefManager::ChangeMoney(-50, 0, 0); }, {{T::Spend_x_Diamond, 50}}},
        {[] { BoosterSystem::BoosterManager::OnBoosterUpgraded.Invoke(B::Magnet); },
         {{T::Upgrade_your_Magnet_Booster_x, 1}}},
        {[] { BoosterSystem::BoosterManager::OnBoosterUpgraded.Invoke(B::x2); },
         {{T::Upgrade_your_x2_Booster_x_time, 1}}},
        {[] { BoosterSystem::BoosterManager::OnBoosterUpgraded.Invoke(B::ComingSoon); }, {}},
        {[] { DynamicRewardedView::OnDynamicRewardedSuccesfullyMultipliedBy5.Invoke(); },
         {{T::Multiply_your_diamond_by_5_at_level_end_x_times, 1}}},
        {[this] { ui_->OnStartLongerActivated.Invoke(); }, {{T::Activate_Start_Longer_once, 1}}},
        {[] { FeverController::OnFeverActivated.Invoke(); }, {{T::Activate_Fever_Mode_once, 1}}},
        {[] { AdvertisementManager::OnAnyRewardedCompleted.Invoke(); }, {{T::Watch_an_AD, 1}}},
        {[this] { ui_->OnPlayerChangedItem.Invoke(ShopType::Hair); }, {{T::Change_your_hair_color, 1}}},
        {[this] { ui_->OnPlayerChangedItem.Invoke(ShopType::Player); }, {{T::Change_your_character, 1}}},
        {[this] { ui_->OnPlayerChangedItem.Invoke(ShopType::Accessory); }, {{T::Equip_another_accessory, 1}}},
        {[this] { ui_->OnPlayerChangedItem.Invoke(ShopType::HairStyle); }, {{T::Change_your_hair_style, 1}}},
        {[this] { ui_->OnPlayerChangedItem.Invoke(ShopType::HandAccessory); }, {}},
        {[this] { ui_->OnShopItemUnlocked.Invoke(ShopType::Hair); }, {{T::Unlock_x_new_Hair_Color, 1}}},
        {[this] { ui_->OnShopItemUnlocked.Invoke(ShopType::Player); }, {{T::Unlock_x_new_Character, 1}}},
        {[this] { ui_->OnShopItemUnlocked.Invoke(ShopType::Accessory); }, {{T::Unlock_x_new_Accessory, 1}}},
        {[this] { ui_->OnShopItemUnlocked.Invoke(ShopType::HairStyle); }, {{T::Unlock_x_new_Hair_Style, 1}}},
        {[this] { ui_->OnShopItemUnlocked.Invoke(ShopType::HeadAccessory); }, {}},
    };
    // Reads the progress of all mission types, so a comparison also catches an event that counts
    // for a type it should not touch.
    auto snapshot = [] {
        std::map<T, int> all;
        for (T t : EnumNames::Values<T>())
            all[t] = DailyMissionsPrefManager::GetMissionProgress(t);
        return all;
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The entries run on one screen and their progress piles up. Each is therefore measured
        // against the state just before it and not against 0.
        const std::map<T, int> before = snapshot();
        table[i].raise();
        std::map<T, int> expected = before;
        for (const auto& [type, amount] : table[i].adds)
            expected[type] += amount;
        EXPECT_EQ(snapshot(), expected) << "event " << i;
    }
}

TEST_F(DailyMissionsTest, ADayChangeDeletesTheDaysKeysAndKeepsTheCyclesOwn) {
    DailyMissionsPrefManager::NewInitialize(Utc(2022, 10, 25, 8));
    // Keys that belong to one day. The numbered ones are sampled by slot, at the first and last or
    // near them, so that a loop ending early would be noticed.
    const std::vector<std::string> daily = {ProgressKey(DailyMissionType::Collect_x_Hairs),
                                            ProgressKey(DailyMissionType::Beat_your_highscore),
                                            "0DailyMissionIsCompletedKey",
                                            "4DailyMissionIsCompletedKey",
                                            "1DailyMissionIsDoneKey",
                                            "4DailyMissionIsDoneKey",
                                            "DailyMissionReplaceKey",
                                            "DailyMissionReplaceCountKey",
                                            "DailyMissionDayRewardISClaimedKey",
                                            "DailyMissionDayRewardKey",
                                            "DailyMissionDayRewardIsGiftKey",
                                            "DailyMissionDayRewardIsDiamondKey"};
    // Keys that belong to the cycle: the claims of its days, a day's ad count and the notification
    // flag. Losing them at midnight would let a claimed day be paid again.
    const std::vector<std::string> cycle = {"DailyMissionDay0Claimed", "DailyMissionDay6Claimed",
                                            "DailyMissionDay2RewardRewardCount", "DailyMissionPushNotifKey"};
    // Two of the keys are given text and the rest numbers. The content does not matter here; the
    // check is whether the key is still there.
    for (const std::string& key : daily)
        key == "DailyMissionReplaceKey" || key == "DailyMissionDayRewardKey"
            ? PlayerPrefs::SetString(key, "1-")
            : PlayerPrefs::SetInt(key, 1);
    for (const std::string& key : cycle)
        PlayerPrefs::SetInt(key, 1);
    // One date later, which triggers the daily reset but leaves the start of the cycle alone.
    DailyMissionsPrefManager::NewInitialize(Utc(2022, 10, 26, 8));
    for (const std::string& key : daily)
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    for (const std::string& key : cycle)
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefs::GetString("DailyMissionsStartDateKey"), "2022-10-24T00:00:00Z");
    EXPECT_EQ(PlayerPrefs::GetString("DailyMissionsLastDateKey"), "2022-10-26T00:00:00Z");

    // The full wipe takes the cycle's keys and the dates too.
    DailyMissionsPrefManager::DeleteAllDailyMissionPrefs();
    for (const std::string& key : cycle)
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_FALSE(PlayerPrefs::HasKey("DailyMissionsStartDateKey"));
    EXPECT_FALSE(PlayerPrefs::HasKey("DailyMissionsLastDateKey"));
}

TEST_F(DailyMissionsScreenTest, TheMenuButtonShowsFromItsLevelWhileTheMissionsAreOn) {
    auto* object = engine::SceneObject::Create("DailyMissionsEntry");
    auto* entry = object->AddComponent<DailyMissionMenuView>();
    entry->_button = object->AddComponent<ZorvikButton>();
    entry->Initialize(ui_);
    struct Case {
        const char* active;
        int level, startLevel;
        bool shown;
    };
    // The start level itself is enough: level 3 of 3 shows the button, level 2 does not. The
    // remote switch overrides the level, as level 9 with "false" stays hidden.
    for (const Case& c : {Case{"true", 2, 3, false}, Case{"true", 3, 3, true}, Case{"true", 9, 3, true},
                          Case{"false", 9, 3, false}, Case{"true", 1, 1, true}}) {
        Remote("daily_mission_active_v2", c.active);
        Remote("daily_mission_start_level", std::to_string(c.startLevel));
        PrefManager::SetLevel(c.level);
        // Hidden before each case, so a button shown by the previous one cannot pass for this
        // one's result.
        object->SetActive(false);
        entry->ShowView();
        EXPECT_EQ(object->ActiveSelf(), c.shown) << c.active << " level " << c.level;
    }
}

TEST_F(DailyMissionsScreenTest, TheCarouselHoldsTheCycleUpToTodayAndSlidesToItPastAWaitingDay) {
    engine::SceneObject* right = engine::SceneObject::Create("Right");
    engine::SceneObject* left = engine::SceneObject::Create("Left");
    // Given to the panel before Open, as the setup leaves both arrows out and this test reads
    // their state.
    panel_->_rewardRightButton = right->AddComponent<ZorvikButton>();
    panel_->_rewardLeftButton = left->AddComponent<ZorvikButton>();
    // Day 1: one cell, both arrows hidden.
    now_ = Utc(2022, 10, 24, 12);
    Open();
    panel_->InitScroll();
    // The carousel offers no days ahead, so day 1 has nowhere to go on either side.
    EXPECT_EQ(panel_->CellCount(), 1);
    panel_->OnScrollerIndexChanged();
    EXPECT_FALSE(right->ActiveSelf());
    EXPECT_FALSE(left->ActiveSelf());

    // Past the reward list's last day the current cell stays its last day.
    for (const auto& [date, cells] : {std::pair{Utc(2022, 10, 30), 7}, std::pair{Utc(2022, 11, 9), 7}}) {
        now_ = date;
        controller_->Initialize(ui_, 0);
        engine_->Step(0.02f);
        panel_->InitScroll();
        // 30 October is day 7 and 9 November is day 17. Both give seven cells, so the number of
        // cells stops at the length of the reward list.
        EXPECT_EQ(panel_->CellCount(), cells);
        EXPECT_EQ(panel_->ScrollCurrentDayIndex(), 6);
    }

    // Day 3 with day 1 unclaimed: the slide to today keeps both arrows off until it arrives (0.25 s a
    // cell); with every past day claimed the screen goes straight to today.
    now_ = Utc(2022, 10, 26, 12);
    controller_->Initialize(ui_, 0);
    engine_->Step(0.02f);
    // Index 1 is claimed and index 0 is not, so one past day is still waiting and the slide has to
    // run.
    DailyMissionsPrefManager::SetDayRewardClaimed(1);
    panel_->ShowSequence();
    EXPECT_FALSE(panel_->_rewardLeftButton->Interactable());
    EXPECT_FALSE(panel_->_rewardRightButton->Interactable());
    for (int i = 0; i < 30; ++i)
        engine_->Step(0.02f); // 0.6 s: not yet 0.75 s
    EXPECT_FALSE(panel_->_rewardLeftButton->Interactable());
    for (int i = 0; i < 10; ++i)
        engine_->Step(0.02f);
    // Ten more frames bring the total to 0.8 s, past the 0.75 s of the slide, and the arrows work
    // again.
    EXPECT_TRUE(panel_->_rewardLeftButton->Interactable());
    EXPECT_EQ(panel_->ScrollCurrentDayIndex(), 2);
    EXPECT_TRUE(left->ActiveSelf());
    EXPECT_FALSE(right->ActiveSelf()) << "no right arrow on today";

    DailyMissionsPrefManager::SetDayRewardClaimed(0);
    panel_->ShowSequence();
    // Checked without a single step, so going straight to today must leave the arrows usable at
    // once.
    EXPECT_TRUE(panel_->_rewardLeftButton->Interactable()) << "nothing waits: no slide";
}

TEST_F(DailyMissionsScreenTest, AGiftItemClaimedIsGrantedWornAndShownInTheShop) {
    now_ = Utc(2022, 10, 26, 12); // day 3 pays "GiftTrendyAccessory0"
    Open();
    // Both lists are filled by the handlers below, so the test can check which item was unlocked,
    // which shop tab opened and how often.
    std::vector<std::pair<ShopType, SubShopType>> opened;
    std::vector<std::string> unlocked;
    ui_->OnOpenShopTabSubTab += ZorvikHandler<ShopType, SubShopType>(
        [&opened](ShopType t, SubShopType s) { opened.emplace_back(t, s); }, "Opened");
    ui_->OnUnlockShopItem += ZorvikHandler<std::string, EventSource>(
        [&unlocked](std::string id, EventSource) { unlocked.push_back(id); }, "Unlocked");
    CollectAll();
    panel_->SetClaimButtonText();
    panel_->OnShown(); // today's cell is the one the claim pays
    // One press has to grant the item, wear it, open the shop on it and close this screen; the
    // checks below take these one by one.
    panel_->_claimButton->Press();
    EXPECT_THAT(unlocked, ElementsAre("TrendyAccessory0"));
    EXPECT_EQ(ShopPrefManager::GetActiveItem(ShopType::Accessory), "TrendyAccessory0");
    EXPECT_EQ(ShopPrefManager::GetAdCount("TrendyAccessory0"), 3);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, ShopType::Accessory);
    // The expected sub-tab is read from the catalogue and not written out, so the test holds if
    // the item is moved to another one.
    EXPECT_EQ(opened[0].second, ShopPrefManager::GetItemDataByName("TrendyAccessory0")->SubShopType);
    EXPECT_EQ(PrefManager::GetMoney(), 0) << "an item, not diamonds";
    // Day 3 is stored under index 2.
    EXPECT_TRUE(DailyMissionsPrefManager::GetDayRewardClaimed(2));
    EXPECT_FALSE(panel_->GetSceneObject()->ActiveSelf()) << "the screen makes way for the shop";
}
