/*
 * Runs HttpClient against servers on the local machine and checks what a caller gets back from
 * good replies, error statuses, lost connections, timeouts, cancelling, bad certificates and
 * oversized bodies. Send starts a request, but its completion and callback are delivered inside
 * Poll, so the tests poll directly or through the PollUntil helpers before they read a response.
 * RequestSigner sits on top, adding the game id and a signature of the body before it posts. The
 * fixture's server knows the same secret and game id as the signers, so it can check what they
 * send.
 */
#include "engine/net/HttpClient.h"
#include "engine/core/Log.h"
#include "engine/net/JsonRecord.h"
#include "engine/net/RequestSigner.h"

#include "support/FakeWebServer.h"
#include "support/PollUntil.h"
#include "support/RawHttpServer.h"
#include "support/TestCertificate.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <thread>

using namespace engine;
using testsupport::FakeWebServer;
using testsupport::PollUntil;
using testsupport::PollUntilDone;

namespace {

// Shared by the fixture's server and the signers that are meant to succeed. A signer with another
// secret gets status 401.
constexpr const char* kSecret = "test-secret";
constexpr const char* kGameId = "test-game";

class HttpClientTest : public ::testing::Test {
protected:
    // These tests provoke errors on purpose, so they are kept off the console. A LogCapture still
    // sees them, and TearDown restores the output even when an assertion ends the test early.
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override { Log::SetStderr(true); }

    HttpResponse Run(HttpRequest request) {
        HttpRequestHandle h = client.Send(std::move(request));
        // ASSERT_TRUE cannot be used here, because it returns without a value and this function
        // has to return a response.
        EXPECT_TRUE(PollUntilDone(client, h));
        return h.Response();
    }

    // Declared before the client and so destroyed after it: the client can close its connections
    // while the server still exists.
    FakeWebServer server{kSecret, kGameId};
    HttpClient client;
};

} // namespace

TEST_F(HttpClientTest, GetReadsStatusBodyAndReplyHeader) {
    server.SetDate("12/25/2026 08:00:00");
    HttpResponse r = Run(HttpRequest::Get(server.Url() + "/v2/time"));
    EXPECT_EQ(r.error, HttpError::None);
    EXPECT_EQ(r.status, 200);
    EXPECT_FALSE(r.IsHttpError());
    // Header names are matched without regard to case, and an absent header gives an empty
    // optional rather than an empty string.
    EXPECT_EQ(r.Header("date"), "12/25/2026 08:00:00");
    EXPECT_EQ(r.Header("DATE"), "12/25/2026 08:00:00");
    EXPECT_FALSE(r.Header("x-missing").has_value());

    server.SetDate("");
    EXPECT_FALSE(Run(HttpRequest::Get(server.Url() + "/v2/time")).Header("date").has_value());
}

TEST_F(HttpClientTest, CompletesOnlyInsidePollOnTheCallingThread) {
    std::thread::id caller = std::this_thread::get_id();
    int calls = 0;
    std::thread::id seen;
    HttpRequestHandle h =
        client.Send(HttpRequest::Get(server.Url() + "/v2/time"), [&](const HttpResponse& r) {
            ++calls;
            seen = std::this_thread::get_id();
            EXPECT_EQ(r.status, 200);
        });
    // No Poll has run yet, so the request counts as unfinished even if the reply has already
    // arrived.
    EXPECT_FALSE(h.IsDone());
    EXPECT_EQ(client.InFlight(), 1);
    ASSERT_TRUE(PollUntilDone(client, h));
    EXPECT_EQ(calls, 1);
    // Since the callback runs on the polling thread, it can change the locals it captured without
    // a lock.
    EXPECT_EQ(seen, caller);
    // A further Poll must not report the finished request again.
    client.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.InFlight(), 0);
}

