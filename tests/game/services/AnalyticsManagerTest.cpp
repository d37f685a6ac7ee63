/*
 * Drives the analytics facade and reads the result from the SDK recorder, the console lines and
 * the stored preferences. A call passes through publisher, social, attribution and analytics in
 * that order and reaches the debug console last, when that is attached. The order matters because
 * the back-ends share one parameter map, which an earlier one can change for those after it.
 * Preferences and static settings that the facade reads when it is made must be set before the
 * first Analytics() call.
 */
#include "game/services/AnalyticsManager.h"

#include "game/core/PrefManager.h"

#include "ServicesFixture.h"

using namespace StudioZorvik;
using namespace StudioZorvik::Analytics;
using servicestest::ServicesFixture;

namespace {

class AnalyticsManagerTest : public ServicesFixture {};

TEST_F(AnalyticsManagerTest, LevelStartedReachesTheBackEndsInTheFixedOrder) {
    ServicesGameLink::LevelDesignId = [] { return 57; };
    auto* a = Observed();
    a->SendLevelStarted(10);

    std::vector<std::string> order;
    // Each entry is SDK, method and name, or the token where there is no name. The publisher's
    // level start has neither, so its entry ends in a colon.
    for (const engine::SdkCall& c : sdk->Recorder().Calls())
        order.push_back(c.sdk + ":" + c.call + ":" + c.args.value("name", c.args.value("token", "")));
    EXPECT_EQ(order, (std::vector<std::string>{"publisher:level_started:", "social:app_event:started_level",
                                               "attribution:track_event:hx2mwe",
                                               "attribution:track_event:started_level_10_levelid_57",
                                               "analytics:log_event:level_start"}));
    // The debug-console back-end comes last, after every SDK call.
    EXPECT_EQ(ConsoleLines(), std::vector<std::string>{"AnalyticsManager-> SendLevelStarted : levelId - 10"});
}

TEST_F(AnalyticsManagerTest, WithoutTheDebugConsoleNothingIsLogged) {
    Analytics()->SendPanelPopped(3, "offer");
    EXPECT_TRUE(ConsoleLines().empty());
    EXPECT_EQ(Calls("publisher", "custom_event").back().args["name"], "offer_popped");
    // Attaching and detaching again must leave the facade as silent as one that never had the
    // console.
    Analytics()->EnableDebugConsoleAnalytics(true);
    Analytics()->EnableDebugConsoleAnalytics(false);
    Analytics()->SendPanelPopped(3, "offer");
    EXPECT_TRUE(ConsoleLines().empty());
}

TEST_F(AnalyticsManagerTest, ADevelopmentBuildAttachesTheDebugConsoleWhenTheFacadeIsMade) {
    // Read when the facade is made, so it has to be set before the first Analytics() call.
    AnalyticsManager::AttachDebugConsoleAtCreation = true;
    Analytics()->SendPanelPopped(3, "offer");
    // The flag is static and would carry over into later tests. It is reset before the assertions,
    // as a failing ASSERT leaves the test at once.
    AnalyticsManager::AttachDebugConsoleAtCreation = false;
    // From the facade's first step on (its play-time record) to the call made.
    ASSERT_FALSE(ConsoleLines().empty());
    // The new facade records a first minute at once, so the total goes from 0 to 60 seconds and is
    // reported as time 1.
    EXPECT_EQ(ConsoleLines().front(), "AnalyticsManager-> SendTimeSpentInApp : levelId - 1, time - 1");
    EXPECT_EQ(ConsoleLines().back(), "AnalyticsManager-> SendScreenPopped : levelId - 3, panelType - offer");
}

// Level 20 is a social milestone and 25 is not. At 20 the social back-end leaves only its own
// Level entry in the map, so the console prints that in place of stop_count and LevelID. At 25 the
// caller's entries come through whole.
TEST_F(AnalyticsManagerTest, SocialMilestoneEmptiesTheSharedMapForTheLaterBackEnds) {
    struct Case {
        int level;
        std::string consoleLine;
    };
    for (const Case& c :
         {Case{20, "AnalyticsManager-> SendLevelCompleted : levelId - 20, Level - 20"},
          Case{25, "AnalyticsManager-> SendLevelCompleted : levelId - 25, stop_count - 2, LevelID - "
                   "level_4"}}) {
        auto* a = Observed();
        a->SendLevelCompleted(c.level, AnalyticsParameters{{"stop_count", 2}, {"LevelID", "level_4"}});
        // The publisher, first, saw the caller's full map.
        auto completed = Calls("publisher", "level_completed");
        ASSERT_EQ(completed.size(), 1u);
        EXPECT_EQ(completed[0].args["params"]["ints"]["stop_count"], 2);
        EXPECT_EQ(ConsoleLines(), std::vector<std::string>{c.consoleLine}) << c.level;
    }
}

// The limit is 1260 seconds, or 21 minutes, and is looked at when recording starts, not at each
// minute. A stored 1259 therefore still records: it becomes 1319 at creation and 1379 a minute
// later, although both are past the limit. A stored 1260 stays as it is.
TEST_F(AnalyticsManagerTest, PlayTimeRecorderRunsOnlyBelowTheLimitAndCountsGameTime) {
    struct Case {
        int stored;
        bool records;
        int afterCreation;
    };
    for (const Case& c : {Case{0, true, 60}, Case{1259, true, 1319}, Case{1260, false, 1260}}) {
        Restart();
        // Stored after the restart and before Analytics(), because the facade decides from this
        // total whether to record.
        PrefManager::SetTotalTimeSpentInApp(c.stored);
        EXPECT_EQ(Analytics()->IsPlayTimeRecording(), c.records) << c.stored;
        EXPECT_EQ(PrefManager::TotalTimeSpentInApp(), c.afterCreation) << c.stored;
        // Slightly over a minute, so that exactly one more tick falls within the step.
        Step(60.1f);
        EXPECT_EQ(PrefManager::TotalTimeSpentInApp(), c.afterCreation + (c.records ? 60 : 0)) << c.stored;
        // With game time stopped, two further minutes must add nothing. The next case relies on
        // Restart to get time running again.
        engine::Time::SetTimeScale(0);
        Step(120.0f);
        EXPECT_EQ(PrefManager::TotalTimeSpentInApp(), c.afterCreation + (c.records ? 60 : 0)) << c.stored;
    }
}

TEST_F(AnalyticsManagerTest, PlayTimeMinutesReachTheMilestoneBackEnds) {
    // 1080 seconds and the minute added at creation make 1140, which is minute 19. The step below
    // brings 1200, minute 20.
    PrefManager::SetTotalTimeSpentInApp(1080); // the first run reports minute 19
    Analytics();
    Step(60.1f); // minute 20
    auto social = Calls("social", "app_event");
    ASSERT_FALSE(social.empty());
    EXPECT_EQ(social.back().args["name"], "Time Spent in App 20");
    auto attribution = Calls("attribution", "track_event");
    // A single call shows that minute 19 sent nothing to attribution.
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0].args["token"], "mvq2ta");
}

