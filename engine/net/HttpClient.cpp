/*
 * Runs HTTP requests through one libcurl multi handle without blocking the caller. Send checks a
 * request, builds an HttpTransfer around its own easy handle and puts it in running_; a refused
 * request goes to ready_ instead, and both complete through Poll. While Poll drives libcurl,
 * OnHeader and OnBody fill in the response; ended transfers then get a status or an error, and
 * Finish runs their callbacks. Callers' handles share ownership of the transfer, so a response
 * stays readable after the client has dropped it.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>

namespace engine {

namespace detail {
// libcurl keeps raw pointers to this object, its request strings, header list and error buffer, so
// it must stay at one address while the easy handle is in use. It is held by shared_ptr for that
// reason and is not to be copied.
struct HttpTransfer {
    HttpRequest request;
    HttpResponse response;
    HttpClient::Callback callback;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    bool done = false;
    // Set by the caller's handle and acted on by the next Poll.
    bool cancelRequested = false;
    // The cap as it stood at Send, so a later SetMaxReplyBytes does not change a running transfer.
    std::size_t maxReplyBytes = HttpClient::kDefaultMaxReplyBytes;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle must already be out of the multi handle here; Poll and the client's
    // destructor remove it before they let go of the transfer.
    ~HttpTransfer() {
        if (headerList) curl_slist_free_all(headerList);
        if (easy) curl_easy_cleanup(easy);
    }
};
} // namespace detail

namespace {

using detail::HttpTransfer;

// libcurl's global setup is to run once per process, however many clients are made.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Runs for each piece of the body and checks the cap before appending, which also covers replies
// that declare no length. With a cap of 1024 and 1000 bytes held, 24 more fit and 25 end the
// transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    const std::size_t n = size * count;
    if (t->response.body.size() + n > t->maxReplyBytes) {
        // Returning less than given makes libcurl end the transfer.
        t->tooLarge = true;
        return 0;
    }
    t->response.body.append(data, n);
    return n;
}

std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // base() turns the reverse iterator into the position just after the last character kept; for
    // an all-blank string nothing is left to erase.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// libcurl passes one whole header line per call. The split is at the first colon, so a value may
// hold more of them, and the blank line that closes the headers has none and is skipped.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    std::string line(data, size * count);
    // A new status line starts a new answer (after "100 Continue" or an interim reply).
    if (line.rfind("HTTP/", 0) == 0) {
        t->response.headers.clear();
        return size * count;
    }
    auto colon = line.find(':');
    if (colon != std::string::npos && colon > 0)
        t->response.headers.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
    return size * count;
}

// Groups libcurl's codes into the few causes a caller can act on. Poll handles oversized replies
// before it gets here, since their code would say something else.
HttpError MapCurlError(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpError::CouldNotConnect;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return HttpError::ConnectionLost;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return HttpError::Tls;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpError::InvalidRequest;
    default:
        return HttpError::Other;
    }
}

// A line break inside a header would end its line early and begin another one.
bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

bool IsHttpUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

} // namespace

// An empty handle is never done, so check IsValid before waiting on one.
bool HttpRequestHandle::IsDone() const {
    return transfer_ && transfer_->done;
}

// A static response stands in for an empty handle, so that a reference can always be returned.
const HttpResponse& HttpRequestHandle::Response() const {
    static const HttpResponse none{HttpError::InvalidRequest, "no request", 0, {}, {}};
    return transfer_ ? transfer_->response : none;
}

// Only sets a flag; Poll does the libcurl work. It has effect only on a transfer still in running_
// at the next Poll: one that was refused, or has already ended and awaits its callback, keeps its
// own outcome.
void HttpRequestHandle::Cancel() {
    if (transfer_ && !transfer_->done) transfer_->cancelRequested = true;
}

HttpClient::HttpClient() {
    GlobalInit();
    multi_ = curl_multi_init();
}

// Transfers are detached before the multi handle is freed. Marking all of them done, refused ones
// too, lets a routine that still holds a handle stop waiting.
HttpClient::~HttpClient() {
    for (auto& t : running_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        t->response.error = HttpError::Cancelled;
        t->response.errorText = "client shut down";
        t->done = true;
    }
    for (auto& t : ready_)
        t->done = true;
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Makes a transfer without an easy handle; its outcome is set now, but done stays false until Poll
// delivers it.
HttpRequestHandle HttpClient::Refuse(HttpRequest request, HttpError error, std::string why, Callback onDone) {
    auto t = std::make_shared<HttpTransfer>();
    t->request = std::move(request);
    t->callback = std::move(onDone);
    t->response.error = error;
    t->response.errorText = std::move(why);
    ready_.push_back(t);
    return HttpRequestHandle(t);
}

// Both limits are themselves accepted.
void HttpClient::SetMaxReplyBytes(std::size_t bytes) {
    if (bytes < kMinReplyBytes || bytes > kMaxReplyBytes) {
        Log::Errorf("Web: a reply cap of {} bytes is outside {} to {}; keeping {}", bytes, kMinReplyBytes,
                    kMaxReplyBytes, maxReplyBytes_);
        return;
    }
    maxReplyBytes_ = bytes;
}

// Checks the request first, then configures libcurl from the stored copy. Each failure goes
// through Refuse, so the caller gets a valid handle and its callback runs from Poll, never from
// inside Send.
HttpRequestHandle HttpClient::Send(HttpRequest request, Callback onDone) {
    if (!IsHttpUrl(request.url))
        return Refuse(std::move(request), HttpError::InvalidRequest, "only http and https URLs are sent",
                      std::move(onDone));
    for (const HttpHeader& h : request.headers) {
        if (h.name.empty() || HasLineBreak(h.name) || HasLineBreak(h.value) ||
            h.name.find(':') != std::string::npos)
            return Refuse(std::move(request), HttpError::InvalidRequest, "malformed request header",
                          std::move(onDone));
    }

    auto t = std::make_shared<HttpTransfer>();
    t->request = std::move(request);
    t->callback = std::move(onDone);
    CURL* e = curl_easy_init();
    if (!e)
        return Refuse(std::move(t->request), HttpError::Other, "could not make a transfer",
                      std::move(t->callback));
    t->easy = e;
    // The options below must point into the stored request, because libcurl does not copy the POST
    // body and the parameter has been moved from.
    const HttpRequest& r = t->request;

    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed: a 3xx reply reaches the caller with its own status and headers.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for time-outs, which do not mix well with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Peer and host verification are the library defaults; set them anyway so no build option turns them off.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile_.c_str());
    if (r.timeoutSeconds) {
        // Rounds up and never goes below 1 ms, because libcurl reads 0 as no time-out: 0.0004 s
        // becomes 1 ms and 1.2345 s becomes 1235 ms.
        long ms = static_cast<long>(std::ceil(std::max(0.001, *r.timeoutSeconds) * 1000.0));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    }
    if (r.method == HttpMethod::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // With the size given, libcurl does not look for a terminating zero, so the body may
        // contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    for (const HttpHeader& h : r.headers)
        t->headerList = curl_slist_append(t->headerList, (h.name + ": " + h.value).c_str());
    // No "Expect: 100-continue" round trip for larger bodies.
    t->headerList = curl_slist_append(t->headerList, "Expect:");
    // libcurl uses this list without copying it; the transfer owns it and frees it in its
    // destructor.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    t->maxReplyBytes = maxReplyBytes_;
    // A declared length past the cap is refused before any of it arrives.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxReplyBytes_));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK)
        return Refuse(std::move(t->request), HttpError::Other, "could not start the transfer",
                      std::move(t->callback));
    // Keeps the transfer alive while libcurl holds raw pointers to it, even if the caller drops
    // the handle.
    running_.push_back(t);
    return HttpRequestHandle(t);
}

// Counts refused requests too, as they still await their Poll.
int HttpClient::InFlight() const {
    return static_cast<int>(running_.size() + ready_.size());
}

// done is set first so that the callback already sees IsDone() as true. Exceptions stop here, so
// one failing callback does not keep the others in the batch from running.
void HttpClient::Finish(const std::shared_ptr<HttpTransfer>& t) {
    t->done = true;
    if (!t->callback) return;
    try {
        t->callback(t->response);
    } catch (const std::exception& ex) {
        Log::Errorf("HttpClient: a request callback failed: {}", ex.what());
    } catch (...) {
        Log::Error("HttpClient: a request callback failed");
    }
}

// Gathers what has ended into a local list in this order: refusals, cancellations, then network
// results. Callbacks run only after running_ and ready_ are settled.
void HttpClient::Poll(int waitMs) {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::shared_ptr<HttpTransfer>> ended;
    // Emptying ready_ now means that a refusal caused by a callback below waits for the next Poll.
    ended.swap(ready_);

    for (auto& t : running_) {
        if (!t->cancelRequested) continue;
        curl_multi_remove_handle(multi, t->easy);
        // Replaces the whole response, so no part of a reply already received remains.
        t->response = HttpResponse{HttpError::Cancelled, "cancelled", 0, {}, {}};
        ended.push_back(t);
    }
    std::erase_if(running_, [](const auto& t) { return t->cancelRequested; });

    int stillRunning = 0;
    if (!running_.empty()) {
        curl_multi_perform(multi, &stillRunning);
        // Waits only when there is nothing to deliver: a stillRunning below the size of running_
        // means that some transfer has just ended.
        if (waitMs > 0 && stillRunning == static_cast<int>(running_.size()) && ended.empty()) {
            curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
            curl_multi_perform(multi, &stillRunning);
        }
    }

    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* e = msg->easy_handle;
        // Copied out now because removing the easy handle below invalidates msg.
        CURLcode code = msg->data.result;
        auto it = std::find_if(running_.begin(), running_.end(), [e](const auto& t) { return t->easy == e; });
        if (it == running_.end()) continue;
        // This copy keeps the transfer, and with it the easy handle, alive once the entry is
        // erased.
        std::shared_ptr<HttpTransfer> t = *it;
        running_.erase(it);
        curl_multi_remove_handle(multi, e);
        // Success here means that a reply arrived, whatever its status: a 404 comes through with
        // status 404, not as a transport error.
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
            t->response.status = static_cast<int>(status);
        } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            t->response.error = HttpError::ReplyTooLarge;
            t->response.errorText =
                "the reply is larger than " + std::to_string(t->maxReplyBytes) + " bytes; cut off";
            t->response.status = 0;
            t->response.body.clear();
            t->response.headers.clear();
        } else {
            t->response.error = MapCurlError(code);
            // The buffer holds the more detailed message but may be empty, so the general text for
            // the code is the fallback.
            t->response.errorText = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
            t->response.status = 0;
            t->response.body.clear();
            t->response.headers.clear();
        }
        ended.push_back(t);
    }

    // Callbacks last: they may send new requests.
    for (auto& t : ended)
        Finish(t);
}

} // namespace engine
