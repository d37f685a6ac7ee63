#pragma once
// The web client's request templates and the name filter's records; include this to send requests.

#include "game/services/ZorvikWebConnection.h"

#include "engine/core/Log.h"
#include "engine/net/JsonRecord.h"
#include "engine/routine/DelayedCall.h"

#include <stdexcept>

namespace StudioZorvik::WebConnection {

struct CheckNameRequest {
    std::string username;
    std::string lang;
};
HR_JSON_RECORD(CheckNameRequest, username, lang)

struct CheckNameResponse {
    bool allowed = false;
};
HR_JSON_RECORD(CheckNameResponse, allowed)

template <class T, class Request>
void ZorvikWebConnection::PostRequest(std::string api, const Request& requestObject,
                                      ResponseAction<T> OnResponseAction, std::string idempotencyKey) {
    std::string json = engine::WriteJson(requestObject);
    ZorvikLogger::SpecialLog(json, LogEnvironment::Development);
    StartRoutine(PostRoutine<T>(std::move(api), std::move(json), std::move(OnResponseAction),
                                std::move(idempotencyKey)));
}

template <class T> void ZorvikWebConnection::GetRequest(std::string api, ResponseAction<T> OnResponseAction) {
    StartRoutine(GetRoutine<T>(std::move(api), std::move(OnResponseAction)));
}

template <class T>
void ZorvikWebConnection::Finish(const engine::HttpResponse& response, const ResponseAction<T>& action,
                                 const char* crashLine, const char* logLine) {
    Outcome outcome = Classify(response);
    std::optional<T> record;
    if (outcome.decodeBody) {
        engine::JsonReadResult<T> read = engine::ReadJson<T>(response.body);
        if (read.IsInvalid()) {
            ReportFailure(crashLine, logLine, std::runtime_error("reply does not decode: " + read.error));
            outcome.result = ResponseResult::Fail;
        } else if (read.HasRecord()) {
            record = std::move(read.value);
        }
    }
    if (response.IsNetworkError()) LogOutcome(response, outcome.result);
    try {
        if (action) action(outcome.result, std::move(record));
    } catch (const std::exception& ex) {
        ReportFailure(crashLine, logLine, ex);
    } catch (...) {
        ReportFailure(crashLine, logLine, std::runtime_error("unknown error"));
    }
    if (!response.IsNetworkError()) LogOutcome(response, outcome.result);
}

/// Keeps the promise of one callback per request when the routine is dropped before the reply (its
/// component destroyed, or the routine stopped): the callback then gets a failure at the next frame,
/// from the engine's delayed calls, touching nothing of the component. When the whole engine goes
/// away no frame comes and nothing is called.
template <class Action> struct AnsweredOnce {
    Action* action;
    bool answered = false;
    ~AnsweredOnce() {
        if (answered || !action || !*action) return;
        engine::Log::Warning(
            "WebConnection: a request was dropped before its reply; it is answered as failed");
        engine::DelayedCall::Run(0.0f, [call = std::move(*action)] {
            try {
                call(ResponseResult::Fail, std::nullopt);
            } catch (...) {
                engine::Log::Error("WebConnection: the callback of a dropped request failed");
            }
        });
    }
};

template <class T>
engine::Routine ZorvikWebConnection::PostRoutine(std::string api, std::string json,
                                                 ZorvikWebConnection::ResponseAction<T> action,
                                                 std::string key) {
    AnsweredOnce<ResponseAction<T>> once{&action};
    engine::WaitUntil initialized([this] { return _isInitialized; }); // named: g++ 12 and temporaries
    co_await initialized;
    engine::HttpResponse response;
    {
        engine::HttpRequest request = engine::HttpRequest::Post(api, json);
        request.timeoutSeconds = kTimeoutSeconds;
        co_await SendRoutine(std::move(request), true, &response, key);
    }
    // A stale stamp (this device's clock is off): once more with the server's clock.
    if (LearnServerClock(response)) {
        engine::HttpRequest again = engine::HttpRequest::Post(std::move(api), std::move(json));
        again.timeoutSeconds = kTimeoutSeconds;
        response = engine::HttpResponse{};
        co_await SendRoutine(std::move(again), true, &response, key);
    }
    once.answered = true;
    Finish<T>(response, action, "Web Connection Line 161: ", " : line-221");
}

template <class T>
engine::Routine ZorvikWebConnection::GetRoutine(std::string api,
                                                ZorvikWebConnection::ResponseAction<T> action) {
    AnsweredOnce<ResponseAction<T>> once{&action};
    engine::WaitUntil initialized([this] { return _isInitialized; }); // named: g++ 12 and temporaries
    co_await initialized;
    engine::HttpRequest request = engine::HttpRequest::Get(std::move(api));
    request.timeoutSeconds = kTimeoutSeconds;
    engine::HttpResponse response;
    co_await SendRoutine(std::move(request), false, &response);
    once.answered = true;
    Finish<T>(response, action, "Web Connection Line 95: ", " : line-147");
}

} // namespace StudioZorvik::WebConnection