TEST_F(HttpClientTest, SignedPostCarriesHeadersInOrderWithPublishedSignature) {
    // The signature of this body with this key is a published HMAC-SHA256 test vector (RFC 4231, case 2).
    testsupport::RawHttpServer raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
    RequestSigner signer("game-42", Secret("Jefe"));
    HttpRequestHandle h = signer.Post(client, raw.Url() + "/v2/user/pf", "what do ya want for nothing?", {});
    ASSERT_TRUE(PollUntilDone(client, h));
    EXPECT_EQ(h.Response().status, 200);
    ASSERT_EQ(raw.Requests().size(), 1u);
    std::string request = raw.Requests()[0];
    // A reverse search limited to position 0 is a test for a prefix.
    EXPECT_EQ(request.rfind("POST /v2/user/pf HTTP/1.1\r\n", 0), 0u);
    // The body is 28 characters long and must be the very end of the request, with nothing added
    // after it.
    EXPECT_EQ(request.substr(request.size() - 28), "what do ya want for nothing?");
    // The HTTP library sends headers of its own, such as Host, so the three under test are picked
    // out with their relative order kept.
    std::vector<std::string> ours;
    for (const std::string& line : testsupport::RawHttpServer::HeaderLines(request))
        if (line.rfind("Content-Type:", 0) == 0 || line.rfind("Authorization:", 0) == 0 ||
            line.rfind("GameID:", 0) == 0)
            ours.push_back(line);
    // The signature covers the body alone. It equals the published value although the path and the
    // game id are not part of that vector.
    EXPECT_EQ(ours, (std::vector<std::string>{
                        "Content-Type: application/json",
                        "Authorization: 5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843",
                        "GameID: game-42"}));
}

TEST_F(HttpClientTest, SignedPostIsAcceptedByTheService) {
    RequestSigner signer(kGameId, Secret(kSecret));
    std::string body = R"({"leaderboard_id":"tressvale-leaderboard","user_id":"u1","score":7})";
    HttpRequestHandle h = signer.Post(client, server.Url() + "/api/v1/user/score", body, {});
    ASSERT_TRUE(PollUntilDone(client, h));
    EXPECT_EQ(h.Response().status, 200);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(server.Requests()[0].signatureOk);
    EXPECT_EQ(server.Requests()[0].body, body);

    // The game id and body are the same as before, so the wrong key alone causes the refusal.
    RequestSigner wrong(kGameId, Secret("not-the-secret"));
    h = wrong.Post(client, server.Url() + "/api/v1/user/score", body, {});
    ASSERT_TRUE(PollUntilDone(client, h));
    EXPECT_EQ(h.Response().status, 401);
}

TEST_F(HttpClientTest, WithoutSecretNothingIsSentAndOneErrorIsLogged) {
    LogCapture capture;
    RequestSigner signer(kGameId, Secret());
    std::vector<HttpError> errors;
    // Two posts give two failed answers but one log line, so a game that keeps posting does not
    // fill the log.
    for (int i = 0; i < 2; ++i)
        signer.Post(client, server.Url() + "/api/v1/user/score", "{}",
                    [&](const HttpResponse& r) { errors.push_back(r.error); });
    EXPECT_TRUE(errors.empty()); // still answered through Poll, like any request
    // The handles were not kept, so the wait watches the callbacks instead.
    ASSERT_TRUE(PollUntil(client, [&] { return errors.size() == 2; }));
    EXPECT_EQ(errors, (std::vector<HttpError>{HttpError::NotSent, HttpError::NotSent}));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(capture.Lines(LogChannel::Error).size(), 1u);
    EXPECT_TRUE(capture.Contains(LogChannel::Error, "no game secret"));
}

