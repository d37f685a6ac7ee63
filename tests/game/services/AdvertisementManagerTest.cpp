/*
 * AdvertisementManager runs here against the fixture's SDK, with time moved on by Step and
 * settings changed through Remote. An interstitial request has to pass the level check and then a
 * pacing gate, which opens on enough counted play time or on the INTER_ACTIVATED preference; under
 * level_based logic a configured list decides last. Results are read from the analytics console
 * lines, the saved preferences and the callbacks. Closing callbacks need a further Step after the
 * show call, because an ad stays open for a while.
 */
#include "game/services/AdvertisementManager.h"

#include "game/core/PrefManager.h"
#include "game/framework/FelUtil.h"

#include "ServicesFixture.h"

using namespace StudioZorvik;
using namespace StudioZorvik::Analytics;
using servicestest::ServicesFixture;

namespace {

// The first-tap hook is installed before the component exists, so the manager can ask it from its
// first update. The constructor also steps past SDK start-up, and tests can then expect an empty
// console until they act.
class AdvertisementManagerTest : public ServicesFixture {
protected:
    AdvertisementManagerTest() {
        ServicesGameLink::IsRunFirstClickDone = [this] { return firstClick; };
        ads = engine::SceneObject::Create("ads")->AddComponent<AdvertisementManager>();
        Step(1.1f); // the SDK-ready event
        Observed();
    }
    int InterActivated() const { return engine::PlayerPrefs::GetInt(Felmora::FelUtil::INTER_ACTIVATED, 0); }
    // Counts the lines that mention an impression, each comparison adding 0 or 1. A refused
    // request writes a different line and leaves the number alone.
    int Impressions() const {
        int n = 0;
        for (const auto& line : ConsoleLines())
            n += line.find("int_ad_impression") != std::string::npos;
        return n;
    }

    // The hook reads this on every call, so a test can switch from "not tapped yet" to "tapped" in
    // the middle of a run.
    bool firstClick = false;
    AdvertisementManager* ads = nullptr;
};

TEST_F(AdvertisementManagerTest, StartsTheWrapperWithTheConfiguredIds) {
    EXPECT_TRUE(ads->IsSdkInitialized);
    EXPECT_EQ(ads->AppKey(), "c7a2e05b");
    EXPECT_EQ(ads->InterstitialAdUnits(), std::vector<std::string>{"7e3c1a9f5d0b2e84"});
    EXPECT_EQ(sdk->Ads().AppKey(), "c7a2e05b");
}

TEST_F(AdvertisementManagerTest, DefaultLogicShowsOnlyThroughTheOpenGate) {
    PrefManager::SetLevel(3);
    ads->Init();
    // Twelve is below the interval of 30, so the first request is refused, logged and remembered
    // by setting the flag to 1. The counter is still 12 at the second request, so the flag alone
    // opens the gate, and showing the ad clears it again.
    ads->SetInterCounter(12);
    ads->ShowInterstitial("level_completed");
    EXPECT_EQ(Impressions(), 0);
    EXPECT_EQ(InterActivated(), 1);
    EXPECT_EQ(ConsoleLines().back(),
              "AnalyticsManager-> SendAdNotShown : levelId - 3, duration_since_last_ad - 12, "
              "interstitial_interval - 30");
    ads->ShowInterstitial("level_completed"); // the flag lets the next one through
    EXPECT_EQ(Impressions(), 1);
    EXPECT_EQ(InterActivated(), 0);
}

// The level check comes before everything else: the availability callback isn't asked, and not
// even the "not shown" line that a closed gate writes appears.
TEST_F(AdvertisementManagerTest, BelowTheStartingLevelNothingHappens) {
    PrefManager::SetLevel(1);
    bool asked = false;
    ads->ShowInterstitial("level_completed", {}, {}, {}, [&](bool) { asked = true; });
    ads->ShowInter2(ADType::RetryButton);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(ConsoleLines().empty());
}

TEST_F(AdvertisementManagerTest, PacingCounterCountsPlayAfterTheFirstTapOnly) {
    PrefManager::SetLevel(3);
    ads->Init();
    // Five seconds pass before the first tap and must not count. The 32 seconds after it bring the
    // counter to the interval of 30, which opens the gate without the flag.
    Step(5.0f);
    EXPECT_EQ(ads->InterCounter(), 0);
    firstClick = true;
    Step(32.0f);
    EXPECT_GE(ads->InterCounter(), 30);
    ads->ShowInterstitial("level_failed");
    EXPECT_EQ(Impressions(), 1);
    ads->Init();
    EXPECT_EQ(ads->InterCounter(), 0);
}

// With the list "1,0,1", levels 1 and 2 read their own entries. From level 3 the last two
// alternate, starting from the end: level 3 reads the final 1, level 4 the 0 before it and level 5
// the final 1 again.
TEST_F(AdvertisementManagerTest, LevelBasedDecisionsFollowTheListAndItsRepeatedTail) {
    Remote("int_on_level_win", "1,0,1");
    Remote("repeat_last_level", "2");
    struct Case {
        int level;
        bool shows;
    };
    // Level 3 and on repeat the last two entries: 3 -> 1, 4 -> 2, 5 -> 1.
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{3, true}, Case{4, false}, Case{5, true}})
        EXPECT_EQ(AdvertisementManager::LevelBasedShows(c.level, "level_completed"), c.shows) << c.level;
    // A repeat longer than the list reaches outside it: nothing is shown, nothing breaks.
    Remote("repeat_last_level", "5");
    EXPECT_FALSE(AdvertisementManager::LevelBasedShows(3, "level_completed"));
    // With no repeated tail, level 4 lies past the three entries and shows nothing.
    Remote("repeat_last_level", "0");
    EXPECT_FALSE(AdvertisementManager::LevelBasedShows(4, "level_completed"));
    EXPECT_FALSE(AdvertisementManager::LevelBasedShows(1, "bonus_level_completed"));
    // Failures show an ad when the fail count is a multiple of the frequency: with 2, the third
    // failure is passed over and the fourth shows.
    Remote("int_on_level_fail_frequency", "2");
    PrefManager::SetFailCount(3);
    EXPECT_FALSE(AdvertisementManager::LevelBasedShows(1, "level_failed"));
    PrefManager::SetFailCount(4);
    EXPECT_TRUE(AdvertisementManager::LevelBasedShows(1, "level_failed"));
    // The fail count is still 4 here. Zero means no ads on failure and needs its own handling,
    // since an integer remainder by zero is undefined in C++.
    Remote("int_on_level_fail_frequency", "0");
    EXPECT_FALSE(AdvertisementManager::LevelBasedShows(1, "level_failed"));
}

