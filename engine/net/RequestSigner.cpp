/*
 * Signs a JSON body and wraps it in a POST. Post calls MakePost, which calls Signature; a missing
 * secret comes back along that path as an empty optional, and Post turns it into a refused request
 * that still carries the callback. The signature covers the body alone, not the URL or the other
 * headers.
 */
#include "engine/net/RequestSigner.h"

#include "engine/core/Log.h"

namespace engine {

std::optional<std::string> RequestSigner::Signature(std::string_view body) const {
    if (!secret_.IsSet()) {
        if (!reportedMissing_) {
            Log::Error(
                "Web requests: no game secret is configured (set it in the user's config folder or the "
                "environment); signed requests are not sent");
            reportedMissing_ = true;
        }
        return std::nullopt;
    }
    return secret_.Sign(body);
}

std::optional<HttpRequest> RequestSigner::MakePost(std::string url, std::string jsonBody,
                                                   std::optional<double> timeoutSeconds) const {
    // The signature is taken before jsonBody is moved into the request, because the moved-from
    // string no longer holds the text to sign.
    std::optional<std::string> signature = Signature(jsonBody);
    if (!signature) return std::nullopt;
    HttpRequest r = HttpRequest::Post(std::move(url), std::move(jsonBody));
    r.timeoutSeconds = timeoutSeconds;
    r.headers.push_back({"Content-Type", "application/json"});
    r.headers.push_back({"Authorization", std::move(*signature)});
    r.headers.push_back({"GameID", gameId_});
    return r;
}

HttpRequestHandle RequestSigner::Post(HttpClient& client, std::string url, std::string jsonBody,
                                      HttpClient::Callback onDone,
                                      std::optional<double> timeoutSeconds) const {
    // url is copied here, since the refusal below still needs it when MakePost returns nothing.
    std::optional<HttpRequest> r = MakePost(url, jsonBody, timeoutSeconds);
    if (!r)
        return client.Refuse(HttpRequest::Post(std::move(url), {}), HttpError::NotSent, "no game secret",
                             std::move(onDone));
    return client.Send(std::move(*r), std::move(onDone));
}

} // namespace engine
