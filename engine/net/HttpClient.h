#pragma once
// The engine's HTTP client on libcurl's multi interface. Requests never block the frame: `Send` queues a
// transfer, `Poll` (called once per frame by the owner, or by the engine's web system) moves every transfer
// along and runs the completion callbacks on the calling thread, in completion order. Several requests
// may be in flight. TLS peer and host verification are always on.

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace detail {
struct HttpTransfer;
}

/// Shared view of one request: a routine can wait on `IsDone()`.
class HttpRequestHandle {
public:
    HttpRequestHandle() = default;

    bool IsValid() const { return transfer_ != nullptr; }
    explicit operator bool() const { return IsValid(); }
    bool IsDone() const;
    /// The outcome; meaningful once IsDone().
    const HttpResponse& Response() const;
    /// Ends the request at the next Poll with HttpError::Cancelled (its callback still runs).
    void Cancel();

private:
    friend class HttpClient;
    explicit HttpRequestHandle(std::shared_ptr<detail::HttpTransfer> t) : transfer_(std::move(t)) {}
    std::shared_ptr<detail::HttpTransfer> transfer_;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    /// Transfers still running end as Cancelled without their callbacks.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a request; the callback (optional) runs inside a later Poll. A request that cannot be made
    /// (bad URL, header with a line break) still completes through Poll, as InvalidRequest.
    HttpRequestHandle Send(HttpRequest request, Callback onDone = {});
    /// Completes a request at the next Poll without sending anything (used for refused requests, so that
    /// callers always hear back the same way).
    HttpRequestHandle Refuse(HttpRequest request, HttpError error, std::string why, Callback onDone = {});

    /// Drives the transfers and runs the callbacks of those that ended. `waitMs` > 0 lets it wait that
    /// long for network activity when nothing has ended yet (tools and tests; the frame loop passes 0).
    void Poll(int waitMs = 0);
    /// Requests sent and not yet completed.
    int InFlight() const;

    /// Extra certificate authorities (a PEM file) trusted besides the system's; verification stays on.
    void SetCaFile(std::string path) { caFile_ = std::move(path); }

    /// Replies are capped: a body growing past this many bytes ends its request as ReplyTooLarge.
    static constexpr std::size_t kDefaultMaxReplyBytes = 4u * 1024u * 1024u;
    /// Sane range of the cap (a setting may change it).
    static constexpr std::size_t kMinReplyBytes = 1024u, kMaxReplyBytes = 256u * 1024u * 1024u;
    /// Changes the cap for requests sent afterwards; a value outside the sane range is refused with a line.
    void SetMaxReplyBytes(std::size_t bytes);
    std::size_t MaxReplyBytes() const { return maxReplyBytes_; }

private:
    void Finish(const std::shared_ptr<detail::HttpTransfer>& t);

    void* multi_ = nullptr;
    std::string caFile_;
    std::size_t maxReplyBytes_ = kDefaultMaxReplyBytes;
    std::vector<std::shared_ptr<detail::HttpTransfer>> running_;
    std::vector<std::shared_ptr<detail::HttpTransfer>> ready_; // ended without a network transfer
};

} // namespace engine
