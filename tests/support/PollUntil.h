#pragma once
// Drives an HttpClient until a condition holds. Each round lets curl wait up to 10 ms for network
// activity, so nothing spins and nothing sleeps; the round limit stops a broken test instead of hanging.

#include "engine/net/HttpClient.h"

#include <functional>

namespace testsupport {

inline bool PollUntil(engine::HttpClient& client, const std::function<bool()>& done, int rounds = 3000) {
    for (int i = 0; i < rounds && !done(); ++i)
        client.Poll(10);
    return done();
}

inline bool PollUntilDone(engine::HttpClient& client, const engine::HttpRequestHandle& h) {
    return PollUntil(client, [&] { return h.IsDone(); });
}

} // namespace testsupport
