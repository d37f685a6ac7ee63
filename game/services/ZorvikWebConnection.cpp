/*
 * Sends requests to the publisher's services and sorts the replies into results. Initialize comes
 * first: it registers the instance and takes the hosts, the signer and the reply limit from the
 * SDK. SendRoutine signs and stamps a request if asked, waits for the reply and writes it into the
 * caller's object; Classify and LogOutcome then work from the status. The connectivity probe uses
 * SendRoutine directly, while the name check goes through PostRequest. The clock offset is static,
 * so a correction learnt from one reply applies to later stamps.
 */
#include "game/services/ZorvikWebConnectionRequests.h"

#include "game/services/CrashAnalyticsManager.h"
#include "game/services/ServicesSdk.h"

#include "engine/core/Log.h"
#include "engine/net/WebSystem.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <random>

namespace StudioZorvik::WebConnection {

using namespace StudioZorvik::Analytics;

namespace {

// The name filter's body: one entry "data" holding the request record's JSON text.
struct NameFilterBody {
    // The record travels as JSON text inside a JSON string, so it is serialized twice.
    std::string data;
};
HR_JSON_RECORD(NameFilterBody, data)

} // namespace

// A negative reply limit is raised to 0 before the cast, since -1 as a size_t would become an
// enormous limit.
void ZorvikWebConnection::Initialize() {
    _webConnection = this;
    if (engine::Sdk* sdk = ServicesSdk()) {
        _publisherApiHost = sdk->Settings().String("hosts/publisher_api");
        CHECK_CONNECTION_API = sdk->Settings().String("hosts/connectivity_probe");
        _signer = sdk->Publisher().Signer();
        // Replies are capped (4 MB unless the settings say otherwise): an endless body ends as an error.
        if (engine::HttpClient* client = engine::WebSystem::Client())
            client->SetMaxReplyBytes(static_cast<std::size_t>(std::max(
                0, sdk->Settings().Int("web/max_reply_bytes",
                                       static_cast<int>(engine::HttpClient::kDefaultMaxReplyBytes)))));
    } else {
        engine::Log::Error("WebConnection: no publisher SDK; requests will fail");
    }
    // Set without an SDK too, so that requests waiting for it go on and fail instead of waiting
    // forever.
    _isInitialized = true;
}

void ZorvikWebConnection::OnDestroy() {
    // If another component has been initialized since, the slot is no longer this one's to clear.
    if (_webConnection.Get() == this) _webConnection = nullptr;
}

// The second value tells whether the body should be decoded: 200 and 400 carry a record, the rest
// do not. The network error is tested first, so it wins over whatever the status holds.
ZorvikWebConnection::Outcome ZorvikWebConnection::Classify(const engine::HttpResponse& response) {
    if (response.IsNetworkError()) return {ResponseResult::Fail, false};
    switch (response.status) {
    case 200:
        return {ResponseResult::Success, true};
    case 400:
        return {ResponseResult::BadRequest, true};
    case 404:
        return {ResponseResult::NotFound, false};
    case 500:
        return {ResponseResult::InternalServerError, false};
    // Other success codes land here as well: a 204 counts as Fail, and so does a 401.
    default:
        return {ResponseResult::Fail, false};
    }
}

void ZorvikWebConnection::LogOutcome(const engine::HttpResponse& response, ResponseResult result) {
    if (response.IsNetworkError()) {
        ZorvikLogger::ErrorLog("WebConnection: Network Error");
        // Returning here keeps a network error, which is also a Fail, from being logged a second
        // time below.
        return;
    }
    switch (result) {
    case ResponseResult::BadRequest:
        ZorvikLogger::WarningLog("WebConnection: BadRequest");
        break;
    case ResponseResult::NotFound:
        ZorvikLogger::WarningLog("WebConnection: NotFound");
        break;
    case ResponseResult::InternalServerError:
        ZorvikLogger::WarningLog("WebConnection: Internal Server Error");
        break;
    case ResponseResult::Fail:
        // Classifying again separates an unexpected status from a Fail decided later: a 200 passed
        // in with Fail, as for a body that did not decode, adds no line here.
        if (Classify(response).result == ResponseResult::Fail)
            ZorvikLogger::ErrorLog("Web Connection Else State");
        break;
    default:
        break;
    }
}

// logLine is joined directly to the error text, so it must bring its own separator and must not be
// null.
void ZorvikWebConnection::ReportFailure(const std::string& crashLine, const char* logLine,
                                        const std::exception& error) {
    ZorvikLogger::ErrorLog(std::string("Web Connection Error: ") + error.what() + logLine);
    CrashAnalyticsManager::Instance()->SendCrashLog(crashLine, error);
}

std::string ZorvikWebConnection::RandomHex(int bytes) {
    // At least one byte is drawn, so 0 or a negative count still gives two characters; 16 bytes
    // give 32.
    std::vector<unsigned char> b(static_cast<std::size_t>(std::max(1, bytes)));
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) {
        // If OpenSSL reports failure, each byte is drawn from the standard library's device
        // instead, so the caller still gets an id of full length.
        std::random_device device;
        for (unsigned char& c : b)
            c = static_cast<unsigned char>(device());
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : b) {
        // High half first: the byte 0xA7 becomes "a7".
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

std::string ZorvikWebConnection::StampSignature(const std::string& time, const std::string& nonce,
                                                const std::string& key, const std::string& body) const {
    // The separators keep field borders distinct: "1" with "23" and "12" with "3" sign different
    // texts. An empty key still leaves its line break in place.
    return _signer.Signature(time + "\n" + nonce + "\n" + key + "\n" + body).value_or("");
}

bool ZorvikWebConnection::LearnServerClock(const engine::HttpResponse& response) {
    if (response.IsNetworkError() || response.status != 401) return false;
    // The last argument turns parse exceptions off; broken text gives a discarded value, which the
    // is_object test rejects.
    nlohmann::json doc = nlohmann::json::parse(response.body, nullptr, false);
    if (!doc.is_object() || doc.value("error", std::string()) != "stale request") return false;
    auto at = doc.find("server_time");
    if (at == doc.end() || !at->is_number_integer()) return false;
    const long long device =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // A server time of 1000 against a device time of 940 stores +60. The difference is taken from
    // the raw device clock and replaces the old offset, so repeated corrections do not add up.
    StampClockOffset = at->get<long long>() - device;
    engine::Log::Info("WebConnection: this device's clock is off; the server's clock is used for requests");
    return true;
}

// The caller must keep out alive until this routine ends. Failures before sending are reported
// through it too, not thrown.
engine::Routine ZorvikWebConnection::SendRoutine(engine::HttpRequest request, bool sign,
                                                 engine::HttpResponse* out, std::string idempotencyKey) {
    engine::HttpClient* client = engine::WebSystem::Client();
    if (!client) {
        out->error = engine::HttpError::NotSent;
        co_return;
    }
    engine::HttpRequestHandle handle;
    if (sign) {
        // The signed request is built from the address, body and time-out alone; headers already
        // set on request are not handed over.
        std::optional<engine::HttpRequest> signedPost =
            _signer.MakePost(request.url, request.body, request.timeoutSeconds);
        if (!signedPost) {
            // Refuse returns a handle like Send, so an unsigned failure ends through the same wait
            // as a real reply.
            handle = client->Refuse(engine::HttpRequest::Post(std::move(request.url), {}),
                                    engine::HttpError::NotSent, "no game secret");
        } else {
            const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count() +
                                  StampClockOffset;
            const std::string time = std::to_string(now);
            // Drawn on each run together with the time, so sending again gives a new stamp while
            // the idempotency key stays the caller's.
            const std::string nonce = RandomHex(16);
            // An empty key sends no header, yet it is still signed as an empty field.
            if (!idempotencyKey.empty()) signedPost->headers.push_back({"Idempotency-Key", idempotencyKey});
            signedPost->headers.push_back({"X-Request-Time", time});
            signedPost->headers.push_back({"X-Request-Nonce", nonce});
            // The signature covers the body held by signedPost, the very text that is sent.
            signedPost->headers.push_back(
                {"X-Request-Signature", StampSignature(time, nonce, idempotencyKey, signedPost->body)});
            handle = client->Send(std::move(*signedPost));
        }
    } else {
        handle = client->Send(std::move(request));
    }
    engine::HttpRequestAwaiter reply(handle);
    *out = co_await reply;
}

void ZorvikWebConnection::CheckInternetConnection(std::function<void(bool)> OnConnectionAvailable) {
    StartRoutine(ProbeRoutine(std::move(OnConnectionAvailable)));
}

engine::Routine ZorvikWebConnection::ProbeRoutine(std::function<void(bool)> onConnectionAvailable) {
    engine::HttpRequest request = engine::HttpRequest::Get(CHECK_CONNECTION_API);
    request.timeoutSeconds = kTimeoutSeconds;
    // Held in this routine's frame, so the pointer stays valid while SendRoutine is suspended.
    engine::HttpResponse response;
    co_await SendRoutine(std::move(request), false, &response);
    // A server that answers with an HTTP error counts as unavailable, just like a lost connection.
    bool available = !response.IsNetworkError() && !response.IsHttpError();
    if (!available) ZorvikLogger::Log("CheckInternetConnection Network Error : line-45");
    if (onConnectionAvailable) onConnectionAvailable(available);
}

void ZorvikWebConnection::CheckNameRequest(const std::string& username,
                                           std::function<void(bool)> OnResponseAction,
                                           std::function<void(bool)> OnConnectionAvailable) {
    // Language sent when there is no SDK to ask.
    std::string lang = "EN";
    if (engine::Sdk* sdk = ServicesSdk()) lang = sdk->Publisher().LanguageCode();
    // The qualifier is needed: inside this method the plain name means the member function, not
    // the record.
    std::string json = engine::WriteJson(WebConnection::CheckNameRequest{username, lang});
    ZorvikLogger::SpecialLog(json, LogEnvironment::Development);
    PostRequest<CheckNameResponse>(_publisherApiHost + "/v2/user/pf", NameFilterBody{json},
                                   [OnResponseAction, OnConnectionAvailable](
                                       ResponseResult result, std::optional<CheckNameResponse> reply) {
                                       bool allowed = false;
                                       bool reached = false;
                                       switch (result) {
                                       case ResponseResult::Success:
                                           // A success without a usable record counts as not
                                           // allowed.
                                           allowed = reply && reply->allowed;
                                           reached = true;
                                           break;
                                       case ResponseResult::InternalServerError:
                                       // The server did answer in these two cases, so it counts as
                                       // reached although the name is not allowed; a 404 below
                                       // counts as not reached.
                                       case ResponseResult::BadRequest:
                                           reached = true;
                                           break;
                                       case ResponseResult::Fail:
                                       case ResponseResult::NotFound:
                                           break;
                                       default:
                                           return;
                                       }
                                       // The answer is given before the connection state. On a
                                       // network error both callbacks get false, so only the
                                       // second one tells a refused name from an unreachable
                                       // server.
                                       if (OnResponseAction) OnResponseAction(allowed);
                                       if (OnConnectionAvailable) OnConnectionAvailable(reached);
                                   });
}

} // namespace StudioZorvik::WebConnection
