/*
 * Sends requests from the web component to a fake HTTP server and checks which ResponseResult each
 * ending becomes, that the callback runs once, and what reaches the crash report and the log.
 * Requests are held until Initialize, after which a test steps the frame loop until its callback
 * has fired, often stepping a little longer to catch a second call. A closing suite checks the
 * remote switch that decides whether crash reports and analytics have a back-end.
 */
#include "game/services/ZorvikWebConnectionRequests.h"

#include "game/services/CrashAnalyticsManager.h"

#include "ServicesFixture.h"
#include "support/FakeWebServer.h"

#include <stdexcept>

using namespace StudioZorvik;
using namespace StudioZorvik::Analytics;
using namespace StudioZorvik::WebConnection;
using servicestest::ServicesFixture;
using Mode = testsupport::FakeWebServer::Mode;

namespace {

struct Reply {
    bool allowed = false;
    std::string reason;
};
HR_JSON_RECORD(Reply, allowed, reason)

struct Request {
    std::string username;
};
HR_JSON_RECORD(Request, username)

class ZorvikWebConnectionTest : public ServicesFixture {
protected:
    // The fake gets the same secret and game id that the fixture wrote to the credentials file, so
    // it can check the signatures.
    ZorvikWebConnectionTest() : server(servicestest::kSecret, servicestest::kGameId) {
        sdk->Settings().Set("hosts/publisher_api", server.Url());
        // The probe uses the same fake, so SetMode decides its answer as well.
        sdk->Settings().Set("hosts/connectivity_probe", server.Url() + "/v2/time");
        // Tests that read CrashLogs need the crash manager running before a request can fail.
        CrashAnalyticsManager::Instance()->Initialize();
        // Left uninitialized on purpose: each test calls Initialize itself, and one checks what
        // happens before that.
        web = engine::SceneObject::Create("web")->AddComponent<ZorvikWebConnection>();
    }

    // Calls are counted rather than flagged so that a double callback shows, and the result starts
    // as Undefined so that a callback never made cannot pass for a mapped status.
    struct Outcome {
        int calls = 0;
        ResponseResult result = ResponseResult::Undefined;
        std::optional<Reply> reply;
    };
    // The callback keeps a reference to the Outcome, which therefore has to outlive the request.
    ZorvikWebConnection::ResponseAction<Reply> Into(Outcome& o) {
        return [&o](ResponseResult r, std::optional<Reply> reply) {
            ++o.calls;
            o.result = r;
            o.reply = std::move(reply);
        };
    }
    std::vector<std::string> CrashLogs() const { return sdk->CrashReport().Messages(); }

    testsupport::FakeWebServer server;
    ZorvikWebConnection* web = nullptr;
};

TEST_F(ZorvikWebConnectionTest, SignedPostIsAnsweredAndMapped) {
    web->Initialize();
    Outcome o;
    web->PostRequest<Reply>(server.Url() + "/v2/user/pf", Request{"x"}, Into(o));
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
    auto received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].signatureOk);
    EXPECT_EQ(o.calls, 1);
    // The fake's name filter answers 400 to a body without "data": decoded body kept.
    EXPECT_EQ(o.result, ResponseResult::BadRequest);
    ASSERT_TRUE(o.reply.has_value());
    // False is also the field's default, so the has_value check above is what proves that the body
    // was decoded.
    EXPECT_FALSE(o.reply->allowed);
}

TEST_F(ZorvikWebConnectionTest, StatusesMapTheSameForPostAndGet) {
    web->Initialize();
    // Of these endings only 400 hands over a record. 503 and a closed connection both give Fail
    // and differ only in their log line.
    struct Case {
        Mode mode;
        ResponseResult result;
        bool hasRecord;
        const char* logLine;
    };
    ZorvikLogger::ActivateDevelopmentLogs(true);
    for (const Case& c :
         {Case{Mode::Status400, ResponseResult::BadRequest, true, "WebConnection: BadRequest"},
          Case{Mode::Status404, ResponseResult::NotFound, false, "WebConnection: NotFound"},
          Case{Mode::Status500, ResponseResult::InternalServerError, false,
               "WebConnection: Internal Server Error"},
          Case{Mode::Status503, ResponseResult::Fail, false, "Web Connection Else State"},
          Case{Mode::Close, ResponseResult::Fail, false, "WebConnection: Network Error"}}) {
        server.SetMode(c.mode);
        for (bool post : {true, false}) {
            // Cleared for each request, so the line logged for the POST cannot satisfy the check
            // for the GET.
            log.Clear();
            Outcome o;
            if (post)
                web->PostRequest<Reply>(server.Url() + "/v2/user/pf", Request{"x"}, Into(o));
            else
                web->GetRequest<Reply>(server.Url() + "/v2/time", Into(o));
            ASSERT_TRUE(StepUntil([&] { return o.calls > 0; })) << c.logLine;
            // Gives a wrong second callback time to arrive before the count is checked.
            Step(0.1f);
            EXPECT_EQ(o.calls, 1) << c.logLine;
            EXPECT_EQ(o.result, c.result) << c.logLine << (post ? " POST" : " GET");
            EXPECT_EQ(o.reply.has_value(), c.hasRecord) << c.logLine;
            EXPECT_TRUE(log.Contains(engine::LogChannel::Info, c.logLine)) << c.logLine;
        }
    }
}