TEST_F(HttpClientTest, StatusesAndFailuresAreReportedApart) {
    // HttpError::None means that a complete HTTP reply arrived, whatever its status. When none
    // arrived, the status is 0. A garbage body still counts as a good reply at this level, and
    // judging it is left to ReadJson.
    struct Case {
        FakeWebServer::Mode mode;
        HttpError error;
        int status;
    };
    const Case cases[] = {
        {FakeWebServer::Mode::Normal, HttpError::None, 200},
        {FakeWebServer::Mode::Status400, HttpError::None, 400},
        {FakeWebServer::Mode::Status404, HttpError::None, 404},
        {FakeWebServer::Mode::Status500, HttpError::None, 500},
        {FakeWebServer::Mode::Status503, HttpError::None, 503},
        {FakeWebServer::Mode::Garbage, HttpError::None, 200},
        {FakeWebServer::Mode::Silent, HttpError::Timeout, 0},
        {FakeWebServer::Mode::Close, HttpError::ConnectionLost, 0},
    };
    RequestSigner signer(kGameId, Secret(kSecret));
    for (const Case& c : cases) {
        server.SetMode(c.mode);
        auto request = signer.MakePost(server.Url() + "/v2/user/pf", R"({"data":"{}"})", 0.4);
        // MakePost can come back without a request, so it is checked before it is dereferenced.
        ASSERT_TRUE(request);
        HttpResponse r = Run(*request);
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(r.error, c.error) << r.errorText;
        EXPECT_EQ(r.status, c.status);
        // The two kinds of failure exclude each other: a network error has no status to judge, and
        // an HTTP error needs a reply.
        EXPECT_EQ(r.IsNetworkError(), c.error != HttpError::None);
        EXPECT_EQ(r.IsHttpError(), c.error == HttpError::None && c.status != 200);
        if (c.error != HttpError::None) {
            EXPECT_FALSE(r.errorText.empty());
        }
    }
    // The body is judged apart from the status: a 400 can carry a readable record, while a garbage
    // reply with status 200 cannot.
    server.SetMode(FakeWebServer::Mode::Status400);
    EXPECT_TRUE(
        ReadJson<OrderedJson>(Run(*signer.MakePost(server.Url() + "/v2/user/pf", "{}")).body).HasRecord());
    server.SetMode(FakeWebServer::Mode::Garbage);
    EXPECT_TRUE(
        ReadJson<OrderedJson>(Run(*signer.MakePost(server.Url() + "/v2/user/pf", "{}")).body).IsInvalid());
}

TEST_F(HttpClientTest, ConnectionRefusedOrClosedBeforeAnswering) {
    std::string closedUrl;
    {
        // Lives just long enough to be given a port. After the brace nothing listens there, so
        // connecting to its address is refused.
        testsupport::RawHttpServer gone("");
        closedUrl = gone.Url();
    }
    EXPECT_EQ(Run(HttpRequest::Get(closedUrl + "/v2/time")).error, HttpError::CouldNotConnect);

    testsupport::RawHttpServer hangsUp(""); // reads the request, closes without a byte
    // Here the connection succeeds and is then dropped before a status line, so the error is
    // ConnectionLost and not CouldNotConnect.
    HttpResponse r = Run(HttpRequest::Post(hangsUp.Url() + "/api/v1/user/score", "{}"));
    EXPECT_EQ(r.error, HttpError::ConnectionLost);
    EXPECT_EQ(r.status, 0);
}

