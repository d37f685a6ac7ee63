/*
 * Sends a web request from a routine inside a running Engine and checks that stepping frames
 * brings the reply back to it. Fetcher adds one trace entry before its co_await and one after, so
 * a trace of two entries means the routine has resumed and finished reading the reply.
 */
#include "engine/net/WebSystem.h"

#include "engine/core/Core.h"
#include "engine/routine/RoutineScheduler.h"

#include "support/FakeWebServer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Fetcher : public Component {
public:
    std::string url;
    std::vector<std::string> trace;
    Routine Fetch() {
        trace.push_back("sent@" + std::to_string(Time::FrameCount()));
        HttpRequestHandle request = WebSystem::Client()->Send(HttpRequest::Get(url));
        HttpResponse reply = co_await request;
        trace.push_back("date=" + reply.Header("date").value_or("none"));
    }
};

} // namespace

TEST(WebSystem, RoutineWaitsForARequestPolledByTheFrameLoop) {
    Log::SetStderr(false);
    testsupport::FakeWebServer server("s", "g");
    server.SetDate("01/02/2027 03:04:05");
    {
        Engine engine;
        auto* fetcher = SceneObject::Create("fetcher")->AddComponent<Fetcher>();
        fetcher->url = server.Url() + "/v2/time";
        fetcher->StartRoutine(fetcher->Fetch());
        HttpClient* client = WebSystem::Client();
        ASSERT_NE(client, nullptr);
        // The request is already out before any Step, because StartRoutine runs Fetch up to its
        // co_await; hence also frame 0 in the trace.
        EXPECT_EQ(client->InFlight(), 1);
        engine.GetSystem<WebSystem>()->SetPollWait(10);
        // Frames go on while the request is out; the frame loop polls the client.
        int frames = 0;
        // The frame cap turns a reply that never comes into a failed comparison instead of an
        // endless loop.
        while (fetcher->trace.size() < 2 && frames < 1000) {
            engine.Step(0.02f);
            ++frames;
        }
        EXPECT_EQ(fetcher->trace, (std::vector<std::string>{"sent@0", "date=01/02/2027 03:04:05"}));
    }
    EXPECT_EQ(WebSystem::Client(), nullptr);
    Log::SetStderr(true);
}
