#pragma once
// The outcome of one HTTP request. A network failure (no connection, time-out, dropped connection, TLS
// refusal) is kept apart from an HTTP error status: `error` says whether an answer arrived at all.

#include "engine/net/HttpRequest.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HttpError {
    None = 0,        // an HTTP answer arrived; see `status`
    Timeout,         // the request's time-out ended it
    CouldNotConnect, // name lookup or connection refused
    ConnectionLost,  // the peer closed or broke the connection before a full answer
    Tls,             // the peer's certificate or host name did not check out, or the handshake failed
    InvalidRequest,  // bad URL, unsupported scheme, header with line breaks
    NotSent,         // refused before sending (for example a signed request without its secret)
    Cancelled,       // cancelled by the caller or by the client's shutdown
    Other,
    ReplyTooLarge, // the reply grew past the client's size cap and was cut off
};

const char* HttpErrorName(HttpError error);

struct HttpResponse {
    HttpError error = HttpError::None;
    /// Human-readable detail of a network error; empty otherwise.
    std::string errorText;
    /// HTTP status code; 0 when no answer arrived.
    int status = 0;
    std::string body;
    /// Reply headers in the order received.
    std::vector<HttpHeader> headers;

    bool IsNetworkError() const { return error != HttpError::None; }
    /// An answer arrived with a status outside 200..299.
    bool IsHttpError() const { return !IsNetworkError() && (status < 200 || status > 299); }
    /// The first reply header of that name (case-insensitive), if any.
    std::optional<std::string> Header(std::string_view name) const;
};

} // namespace engine