TEST_F(AdvertisementManagerTest, LevelBasedLogicSwitchedOnLaterIsReadWhenUsed) {
    // These settings arrive after the manager has been built and started, so a copy taken at
    // start-up would miss them and the default logic would run instead.
    Remote("int_show_logic", "level_based");
    Remote("int_on_level_win", "1,0,1");
    Remote("repeat_last_level", "2");
    Remote("InterStartingLevel", "1");
    PrefManager::SetLevel(2);
    // The flag opens the pacing gate, so the refusal at level 2 can come only from the list's 0.
    // It stays set and lets the level 3 request through.
    engine::PlayerPrefs::SetInt(Felmora::FelUtil::INTER_ACTIVATED, 1);
    ads->ShowInterstitial("level_completed");
    EXPECT_EQ(Impressions(), 0);
    EXPECT_EQ(InterActivated(), 1); // "nothing" changes no preference
    PrefManager::SetLevel(3);
    ads->ShowInterstitial("level_completed");
    EXPECT_EQ(Impressions(), 1);
    Step(3.2f); // the interstitial closes
    // A closed gate under level_based is refused before the list is read.
    ads->ShowInterstitial("level_completed");
    EXPECT_EQ(InterActivated(), 1);
    ASSERT_FALSE(ConsoleLines().empty());
    EXPECT_NE(ConsoleLines().back().find("SendAdNotShown"), std::string::npos);
}

TEST_F(AdvertisementManagerTest, ClosedInterstitialCountsReportsAndCallsBack) {
    PrefManager::SetLevel(3);
    // Starting at 29, the first closed ad reaches the cap of 30 and the second must leave it
    // there.
    PrefManager::SetTotalWatchedInterCount(29);
    std::vector<AppClosedLocation> locations;
    ServicesGameLink::SetAppClosedLocation = [&](AppClosedLocation l) { locations.push_back(l); };
    int restored = 0, finished = 0;
    ServicesGameLink::SetPreviousAppClosedLocation = [&] { ++restored; };
    engine::PlayerPrefs::SetInt(Felmora::FelUtil::INTER_ACTIVATED, 1);
    for (int i = 0; i < 2; ++i) {
        // Showing an ad uses up the flag, so it is set again for every round; otherwise the second
        // request would meet a closed gate.
        engine::PlayerPrefs::SetInt(Felmora::FelUtil::INTER_ACTIVATED, 1);
        ads->ShowInterstitial("level_completed", [&] { ++finished; });
        Step(3.2f);
    }
    EXPECT_EQ(PrefManager::TotalWatchedInterCount(), 30); // capped
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(restored, 2);
    EXPECT_EQ(locations, (std::vector<AppClosedLocation>{AppClosedLocation::interstitial,
                                                         AppClosedLocation::interstitial}));
    ASSERT_FALSE(ConsoleLines().empty());
    EXPECT_NE(ConsoleLines().back().find("int_ad_completed, source - level_completed"), std::string::npos);
}

