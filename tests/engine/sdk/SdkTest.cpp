#include "engine/sdk/Sdk.h"

#include "engine/core/Core.h"
#include "engine/routine/Routine.h"

#include "SdkFixture.h"

using namespace engine;

using SdkTest = testsupport::SdkFixture;

TEST_F(SdkTest, SocialInitFollowsSettings) {
    for (bool succeeds : {true, false}) {
        Make().Settings().Set("social/init_succeeds", succeeds);
        SocialSdk& social = sdk->Social();
        bool completed = false;
        social.Init([&] { completed = true; });
        EXPECT_FALSE(completed);
        Advance(0.3);
        EXPECT_TRUE(completed);
        EXPECT_EQ(social.IsInitialized(), succeeds);
    }
    sdk->Settings().Set("social/logged_in", true);
    sdk->Settings().Set("social/access_token", "tok");
    EXPECT_FALSE(sdk->Social().AccessToken()); // not initialised in the last round
    sdk->Social().ActivateApp();
    sdk->Social().LogAppEvent("fail_lvl", std::nullopt, {{"LevelID", 3}});
    auto events = sdk->Recorder().CallsOf("social", "app_event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args.dump(), R"({"name":"fail_lvl","value_to_sum":null,"parameters":{"LevelID":3}})");
}

TEST_F(SdkTest, AttributionAnalyticsAndCrashReportRecordTheirCalls) {
    Make();
    AttributionEvent e("started_level_10_levelid_57");
    e.AddCallbackParameter("started_level_10_levelid_57", "57");
    sdk->Attribution().TrackEvent(e);
    EXPECT_EQ(
        sdk->Recorder().CallsOf("attribution")[0].args.dump(),
        R"({"token":"started_level_10_levelid_57","callback_parameters":[["started_level_10_levelid_57","57"]]})");

    AnalyticsSdk& a = sdk->Analytics();
    a.LogEvent("Watched2Rewarded");
    a.LogEvent(AnalyticsSdk::kEventLevelStart, AnalyticsSdk::kParameterLevel, 12);
    a.LogEvent("ad_impression",
               {{"ad_platform", std::string("stand_in")}, {"value", 0.4}, {"count", std::int64_t{3}}});
    auto logged = sdk->Recorder().CallsOf("analytics", "log_event");
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[1].args.dump(), R"({"name":"level_start","parameters":{"level":12}})");
    EXPECT_EQ(logged[2].args["parameters"].dump(),
              R"([["ad_platform","stand_in"],["value",0.4],["count",3]])");

    sdk->Settings().Set("analytics/dependency_status", "UnavailableMissing");
    auto check = a.CheckAndFixDependencies();
    a.SetCollectionEnabled(true);
    EXPECT_FALSE(check->IsDone());
    Advance(0.3);
    ASSERT_TRUE(check->IsDone());
    EXPECT_EQ(check->Result(), DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(a.IsCollectionEnabled());

    sdk->CrashReport().Log("Web Connection Line 161:  boom");
    EXPECT_EQ(sdk->CrashReport().Messages(), std::vector<std::string>{"Web Connection Line 161:  boom"});
    EXPECT_NE(ReadFile(sdk->Recorder().EventsFile("crash_report")).find("boom"), std::string::npos);
}

TEST_F(SdkTest, StoreReviewReportsErrorCodesPerStep) {
    struct Case {
        int requestError;
        int launchError;
        int expectedLaunch;
    };
    for (Case c : {Case{0, 0, 0}, Case{0, 7, 7}, Case{3, 0, -1}}) {
        Make().Settings().Set("review/request_error", c.requestError);
        sdk->Settings().Set("review/launch_error", c.launchError);
        auto request = sdk->Review().RequestReview();
        Advance(0.3);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Result().errorCode, c.requestError);
        auto launch = sdk->Review().LaunchReview(request->Result());
        Advance(0.3);
        ASSERT_TRUE(launch->IsDone());
        EXPECT_EQ(launch->Result(), c.expectedLaunch);
        EXPECT_EQ(sdk->Review().Launched(), c.expectedLaunch == 0 ? 1 : 0);
    }
}

TEST_F(SdkTest, OnlyWebAndStoreLinksAreOpened) {
    std::vector<std::string> opened;
    Make().Urls().SetHandler([&](const std::string& u) { opened.push_back(u); });
    EXPECT_TRUE(sdk->Urls().Open("https://play.example/store?id=1"));
    EXPECT_TRUE(sdk->Urls().Open("market://details?id=hair.runner"));
    EXPECT_FALSE(sdk->Urls().Open("file:///etc/passwd"));
    EXPECT_FALSE(sdk->Urls().Open("https://x.example/\"; rm -rf ~"));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(sdk->Recorder().Count("url", "open"), 4);
}

TEST_F(SdkTest, DebugConsoleListsCallsOnlyOnceStarted) {
    Make().Publisher().CustomEvent("before", 1);
    DebugConsole& console = sdk->Console();
    EXPECT_FALSE(console.IsStarted());
    EXPECT_TRUE(console.Lines().empty());
    console.Start();
    sdk->Publisher().CustomEvent("after", 2);
    Log::Info("a log line");
    ASSERT_GE(console.Lines().size(), 3u);
    EXPECT_NE(console.Lines()[0].find("before"), std::string::npos);
    bool sawAfter = false;
    bool sawLog = false;
    for (const std::string& l : console.Lines()) {
        sawAfter |= l.find("\"after\"") != std::string::npos;
        sawLog |= l == "log: a log line";
    }
    EXPECT_TRUE(sawAfter);
    EXPECT_TRUE(sawLog);
    console.Stop();
    size_t n = console.Lines().size();
    Log::Info("ignored");
    EXPECT_EQ(console.Lines().size(), n);
}

namespace {
class Asker : public Component {
public:
    bool accepted = false;
    bool done = false;
    Routine Ask() {
        auto task = SdkSystem::Find()->Push().RequestPermission();
        // A named awaitable: g++ 12 destroys a lambda temporary inside a co_await expression twice.
        WaitUntil answered([task] { return task->IsDone(); });
        co_await answered;
        accepted = task->Result();
        done = true;
    }
};
} // namespace

TEST_F(SdkTest, SystemTicksTheStandInsWithUnscaledTime) {
    Engine engine;
    EXPECT_EQ(SdkSystem::Find(), nullptr);
    engine.AddSystem(std::make_unique<SdkSystem>(options));
    ASSERT_NE(SdkSystem::Find(), nullptr);
    Time::SetTimeScale(0); // a paused game still hears back from its prompts and ads
    auto* asker = SceneObject::Create("asker")->AddComponent<Asker>();
    asker->StartRoutine(asker->Ask());
    for (int i = 0; i < 40 && !asker->done; ++i)
        engine.Step(0.05f);
    EXPECT_TRUE(asker->done);
    EXPECT_TRUE(asker->accepted);
}