TEST_F(AnalyticsManagerTest, PausingReportsTheLocationAndResumingNothing) {
    ServicesGameLink::CurrentAppClosedLocation = [] { return AppClosedLocation::shop_menu; };
    auto* a = Observed();
    a->OnApplicationPause(true);
    a->OnApplicationPause(false);
    a->OnApplicationPause(true);
    auto closed = Calls("publisher", "custom_event");
    // Two pauses with a resume between them give two reports, so the resume adds none and a
    // repeated pause is not filtered out.
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0].args["name"], "app_closed");
    EXPECT_EQ(closed[0].args["params"]["strings"]["where"], "shop_menu");
    // With no function to ask for the location, the report falls back to undefined.
    ServicesGameLink::CurrentAppClosedLocation = {};
    a->OnApplicationQuit();
    EXPECT_EQ(Calls("publisher", "custom_event").back().args["params"]["strings"]["where"], "undefined");
}

TEST_F(AnalyticsManagerTest, AdClicksAreReportedAsAdTapped) {
    // The facade must exist before the clicks are raised, and its console must be attached to
    // print them.
    auto* a = Observed();
    (void)a;
    sdk->Ads().OnInterstitialClicked.Raise();
    sdk->Ads().OnRewardedClicked.Raise();
    EXPECT_EQ(ConsoleLines(),
              (std::vector<std::string>{"AnalyticsManager-> SendAdTapped : levelId - 1, adType - int",
                                        "AnalyticsManager-> SendAdTapped : levelId - 1, adType - rw"}));
}

} // namespace