TEST_F(ZorvikWebConnectionTest, UndecodableReplyFailsOnceAndIsReported) {
    web->Initialize();
    server.SetMode(Mode::Garbage);
    Outcome o;
    web->PostRequest<Reply>(server.Url() + "/v2/user/pf", Request{"x"}, Into(o));
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
    Step(0.1f);
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.result, ResponseResult::Fail);
    ASSERT_EQ(CrashLogs().size(), 1u);
    // A result of 0 from rfind with position 0 means the message starts with this text; whatever
    // follows it is left open.
    EXPECT_EQ(CrashLogs()[0].rfind("Web Connection Line 161:  reply does not decode", 0), 0u)
        << CrashLogs()[0];
}

TEST_F(ZorvikWebConnectionTest, ThrowingCallbackIsCalledOnceAndReported) {
    web->Initialize();
    int calls = 0;
    web->GetRequest<Reply>(server.Url() + "/v2/time", [&](ResponseResult, std::optional<Reply>) {
        ++calls;
        // The exception must be caught by the component: it may not escape from the frame loop,
        // nor lead to a second call with Fail. Its text ends up behind the tag in the report.
        throw std::runtime_error("caller broke");
    });
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    Step(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CrashLogs(), std::vector<std::string>{"Web Connection Line 95:  caller broke"});
}

TEST_F(ZorvikWebConnectionTest, RequestsWaitForInitialize) {
    Outcome o;
    web->GetRequest<Reply>(server.Url() + "/v2/time", Into(o));
    Step(0.2f);
    // Ten frames have passed and the server has seen nothing, so the request is held back rather
    // than sent or failed.
    EXPECT_TRUE(server.Requests().empty());
    web->Initialize();
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
    EXPECT_EQ(o.result, ResponseResult::Success);
    // An empty body counts as success without a record, whereas a body that does not decode gives
    // Fail.
    EXPECT_FALSE(o.reply.has_value()); // 200 with an empty body
}

TEST_F(ZorvikWebConnectionTest, ARequestDroppedWithItsComponentStillCallsBackOnce) {
    struct Case {
        const char* name;
        bool initialized; // false: dropped while waiting for Initialize, true: while the reply is on its way
    };
    for (const Case& c : {Case{"before Initialize", false}, Case{"awaiting the reply", true}}) {
        SCOPED_TRACE(c.name);
        // The server gives no answer in this mode, so the callbacks below can come only from the
        // destruction of the component.
        server.SetMode(Mode::Silent);
        auto* component = engine::SceneObject::Create("web2")->AddComponent<ZorvikWebConnection>();
        if (c.initialized) component->Initialize();
        Outcome post, get;
        component->PostRequest<Reply>(server.Url() + "/v2/user/pf", Request{"x"}, Into(post));
        component->GetRequest<Reply>(server.Url() + "/v2/time", Into(get));
        Step(0.1f);
        EXPECT_EQ(post.calls + get.calls, 0);
        // Destroying the object must end both requests with Fail. Their callbacks refer to post
        // and get, which live only for this round of the loop.
        engine::Object::Destroy(component->GetSceneObject());
        Step(0.1f);
        EXPECT_EQ(post.calls, 1);
        EXPECT_EQ(post.result, ResponseResult::Fail);
        EXPECT_EQ(get.calls, 1);
        EXPECT_EQ(get.result, ResponseResult::Fail);
        Step(0.5f);
        EXPECT_EQ(post.calls + get.calls, 2) << "once only";
    }
}

