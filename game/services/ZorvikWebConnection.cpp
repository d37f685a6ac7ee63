#include "game/services/ZorvikWebConnectionRequests.h"

#include "game/services/CrashAnalyticsManager.h"
#include "game/services/ServicesSdk.h"

#include "engine/core/Log.h"
#include "engine/net/WebSystem.h"

#include <algorithm>

namespace StudioZorvik::WebConnection {

using namespace StudioZorvik::Analytics;

namespace {

// The name filter's body: one entry "data" holding the request record's JSON text.
struct NameFilterBody {
    std::string data;
};
HR_JSON_RECORD(NameFilterBody, data)

} // namespace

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
    _isInitialized = true;
}

void ZorvikWebConnection::OnDestroy() {
    if (_webConnection.Get() == this) _webConnection = nullptr;
}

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
    default:
        return {ResponseResult::Fail, false};
    }
}

void ZorvikWebConnection::LogOutcome(const engine::HttpResponse& response, ResponseResult result) {
    if (response.IsNetworkError()) {
        ZorvikLogger::ErrorLog("WebConnection: Network Error");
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
        if (Classify(response).result == ResponseResult::Fail)
            ZorvikLogger::ErrorLog("Web Connection Else State");
        break;
    default:
        break;
    }
}

void ZorvikWebConnection::ReportFailure(const std::string& crashLine, const char* logLine,
                                        const std::exception& error) {
    ZorvikLogger::ErrorLog(std::string("Web Connection Error: ") + error.what() + logLine);
    CrashAnalyticsManager::Instance()->SendCrashLog(crashLine, error);
}

engine::Routine ZorvikWebConnection::SendRoutine(engine::HttpRequest request, bool sign,
                                                 engine::HttpResponse* out) {
    engine::HttpClient* client = engine::WebSystem::Client();
    if (!client) {
        out->error = engine::HttpError::NotSent;
        co_return;
    }
    engine::HttpRequestHandle handle;
    if (sign) {
        std::optional<double> timeout = request.timeoutSeconds;
        handle = _signer.Post(*client, std::move(request.url), std::move(request.body), {}, timeout);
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
    engine::HttpResponse response;
    co_await SendRoutine(std::move(request), false, &response);
    bool available = !response.IsNetworkError() && !response.IsHttpError();
    if (!available) ZorvikLogger::Log("CheckInternetConnection Network Error : line-45");
    if (onConnectionAvailable) onConnectionAvailable(available);
}

void ZorvikWebConnection::CheckNameRequest(const std::string& username,
                                           std::function<void(bool)> OnResponseAction,
                                           std::function<void(bool)> OnConnectionAvailable) {
    std::string lang = "EN";
    if (engine::Sdk* sdk = ServicesSdk()) lang = sdk->Publisher().LanguageCode();
    std::string json = engine::WriteJson(WebConnection::CheckNameRequest{username, lang});
    ZorvikLogger::SpecialLog(json, LogEnvironment::Development);
    PostRequest<CheckNameResponse>(_publisherApiHost + "/v2/user/pf", NameFilterBody{json},
                                   [OnResponseAction, OnConnectionAvailable](
                                       ResponseResult result, std::optional<CheckNameResponse> reply) {
                                       bool allowed = false;
                                       bool reached = false;
                                       switch (result) {
                                       case ResponseResult::Success:
                                           allowed = reply && reply->allowed;
                                           reached = true;
                                           break;
                                       case ResponseResult::InternalServerError:
                                       case ResponseResult::BadRequest:
                                           reached = true;
                                           break;
                                       case ResponseResult::Fail:
                                       case ResponseResult::NotFound:
                                           break;
                                       default:
                                           return;
                                       }
                                       if (OnResponseAction) OnResponseAction(allowed);
                                       if (OnConnectionAvailable) OnConnectionAvailable(reached);
                                   });
}

} // namespace StudioZorvik::WebConnection
