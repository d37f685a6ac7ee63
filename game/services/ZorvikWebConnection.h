#pragma once
// ZorvikWebConnection: the game's JSON client for its publisher's web services. Signed POSTs and plain
// GETs wait inside routines of this component, the reply body is decoded into the caller's record type
// and the caller gets a ResponseResult with the record (none where there is no usable body).
//
//     ZorvikWebConnection::Instance()->PostRequest<ScoreReply>(url, request,
//         [](ResponseResult result, std::optional<ScoreReply> reply) { ... });
//
// Every callback is called exactly once per request, on the main thread. Status mapping, for POST and
// GET alike: 200 Success (with the decoded body), 400 BadRequest (with the decoded body), 404 NotFound,
// 500 InternalServerError, any other status or a network error (no connection, the 10 s time-out)
// Fail. A body that does not decode as the record gives Fail, logged and reported to crash reporting;
// a callback that throws is logged and reported too, and is not called again. Request bodies go to the
// development log only; headers, the signature and the secret never reach any log.
//
// Every POST also carries a stamp our leaderboard server checks against replays: "X-Request-Time"
// (seconds since 1970 by the server's clock as last learnt), "X-Request-Nonce" (fresh for every send)
// and "X-Request-Signature" (HMAC-SHA256 with the game secret of time, nonce, idempotency key and
// body, each followed by "\n" but the body). The body and the "Authorization" signature stay as they
// are, so a service that does not look at the stamp is not disturbed. A 401 that says the stamp was
// stale and gives "server_time" sets the clock's offset and the request is sent once more at once.
// A score post names its idempotency key ("Idempotency-Key"): the service counts it once.
//
// The request templates live in ZorvikWebConnectionRequests.h (they need the JSON record layer).

#include "game/core/records/ResponseResult.h"
#include "game/framework/ZorvikLogger.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/RequestSigner.h"
#include "engine/routine/Routine.h"

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace StudioZorvik::WebConnection {

struct CheckNameRequest;
struct CheckNameResponse;

class ZorvikWebConnection : public engine::Component {
public:
    template <class T> using ResponseAction = std::function<void(ResponseResult, std::optional<T>)>;

    /// The instance made the current one by Initialize; null before.
    static ZorvikWebConnection* Instance() { return _webConnection.Get(); }

    /// Becomes the instance, takes the hosts from the SDK settings and the game id and signing secret
    /// from the publisher SDK, and lets waiting requests go.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }

    /// The publisher API host ("hosts/publisher_api"), the connectivity probe ("hosts/connectivity_probe").
    const std::string& PublisherApiHost() const { return _publisherApiHost; }
    const std::string& CheckConnectionApi() const { return CHECK_CONNECTION_API; }
    static constexpr double kTimeoutSeconds = 10.0;

    /// Signed POST of the record's JSON; include ZorvikWebConnectionRequests.h to call it.
    template <class T, class Request>
    void PostRequest(std::string api, const Request& requestObject, ResponseAction<T> OnResponseAction,
                     std::string idempotencyKey = {});
    /// Plain GET; include ZorvikWebConnectionRequests.h to call it.
    template <class T> void GetRequest(std::string api, ResponseAction<T> OnResponseAction);

    /// Reports whether the probe's web root answers without an error.
    void CheckInternetConnection(std::function<void(bool)> OnConnectionAvailable);

    /// Asks the publisher whether a user name is allowed: OnResponseAction gets the answer (false on
    /// any failure), OnConnectionAvailable whether the server was reached. Either may be empty.
    void CheckNameRequest(const std::string& username, std::function<void(bool)> OnResponseAction,
                          std::function<void(bool)> OnConnectionAvailable);

    /// What a finished request means before its body is looked at.
    struct Outcome {
        ResponseResult result = ResponseResult::Undefined;
        bool decodeBody = false;
    };
    static Outcome Classify(const engine::HttpResponse& response);

    /// `bytes` random bytes from the system's generator as lower-case hex (ids and nonces; never the
    /// game's seeded random numbers, which repeat from install to install).
    static std::string RandomHex(int bytes);
    /// The stamp's signature; empty without a secret.
    std::string StampSignature(const std::string& time, const std::string& nonce, const std::string& key,
                               const std::string& body) const;
    /// Seconds added to the device's clock for the stamp (learnt from a stale-stamp reply).
    static inline long long StampClockOffset = 0;

    void OnDestroy() override;

private:
    engine::Routine SendRoutine(engine::HttpRequest request, bool sign, engine::HttpResponse* out,
                                std::string idempotencyKey = {});
    /// A 401 whose body gives the server's time: the offset is set and true is returned.
    static bool LearnServerClock(const engine::HttpResponse& response);
    static void LogOutcome(const engine::HttpResponse& response, ResponseResult result);
    static void ReportFailure(const std::string& crashLine, const char* logLine, const std::exception& error);

    template <class T>
    void Finish(const engine::HttpResponse& response, const ResponseAction<T>& action, const char* crashLine,
                const char* logLine);
    template <class T>
    engine::Routine PostRoutine(std::string api, std::string json, ResponseAction<T> action, std::string key);
    template <class T> engine::Routine GetRoutine(std::string api, ResponseAction<T> action);

    engine::Routine ProbeRoutine(std::function<void(bool)> onConnectionAvailable);

    static inline engine::Ref<ZorvikWebConnection> _webConnection;
    std::string CHECK_CONNECTION_API;
    std::string _publisherApiHost;
    engine::RequestSigner _signer;
    bool _isInitialized = false;
};

} // namespace StudioZorvik::WebConnection

namespace StudioZorvik {
// The rest of the game names the web client types without their sub-namespace.
using namespace WebConnection;
} // namespace StudioZorvik