TEST_F(ZorvikWebConnectionTest, NameFilterReportsAnswerAndReachability) {
    // The language chosen here appears as "IW" in the body checked at the end.
    sdk->Publisher().SetSystemLanguage("Hebrew");
    web->Initialize();
    struct Case {
        Mode mode;
        std::string name;
        bool allowed, reached;
    };
    // The two answers are separate: a 500 still counts as reached although the name is not
    // allowed, and only the closed connection counts as not reached.
    for (const Case& c :
         {Case{Mode::Normal, "tressa", true, true}, Case{Mode::Normal, "rude", false, true},
          Case{Mode::Status500, "tressa", false, true}, Case{Mode::Close, "tressa", false, false}}) {
        server.SetMode(c.mode);
        std::optional<bool> allowed, reached;
        web->CheckNameRequest(
            c.name, [&](bool a) { allowed = a; }, [&](bool r) { reached = r; });
        // Only the second callback is awaited, so the first must have run by the same frame for
        // the comparison below to hold.
        ASSERT_TRUE(StepUntil([&] { return reached.has_value(); }));
        EXPECT_EQ(allowed, c.allowed) << c.name;
        EXPECT_EQ(reached, c.reached) << c.name;
    }
    auto first = server.Requests().front();
    EXPECT_EQ(first.path, "/v2/user/pf");
    // The value of "data" is itself JSON text, which is why its quotes are escaped.
    EXPECT_EQ(first.body, R"({"data":"{\"username\":\"tressa\",\"lang\":\"IW\"}"})");
}

TEST_F(ZorvikWebConnectionTest, NothingSecretReachesTheLog) {
    ZorvikLogger::ActivateDevelopmentLogs(false);
    web->Initialize();
    Outcome o;
    // The user name is looked for in the log too, along with the game secret and the authorization
    // header.
    web->PostRequest<Reply>(server.Url() + "/v2/user/pf", Request{"secret-name"}, Into(o));
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
    for (const engine::LogLine& line : log.All()) {
        EXPECT_EQ(line.text.find(servicestest::kSecret), std::string::npos);
        EXPECT_EQ(line.text.find("secret-name"), std::string::npos);
        EXPECT_EQ(line.text.find("Authorization"), std::string::npos);
    }
}

TEST_F(ZorvikWebConnectionTest, ProbeAnswersTrueOnlyForAnErrorFreeReply) {
    web->Initialize();
    // A 404 gives false here even though the server replied, unlike the reachability answer of the
    // name filter.
    for (auto [mode, expected] :
         {std::pair{Mode::Normal, true}, std::pair{Mode::Status404, false}, std::pair{Mode::Close, false}}) {
        server.SetMode(mode);
        std::optional<bool> available;
        web->CheckInternetConnection([&](bool a) { available = a; });
        ASSERT_TRUE(StepUntil([&] { return available.has_value(); }));
        EXPECT_EQ(*available, expected);
    }
}

class CrashReportingTest : public ServicesFixture {};

TEST_F(CrashReportingTest, RemoteSwitchDecidesWhetherTheBackEndExists) {
    for (bool enabled : {false, true}) {
        // The new engine comes first because Remote writes to the current SDK, and the switch has
        // to be set before Initialize reads it.
        Restart();
        Remote("is_firebase_enabled", enabled ? "true" : "false");
        auto* crash = CrashAnalyticsManager::Instance();
        crash->Initialize();
        EXPECT_EQ(crash->GetSceneObject()->GetTransform()->Find("FirebaseCrashAnalyticsManager") != nullptr,
                  enabled);
        CrashAttributes attributes{{"k", "v"}};
        crash->SendCrashLog("Web Connection Line 161: ", std::runtime_error("boom"), &attributes);
        crash->SendLog("plain");
        std::vector<std::string> expected;
        // With the switch off both calls are accepted and leave no message. The two blanks before
        // "boom" are the one ending the tag and the one that joins the parts.
        if (enabled) expected = {"Web Connection Line 161:  boom", "plain"};
        EXPECT_EQ(sdk->CrashReport().Messages(), expected);
        Step(0.5f); // the dependency check completes
        EXPECT_EQ(sdk->Analytics().IsCollectionEnabled(), enabled);
        EXPECT_EQ(sdk->Analytics().IsInitialized(), enabled);
    }
}

} // namespace