TEST_F(HttpClientTest, SeveralInFlightCompleteInCompletionOrder) {
    // A second server is needed because the mode applies to a whole server, and the fixture's own
    // has to answer normally.
    FakeWebServer slow(kSecret, kGameId);
    slow.SetMode(FakeWebServer::Mode::Silent);
    std::vector<std::string> order;
    HttpRequest first = HttpRequest::Get(slow.Url() + "/v2/time");
    // This request is sent first but ends only when its 0.3 seconds run out. The expected order
    // shows that callbacks follow completion and not sending.
    first.timeoutSeconds = 0.3;
    client.Send(first, [&](const HttpResponse& r) {
        order.push_back("slow:" + std::string(HttpErrorName(r.error)));
    });
    client.Send(HttpRequest::Get(server.Url() + "/v2/time"),
                [&](const HttpResponse& r) { order.push_back("fast:" + std::to_string(r.status)); });
    EXPECT_EQ(client.InFlight(), 2);
    ASSERT_TRUE(PollUntil(client, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast:200", "slow:Timeout"}));
}

TEST_F(HttpClientTest, CancelAndShutdownEndRequestsWithoutHanging) {
    server.SetMode(FakeWebServer::Mode::Silent);
    HttpRequest untimed = HttpRequest::Get(server.Url() + "/v2/time");
    // No time limit at all, so against a silent server nothing but Cancel or the end of the client
    // can finish this request.
    untimed.timeoutSeconds = std::nullopt;
    int calls = 0;
    HttpRequestHandle h = client.Send(untimed, [&](const HttpResponse& r) {
        ++calls;
        EXPECT_EQ(r.error, HttpError::Cancelled);
    });
    for (int i = 0; i < 5; ++i)
        client.Poll(10);
    EXPECT_FALSE(h.IsDone());
    // By the end of the next Poll the request is done and its callback has run once, with
    // Cancelled as the error.
    h.Cancel();
    client.Poll();
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(calls, 1);

    // Declared outside the block so that it outlives its client. A handle must still answer IsDone
    // and Response after the client is gone.
    HttpRequestHandle pending;
    {
        HttpClient shortLived;
        pending = shortLived.Send(untimed, [&](const HttpResponse&) { ++calls; });
        shortLived.Poll(10);
    }
    EXPECT_TRUE(pending.IsDone());
    EXPECT_EQ(pending.Response().error, HttpError::Cancelled);
    EXPECT_EQ(calls, 1); // no callback into a world that is shutting down
}

TEST_F(HttpClientTest, MalformedRequestsAreRefusedNotSent) {
    HttpRequest injected = HttpRequest::Post(server.Url() + "/v2/user/pf", "{}");
    // A line break inside the value would end this header and begin a second one, so the whole
    // request is refused instead of being sent in part.
    injected.headers.push_back({"GameID", "x\r\nAuthorization: forged"});
    HttpRequest missingName = HttpRequest::Get(server.Url() + "/v2/time");
    missingName.headers.push_back({"", "value"});
    // The first two use schemes the client does not speak, and the others have a malformed header.
    // A refusal is delivered through Poll like other results, which is why Run works here.
    for (const HttpRequest& r : {HttpRequest::Get("file:///etc/passwd"),
                                 HttpRequest::Get("ftp://127.0.0.1/x"), injected, missingName})
        EXPECT_EQ(Run(r).error, HttpError::InvalidRequest) << r.url;
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpClientTest, CallbackFailureIsLoggedAndOthersStillRun) {
    LogCapture capture;
    bool second = false;
    // An unknown scheme is refused without any network traffic, so both requests are ready for the
    // single Poll below. The exception from the first callback must not keep the second from
    // running.
    client.Send(HttpRequest::Get("nope://x"), [](const HttpResponse&) { throw std::runtime_error("boom"); });
    client.Send(HttpRequest::Get("nope://y"), [&](const HttpResponse&) { second = true; });
    client.Poll();
    EXPECT_TRUE(second);
    EXPECT_TRUE(capture.Contains(LogChannel::Error, "boom"));
}

TEST_F(HttpClientTest, LeaderboardServiceRoundTrip) {
    RequestSigner signer(kGameId, Secret(kSecret));
    // Waits for each reply before returning, so the scores and the name reach the service in the
    // order written.
    auto post = [&](const std::string& path, const std::string& body) {
        HttpRequestHandle h = signer.Post(client, server.Url() + path, body, {});
        EXPECT_TRUE(PollUntilDone(client, h));
        return h.Response();
    };
    post("/api/v1/user/score", R"({"leaderboard_id":"tressvale-leaderboard","user_id":"me","score":5})");
    post("/api/v1/user/score", R"({"leaderboard_id":"tressvale-leaderboard","user_id":"me","score":4})");
    post("/api/v1/user/name",
         R"({"leaderboard_id":"tressvale-leaderboard","user_id":"me","username":"Ann","lang":"EN"})");
    HttpResponse top = post("/api/v1/user/leaderboard_records/top",
                            R"({"leaderboard_id":"tressvale-leaderboard","user_id":"me"})");
    auto record = ReadJson<OrderedJson>(top.body);
    ASSERT_TRUE(record.HasRecord());
    // The service adds scores up: 5 and 4 make 9. Keeping the best or the latest would give 5 or
    // 4.
    EXPECT_EQ(record.value["my_record"]["score"], 9);
    EXPECT_EQ(record.value["my_record"]["username"], "Ann");
    EXPECT_EQ(record.value["records"][0]["is_my_record"], true);

    server.SetResetTime(1800000000);
    HttpResponse reset =
        Run(HttpRequest::Get(server.Url() + "/api/v1/leaderboard/tressvale-leaderboard/reset_time"));
    EXPECT_EQ(ReadJson<OrderedJson>(reset.body).value["reset_time"], 1800000000u);
}

TEST_F(HttpClientTest, TlsPeerAndHostAreVerified) {
    // The certificate names localhost alone. The two addresses below reach the same server, so
    // they differ just in whether the name matches.
    testsupport::TestCertificate cert("localhost");
    httplib::SSLServer tls(cert.Certificate(), cert.Key());
    tls.Get("/v2/time",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    // Binding before the thread starts makes the port known here. Listening then blocks until the
    // server is stopped, so it needs a thread of its own.
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tls.listen_after_bind(); });
    // Requests must wait until the server is running, or the first could fail for a reason other
    // than its certificate.
    while (!tls.is_running())
        std::this_thread::yield();
    std::string localhostUrl = "https://localhost:" + std::to_string(port) + "/v2/time";
    std::string ipUrl = "https://127.0.0.1:" + std::to_string(port) + "/v2/time";

    {
        HttpClient tlsClient; // closed before the server stops, so no kept-alive connection holds it up
        auto run = [&](const std::string& url) {
            HttpRequestHandle h = tlsClient.Send(HttpRequest::Get(url));
            EXPECT_TRUE(PollUntilDone(tlsClient, h));
            return h.Response();
        };
        // A certificate nobody vouches for is refused.
        EXPECT_EQ(run(localhostUrl).error, HttpError::Tls);
        // The test certificate serves as its own authority. Setting it on a client already in use
        // has to take effect for the requests that follow.
        tlsClient.SetCaFile(cert.PemPath());
        // Trusted, but not made out for the host we asked for.
        EXPECT_EQ(run(ipUrl).error, HttpError::Tls);
        HttpResponse ok = run(localhostUrl);
        EXPECT_EQ(ok.error, HttpError::None) << ok.errorText;
        EXPECT_EQ(ok.body, "ok");
    }

    // Stopping makes the listening call return so that the join can finish. A thread still
    // joinable when destroyed would end the program.
    tls.stop();
    serving.join();
}

TEST_F(HttpClientTest, AReplyPastTheCapIsCutOffAsANetworkError) {
    // The default cap is 4 MiB, which is 4194304 bytes.
    EXPECT_EQ(client.MaxReplyBytes(), 4u * 1024u * 1024u);
    // A refused value changes nothing, so the earlier cap stays in force.
    client.SetMaxReplyBytes(1);
    EXPECT_EQ(client.MaxReplyBytes(), 4u * 1024u * 1024u) << "a cap outside the sane range is refused";
    client.SetMaxReplyBytes(64 * 1024);
    struct Case {
        const char* name;
        std::string reply;
        HttpError error;
    };
    // 102400 bytes against a cap of 65536. Without a declared length the excess shows only while
    // reading; with one, the header already gives it away.
    const std::string big(100 * 1024, 'x');
    const Case cases[] = {
        {"no length, body past the cap", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big,
         HttpError::ReplyTooLarge},
        {"declared length past the cap",
         "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(big.size()) +
             "\r\nConnection: close\r\n\r\n" + big,
         HttpError::ReplyTooLarge},
        {"within the cap", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}",
         HttpError::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RawHttpServer raw(c.reply);
        const HttpResponse r = Run(HttpRequest::Get(raw.Url() + "/big"));
        EXPECT_EQ(r.error, c.error) << r.errorText;
        EXPECT_EQ(r.IsNetworkError(), c.error != HttpError::None);
        if (c.error == HttpError::ReplyTooLarge) {
            // The part already received is dropped, so a caller cannot mistake a cut-off body for
            // a whole one.
            EXPECT_TRUE(r.body.empty());
            EXPECT_NE(r.errorText.find("larger than 65536 bytes"), std::string::npos) << r.errorText;
        }
    }
}
