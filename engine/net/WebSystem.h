#pragma once
// The web client plugged into the frame loop: one HttpClient per engine, polled once per frame after
// the components' Update, so request callbacks run on the main thread. A routine waits for a request
// with `co_await handle` (resumes with the response on the frame after it completed) or with
// `co_await WaitFor([h] { return h.IsDone(); })`.
//
//     HttpRequestHandle h = WebSystem::Client()->Send(HttpRequest::Get(url));
//     HttpResponse reply = co_await h;

#include "engine/core/EngineSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Routine.h"

namespace engine {

class WebSystem : public EngineSystem {
public:
    /// The current engine's client (the system is added on first use); null, with an error line, when
    /// no engine is running.
    static HttpClient* Client();

    HttpClient& GetClient() { return client_; }
    /// How long a frame may wait for network activity while requests are out (0, the default: never;
    /// headless tools and tests that step the loop as fast as they can use a few milliseconds).
    void SetPollWait(int milliseconds) { pollWaitMs_ = milliseconds; }
    void OnUpdate(float deltaTime) override;

private:
    HttpClient client_;
    int pollWaitMs_ = 0;
};

/// Awaiting a request handle in a routine: resumes once it is done and yields its response.
struct HttpRequestAwaiter : WaitUntil {
    HttpRequestHandle handle;
    explicit HttpRequestAwaiter(HttpRequestHandle h)
        : WaitUntil([h] { return !h.IsValid() || h.IsDone(); }), handle(std::move(h)) {}
    HttpResponse await_resume() const { return handle.Response(); }
};

inline HttpRequestAwaiter operator co_await(HttpRequestHandle handle) {
    return HttpRequestAwaiter(std::move(handle));
}

} // namespace engine
