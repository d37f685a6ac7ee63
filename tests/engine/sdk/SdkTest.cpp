#include "engine/sdk/Sdk.h"

#include "engine/core/Core.h"
#include "engine/routine/Routine.h"

#include "SdkFixture.h"

#include <algorithm>
#include <filesystem>

using namespace engine;

using SdkTest = testsupport::SdkFixture;

TEST_F(SdkTest, SocialInitFollowsSettings) {
    for (bool succeeds : {true, false}) {
        // Each round builds a new Sdk, so the outcome is set before Init is called on it.
        Make().Settings().Set("social/init_succeeds", succeeds);
        SocialSdk& social = sdk->Social();
        bool completed = false;
        social.Init([&] { completed = true; });
        EXPECT_FALSE(completed);
        Advance(0.3);
        // The callback tells that initialisation has ended, not that it succeeded: it runs in the
        // failing round too, and IsInitialized gives the outcome.
        EXPECT_TRUE(completed);
        EXPECT_EQ(social.IsInitialized(), succeeds);
    }
    sdk->Settings().Set("social/logged_in", true);
    sdk->Settings().Set("social/access_token", "tok");
    // The settings hold a token and a login, but the last round ran with init_succeeds false, and
    // that alone withholds the token.
    EXPECT_FALSE(sdk->Social().AccessToken()); // not initialised in the last round
    sdk->Social().ActivateApp();
    // A missing value to sum is recorded as null rather than left out, as the JSON below shows.
    sdk->Social().LogAppEvent("fail_lvl", std::nullopt, {{"LevelID", 3}});
    auto events = sdk->Recorder().CallsOf("social", "app_event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args.dump(), R"({"name":"fail_lvl","value_to_sum":null,"parameters":{"LevelID":3}})");
}

TEST_F(SdkTest, AttributionAnalyticsAndCrashReportRecordTheirCalls) {
    Make();
    AttributionEvent e("started_level_10_levelid_57");
    // Callback parameters are recorded as a list of name and value pairs, not as an object.
    e.AddCallbackParameter("started_level_10_levelid_57", "57");
    sdk->Attribution().TrackEvent(e);
    EXPECT_EQ(
        sdk->Recorder().CallsOf("attribution")[0].args.dump(),
        R"({"token":"started_level_10_levelid_57","callback_parameters":[["started_level_10_levelid_57","57"]]})");

    AnalyticsSdk& a = sdk->Analytics();
    a.LogEvent("Watched2Rewarded");
    a.LogEvent(AnalyticsSdk::kEventLevelStart, AnalyticsSdk::kParameterLevel, 12);
    // The values are a string, a double and a whole number. Each keeps its kind in the record, so
    // 3 is not written as 3.0.
    a.LogEvent("ad_impression",
               {{"ad_platform", std::string("stand_in")}, {"value", 0.4}, {"count", std::int64_t{3}}});
    auto logged = sdk->Recorder().CallsOf("analytics", "log_event");
    ASSERT_EQ(logged.size(), 3u);
    // The one-parameter form is recorded as an object, while the list form below becomes an array
    // of pairs in the order given.
    EXPECT_EQ(logged[1].args.dump(), R"({"name":"level_start","parameters":{"level":12}})");
    EXPECT_EQ(logged[2].args["parameters"].dump(),
              R"([["ad_platform","stand_in"],["value",0.4],["count",3]])");

    sdk->Settings().Set("analytics/dependency_status", "UnavailableMissing");
    auto check = a.CheckAndFixDependencies();
    // Collection can be switched on while the dependency check is still running, and the failed
    // check does not switch it off again.
    a.SetCollectionEnabled(true);
    EXPECT_FALSE(check->IsDone());
    Advance(0.3);
    ASSERT_TRUE(check->IsDone());
    EXPECT_EQ(check->Result(), DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(a.IsCollectionEnabled());

    sdk->CrashReport().Log("Web Connection Line 161:  boom");
    EXPECT_EQ(sdk->CrashReport().Messages(), std::vector<std::string>{"Web Connection Line 161:  boom"});
    // The Sdk is still alive here, so the message must have reached the file without waiting for
    // shutdown.
    EXPECT_NE(ReadFile(sdk->Recorder().EventsFile("crash_report")).find("boom"), std::string::npos);
}

TEST_F(SdkTest, StoreReviewReportsErrorCodesPerStep) {
    struct Case {
        int requestError;
        int launchError;
        // -1 stands for a launch refused because its request had failed.
        int expectedLaunch;
    };
    // In the last case the request fails with 3, so the launch gives -1 although its own error
    // setting is 0. In the middle case the request succeeds and the launch reports its 7.
    for (Case c : {Case{0, 0, 0}, Case{0, 7, 7}, Case{3, 0, -1}}) {
        Make().Settings().Set("review/request_error", c.requestError);
        sdk->Settings().Set("review/launch_error", c.launchError);
        auto request = sdk->Review().RequestReview();
        Advance(0.3);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Result().errorCode, c.requestError);
        // The launch takes the request's result, so the request has to be done first; a failed
        // result is passed on purpose in the last case.
        auto launch = sdk->Review().LaunchReview(request->Result());
        Advance(0.3);
        ASSERT_TRUE(launch->IsDone());
        EXPECT_EQ(launch->Result(), c.expectedLaunch);
        // A new Sdk each round starts the count at 0, and only a launch that ends with 0 adds to
        // it.
        EXPECT_EQ(sdk->Review().Launched(), c.expectedLaunch == 0 ? 1 : 0);
    }
}

TEST_F(SdkTest, OnlyWebAndStoreLinksAreOpened) {
    std::vector<std::string> opened;
    // The handler collects the links that were let through, so opened shows what would have been
    // opened.
    Make().Urls().SetHandler([&](const std::string& u) { opened.push_back(u); });
    EXPECT_TRUE(sdk->Urls().Open("https://play.example/store?id=1"));
    EXPECT_TRUE(sdk->Urls().Open("market://details?id=hair.runner"));
    EXPECT_FALSE(sdk->Urls().Open("file:///etc/passwd"));
    // An https scheme is not enough: this link also holds a quote, spaces and shell characters,
    // and is refused.
    EXPECT_FALSE(sdk->Urls().Open("https://x.example/\"; rm -rf ~"));
    EXPECT_EQ(opened.size(), 2u);
    // Refused links are recorded as well, so four calls stand against two opened.
    EXPECT_EQ(sdk->Recorder().Count("url", "open"), 4);
}

TEST_F(SdkTest, DebugConsoleListsCallsOnlyOnceStarted) {
    // Recorded before the console starts; it must still be the first line once Start has run.
    Make().Publisher().CustomEvent("before", 1);
    DebugConsole& console = sdk->Console();
    EXPECT_FALSE(console.IsStarted());
    EXPECT_TRUE(console.Lines().empty());
    console.Start();
    sdk->Publisher().CustomEvent("after", 2);
    Log::Info("a log line");
    // The earlier call, the later call and the log line make three. The check allows more, as
    // other lines may be listed too.
    ASSERT_GE(console.Lines().size(), 3u);
    EXPECT_NE(console.Lines()[0].find("before"), std::string::npos);
    bool sawAfter = false;
    bool sawLog = false;
    for (const std::string& l : console.Lines()) {
        // The quotes are part of the search, so the word is matched as a JSON string in the
        // recorded arguments.
        sawAfter |= l.find("\"after\"") != std::string::npos;
        sawLog |= l == "log: a log line";
    }
    EXPECT_TRUE(sawAfter);
    EXPECT_TRUE(sawLog);
    console.Stop();
    // The count is taken after Stop and compared with itself, so the test does not depend on
    // whether Stop keeps the lines.
    size_t n = console.Lines().size();
    Log::Info("ignored");
    EXPECT_EQ(console.Lines().size(), n);
}

namespace {
// Asks for push permission from inside a routine, as a game component would, and leaves the answer
// in its fields. It finds the SDK through SdkSystem::Find, so an engine with that system must be
// current when the routine runs.
class Asker : public Component {
public:
    bool accepted = false;
    // Set last, after accepted, so accepted is meaningful once this is true.
    bool done = false;
    Routine Ask() {
        // The lambda below holds its own copy of the task, so the task is still there while the
        // routine is suspended.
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
    // A new engine has no SdkSystem of its own; Find gives null until one is added.
    Engine engine;
    EXPECT_EQ(SdkSystem::Find(), nullptr);
    engine.AddSystem(std::make_unique<SdkSystem>(options));
    ASSERT_NE(SdkSystem::Find(), nullptr);
    Time::SetTimeScale(0); // a paused game still hears back from its prompts and ads
    auto* asker = SceneObject::Create("asker")->AddComponent<Asker>();
    asker->StartRoutine(asker->Ask());
    // At most 40 steps of 0.05 s, about two seconds, so a prompt that is never answered ends in a
    // failed check and not in an endless loop.
    for (int i = 0; i < 40 && !asker->done; ++i)
        engine.Step(0.05f);
    EXPECT_TRUE(asker->done);
    EXPECT_TRUE(asker->accepted);
}

TEST_F(SdkTest, TheRecorderKeepsOnlyTheRecentCallsWhenAskedButCountsThemAll) {
    struct Case {
        // The limit handed to the recorder; 0 means no limit.
        std::size_t keep;
        std::size_t kept;
        int firstKept;
    };
    // Ten calls are made. With a limit of 4, calls 7 to 10 remain, so the first kept is 7; with 0
    // or 10 all remain, and with 1 only call 10.
    for (const Case& c : {Case{0, 10, 1}, Case{4, 4, 7}, Case{10, 10, 1}, Case{1, 1, 10}}) {
        SdkRecorder recorder({}, c.keep);
        // Odd numbers go to "ads" and even ones to "push", five each.
        for (int i = 1; i <= 10; ++i)
            recorder.Record(i % 2 ? "ads" : "push", "call", {{"i", i}});
        ASSERT_EQ(recorder.Calls().size(), c.kept) << c.keep;
        EXPECT_EQ(recorder.Calls().front().sequence, c.firstKept) << c.keep;
        EXPECT_EQ(recorder.Calls().back().sequence, 10) << c.keep;
        // With a limit of 1 the one kept call is number 10, a push, and the ads count is still 5:
        // counts are not taken from the kept list.
        EXPECT_EQ(recorder.Count("ads", "call"), 5) << c.keep;
        // An empty call name counts all calls of that SDK.
        EXPECT_EQ(recorder.Count("ads", ""), 5) << c.keep;
        EXPECT_EQ(recorder.Count("push", "other"), 0) << c.keep;
        recorder.Clear();
        // Clear resets the counts along with the kept calls.
        EXPECT_EQ(recorder.Count("ads", "call"), 0);
        EXPECT_TRUE(recorder.Calls().empty());
    }
}

TEST_F(SdkTest, AFailedEventWriteIsReportedOnceAndLeavesOnlyWholeLines) {
    std::vector<std::string> errors;
    const int listener = Log::AddListener([&](const LogLine& l) {
        if (l.channel == LogChannel::Error) errors.push_back(l.text);
    });
    SdkRecorder recorder(root / "data");
    recorder.Record("ads", "show", {{"n", 1}});
    const std::filesystem::path file = recorder.EventsFile("ads");
    // A full disk: the events file of another SDK is a device that takes no byte.
    std::filesystem::create_symlink("/dev/full", recorder.EventsFile("push"));
    // The link is in place before the first push record, so the recorder opens the device and both
    // of these writes fail.
    recorder.Record("push", "register", {{"n", 2}});
    recorder.Record("push", "register", {{"n", 3}});
    ASSERT_EQ(errors.size(), 1u) << "one line for a run of failures";
    EXPECT_NE(errors[0].find("push.jsonl"), std::string::npos) << errors[0];
    EXPECT_EQ(recorder.Count("push", "register"), 2) << "kept in memory all the same";
    // A failing push file does not hold back the ads file.
    recorder.Record("ads", "show", {{"n", 4}});
    recorder.Record("ads", "show", {{"n", 5}});
    Log::RemoveListener(listener);
    const std::string text = ReadFile(file);
    // Three ads records, with n 1, 4 and 5, make three lines; the push records went to another
    // file.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.find("\"n\":5"), std::string::npos) << "written at once, the file kept open";
}