TEST_F(AdvertisementManagerTest, RewardedResultsRunInOrderAndResetThePacing) {
    struct Case {
        const char* result;
        const char* placement;
        std::string callback;
        const char* reported; // empty: no completion reported
    };
    // The skipped and failed rows show that the pacing resets whatever the outcome. The
    // ShopADButton row finishes normally, and its callbacks run, but no completion line is
    // expected for it.
    for (const Case& c : {Case{"Finished", "fever_button", "finished", "rw_ad_completed"},
                          Case{"Finished", "ShopADButton", "finished", ""},
                          Case{"Skipped", "fever_button", "skipped", "rw_ad_skipped"},
                          Case{"Failed", "fever_button", "failed", "rw_ad_failed"}}) {
        sdk->Settings().Set("ads/rewarded_result", c.result);
        // The counter and the flag start away from zero, so the zeros checked after the ad prove a
        // reset.
        ads->SetInterCounter(20);
        engine::PlayerPrefs::SetInt(Felmora::FelUtil::INTER_ACTIVATED, 1);
        Observed();
        std::vector<std::string> order;
        int anyCompleted = 0;
        auto h = ZorvikHandler<>(
            [&] {
                order.push_back("any");
                ++anyCompleted;
            },
            "any");
        // The event is static while the handler refers to variables of this loop pass. It has to
        // come off again before the pass ends, or the next rewarded ad would call it with dangling
        // references.
        AdvertisementManager::OnAnyRewardedCompleted += h;
        ads->ShowRewarded(
            c.placement, nullptr, [&] { order.push_back("finished"); }, [&] { order.push_back("skipped"); },
            [&] { order.push_back("failed"); },
            [&](bool available) { order.push_back(available ? "yes" : "no"); });
        Step(3.2f);
        AdvertisementManager::OnAnyRewardedCompleted -= h;
        // The availability answer comes first, then the one callback for the outcome. The shared
        // event follows last, and only when the video was finished.
        std::vector<std::string> expected{"yes", c.callback};
        if (c.callback == "finished") expected.push_back("any");
        EXPECT_EQ(order, expected) << c.result << " " << c.placement;
        EXPECT_EQ(ads->InterCounter(), 0);
        EXPECT_EQ(InterActivated(), 0);
        bool reported = false;
        // The length is tested first because searching for an empty string succeeds on every line,
        // which would count as a report in the row that expects none.
        for (const auto& line : ConsoleLines())
            reported |= std::string(c.reported).size() && line.find(c.reported) != std::string::npos;
        EXPECT_EQ(reported, std::string(c.reported).size() > 0) << c.placement;
    }
    // Two of the four videos were finished, yet the total is 4, so skipped and failed ones count
    // as well. Four more would make 8, but the total stops at 6.
    EXPECT_EQ(PrefManager::TotalWatchedRwCount(), 4);
    for (int i = 0; i < 4; ++i) {
        ads->ShowRewarded(
            "x", nullptr, [] {}, [] {}, [] {});
        Step(3.2f);
    }
    EXPECT_EQ(PrefManager::TotalWatchedRwCount(), 6); // capped
}

TEST_F(AdvertisementManagerTest, NoRewardedVideoShowsTheToastAndCallsNothing) {
    sdk->Settings().Set("ads/rewarded_available", false);
    std::string toast;
    ServicesGameLink::AdNotReadyText = [] { return "Ad is not ready"; };
    ServicesGameLink::ShowMessage = [&](const std::string& text, const engine::Transform*) { toast = text; };
    // All four callbacks share this flag, the availability one included: a caller isn't told
    // "false", it hears nothing. Code that waits for an answer before restoring its state would
    // wait forever.
    bool called = false;
    ads->ShowRewarded(
        "fever_button", nullptr, [&] { called = true; }, [&] { called = true; }, [&] { called = true; },
        [&](bool) { called = true; });
    Step(3.2f);
    EXPECT_FALSE(called);
    EXPECT_EQ(toast, "Ad is not ready");
    EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{
                                  "AnalyticsManager-> SendRewardedNotReady : levelId - 1",
                                  "AnalyticsManager-> SendAdIsNotReady : levelId - 1, ad_type - rewarded"}));
}

TEST_F(AdvertisementManagerTest, BannerWaitsForTheMenu) {
    bool menu = false;
    int activated = 0;
    ServicesGameLink::IsMainPanelActive = [&] { return menu; };
    ServicesGameLink::ActivateBanner = [&] { ++activated; };
    // Loading and showing are separate steps. The banner is loaded after this second but stays
    // hidden while the menu hook answers false.
    Step(1.0f); // loaded
    EXPECT_TRUE(ads->bannerLoaded);
    EXPECT_FALSE(sdk->Ads().IsBannerShown());
    // Nothing notifies the manager of the change; it asks the hook again during the next short
    // step, shows the banner and runs the activation hook once.
    menu = true;
    Step(0.1f);
    EXPECT_TRUE(sdk->Ads().IsBannerShown());
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(Calls("publisher", "custom_event").back().args["name"], "show_banner");
}

} // namespace
