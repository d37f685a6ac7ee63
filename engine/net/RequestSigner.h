#pragma once
// Builds the publisher's signed JSON POST: headers "Content-Type" = "application/json", "Authorization" =
// HMAC-SHA256 of the body with the game secret (64 lower-case hex digits), "GameID" = the game id, in
// that order. Without a secret nothing is signed and nothing is sent: one clear error is logged and the
// request completes as HttpError::NotSent, so the caller hears back as from any failed request.

#include "engine/net/HttpClient.h"
#include "engine/net/Secret.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class RequestSigner {
public:
    RequestSigner() = default;
    RequestSigner(std::string gameId, Secret secret)
        : gameId_(std::move(gameId)), secret_(std::move(secret)) {}

    bool CanSign() const { return secret_.IsSet(); }
    const std::string& GameId() const { return gameId_; }

    /// The "Authorization" value of a body, or nothing when there is no secret (logs the error once).
    std::optional<std::string> Signature(std::string_view body) const;
    /// The signed request, or nothing when there is no secret (logs the error once per signer).
    std::optional<HttpRequest> MakePost(std::string url, std::string jsonBody,
                                        std::optional<double> timeoutSeconds = 10.0) const;
    /// Makes the signed POST and sends it; without a secret the request is refused (NotSent).
    HttpRequestHandle Post(HttpClient& client, std::string url, std::string jsonBody,
                           HttpClient::Callback onDone, std::optional<double> timeoutSeconds = 10.0) const;

private:
    std::string gameId_;
    Secret secret_;
    mutable bool reportedMissing_ = false;
};

} // namespace engine
