/*
 * Serves weekly leaderboards over HTTP: scores are posted, kept in a store under a week number and
 * read back as ranked rows. Start() opens the store, registers the routes, binds the port and runs
 * the accept loop in its own thread; Stop() ends that thread before it drops the store. Http runs
 * each connection through a SocketStream and limits them per address. A request then passes
 * Intercept(), which logs it, applies a configured fault and checks a POST's signature and stamp,
 * before the route's handler runs. The request log and the fault settings are shared between
 * threads under mutex_.
 */
#include "LeaderboardServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

namespace lbserver {

using nlohmann::json;

namespace {

constexpr int kMaxJsonDepth = 8;
// Applied twice: by the HTTP layer to the request body, and by ParseObject() to the text it gets,
// which includes JSON nested inside a string.
constexpr std::size_t kMaxBody = 64 * 1024;
constexpr double kMaxSlowSeconds = 60;

// Gives the HMAC-SHA256 of body as 64 lowercase hex digits, the high half of each byte first: 0xA7
// becomes "a7". The case matters because SameText() compares exact bytes.
std::string HmacHex(const std::string& key, const std::string& body) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

// Compares in a time that does not depend on where the texts differ, so the timing does not reveal
// how much of a signature matched. The sizes must be equal first, as CRYPTO_memcmp reads the same
// number of bytes from both.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

/// A JSON object of at most kMaxJsonDepth levels; none for anything else.
std::optional<json> ParseObject(const std::string& text) {
    if (text.size() > kMaxBody) return std::nullopt;
    // The depth is checked while parsing; a body nested too deep is a bad request like any other.
    try {
        json doc = json::parse(
            text,
            [](int depth, json::parse_event_t, json&) {
                // Throwing stops the parser at once, so a deeply nested body is not built up any
                // further; the catch below turns it into an empty result.
                if (depth > kMaxJsonDepth) throw std::runtime_error("too deep");
                return true;
            },
            false);
        if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
        return doc;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A missing key and a value of another type both give empty text, so the handlers need just one
// check for either case.
std::string Text(const json& doc, const char* key) {
    auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

json RowJson(const Row& row, const std::string& leaderboardId, const std::string& me) {
    return json{{"username", row.username},
                {"rank", row.rank},
                {"score", row.score},
                {"leaderboard_id", leaderboardId},
                {"is_my_record", row.userId == me}};
}

// Real time in seconds, even when options_.now replaces the clock for the weeks. Stamps and nonces
// use this one, so moving the week clock does not make requests stale.
std::int64_t WallClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The test for c < 0x80 keeps the result to ASCII whatever the locale says. Letters and digits
// alone also mean that a nonce cannot contain the line break that separates the parts of a stamp.
bool IsNonce(const std::string& n) {
    return n.size() >= 16 && n.size() <= 64 &&
           std::all_of(n.begin(), n.end(), [](unsigned char c) { return c < 0x80 && std::isalnum(c); });
}

/// An idempotency key: 1 to 64 printable ASCII characters without spaces.
bool IsKey(const std::string& k) {
    return !k.empty() && k.size() <= 64 &&
           std::all_of(k.begin(), k.end(), [](unsigned char c) { return c > 32 && c < 127; });
}

// Accepts 3 to 16 ASCII letters and digits without a blocked word anywhere inside, in any case:
// "xAdmin1" is refused because its lowercase form contains "admin".
bool AllowedName(const std::string& name) {
    if (name.size() < 3 || name.size() > 16) return false;
    if (!std::all_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x80 && std::isalnum(c); }))
        return false;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"admin", "moderator", "rude"})
        if (lower.find(word) != std::string::npos) return false;
    return true;
}

} // namespace

// Unknown text, the empty string included, gives no mode, which lets "/control/fail" tell a bad
// request from a wish for "none".
std::optional<FailMode> ParseFailMode(const std::string& text) {
    if (text == "none") return FailMode::None;
    if (text == "400") return FailMode::Status400;
    if (text == "404") return FailMode::Status404;
    if (text == "500") return FailMode::Status500;
    if (text == "503") return FailMode::Status503;
    if (text == "garbage") return FailMode::Garbage;
    if (text == "slow") return FailMode::Slow;
    if (text == "drop") return FailMode::Drop;
    if (text == "drop-after-count") return FailMode::DropAfterCount;
    if (text == "die-after-count") return FailMode::DieAfterCount;
    return std::nullopt;
}

// Signs the four parts joined by line breaks, in this fixed order. A request without an
// idempotency key still has the break for its empty line, so both sides must build the text the
// same way: time, nonce, empty line, body.
std::string StampSignature(const std::string& secret, const std::string& time, const std::string& nonce,
                           const std::string& idempotencyKey, const std::string& body) {
    return HmacHex(secret, time + "\n" + nonce + "\n" + idempotencyKey + "\n" + body);
}

// ---- Connections

namespace {

/// A socket read through a buffer (the request parser reads a byte at a time), with time-outs.
class SocketStream final : public httplib::Stream {
public:
    SocketStream(int sock, int timeoutMs) : sock_(sock), timeoutMs_(timeoutMs) {}
    // Buffered bytes count as readable without asking the socket: they have already left the
    // kernel, so poll() would not report a second request that arrived together with the first.
    bool is_readable() const override { return at_ < end_ || Wait(POLLIN); }
    bool is_writable() const override { return Wait(POLLOUT); }
    ssize_t read(char* ptr, std::size_t size) override {
        // The socket is read just when the buffer is used up. The caller may get fewer bytes than
        // it asked for, since one call hands out no more than what is buffered.
        if (at_ == end_) {
            if (!Wait(POLLIN)) return -1;
            ssize_t n;
            do
                n = ::recv(sock_, buffer_, sizeof buffer_, 0);
            while (n < 0 && errno == EINTR);
            // Zero means that the peer closed and a negative value is an error. Both leave the
            // buffer positions equal, so no old bytes are handed out later.
            if (n <= 0) return n;
            at_ = 0;
            end_ = static_cast<std::size_t>(n);
        }
        const std::size_t n = std::min(size, end_ - at_);
        std::memcpy(ptr, buffer_ + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    // May send less than size; the return value is what send() took. MSG_NOSIGNAL turns a write to
    // a closed connection into an error instead of a SIGPIPE that would end the process.
    ssize_t write(const char* ptr, std::size_t size) override {
        if (!Wait(POLLOUT)) return -1;
        ssize_t n;
        do
            n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { Name(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Name(false, ip, port); }
    socket_t socket() const override { return sock_; }

    bool Buffered() const { return at_ < end_; }

private:
    // Waits up to timeoutMs_ and starts over with the full time when a signal interrupts. A
    // hang-up or socket error also counts as ready, so that the recv() or send() that follows
    // reports it.
    bool Wait(short events) const {
        pollfd p{sock_, events, 0};
        int rc;
        do
            rc = ::poll(&p, 1, timeoutMs_);
        while (rc < 0 && errno == EINTR);
        return rc > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
    }
    // On failure the address stays empty and the port 0. Connections whose address cannot be read
    // therefore share one entry in the per-address count.
    void Name(bool peer, std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        ip.clear();
        port = 0;
        if ((peer ? ::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len)
                  : ::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len)) != 0)
            return;
        char text[INET6_ADDRSTRLEN] = {};
        if (addr.ss_family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&addr);
            ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
            port = ntohs(a->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
            ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
            port = ntohs(a->sin6_port);
        }
        ip = text;
    }

    int sock_;
    int timeoutMs_;
    char buffer_[4096];
    std::size_t at_ = 0;
    std::size_t end_ = 0;
};

} // namespace

/// The HTTP server with our own connection handling: Nagle off, an exclusive port, a short time-out
/// for a connection without a complete request, a cap of open connections per address and a longer
/// listen queue.
class LeaderboardServer::Http : public httplib::Server {
public:
    // The time-out is at least one second: a setting of 0 gives 1000 ms, not an instant time-out,
    // and a negative one does not become poll()'s endless wait.
    Http(int idleSeconds, int perAddress)
        : idleMs_(std::max(1, idleSeconds) * 1000), perAddress_(perAddress) {
        set_tcp_nodelay(true);
        // SO_REUSEADDR only: no SO_REUSEPORT, so a second server on a busy port fails to bind
        // instead of taking half of the connections.
        set_socket_options([](socket_t sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
    }
    // Calling listen() again on the bound socket changes the length of its queue. It needs a bound
    // port, so Start() calls it after binding; without a socket it does nothing.
    void LongerBacklog() {
        const socket_t sock = svr_sock_;
        if (sock != INVALID_SOCKET) ::listen(sock, 1024);
    }
    std::atomic<bool> stopping{false};

private:
    // Handles one connection from accept to close on a pool thread, which stays taken as long as
    // the connection is kept alive. It owns the socket, and both the admitted and the refused path
    // end in the close below.
    bool process_and_close_socket(socket_t sock) override {
        int yes = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        SocketStream stream(sock, idleMs_);
        std::string ip;
        int port = 0;
        stream.get_remote_ip_and_port(ip, port);
        bool admitted;
        {
            // The lock covers just the counting, not the requests. A refused address already has
            // an entry, because the limit passed in is at least 1, so refusing adds nothing to the
            // map.
            std::lock_guard lock(mutex_);
            int& open = open_[ip];
            admitted = open < perAddress_;
            if (admitted) ++open;
        }
        bool ok = true;
        if (!admitted) {
            // Written by hand, as no request is read for a refused connection. The length of 38 is
            // the body with its final line break; sizeof minus 1 below leaves out the terminating
            // zero byte.
            static const char kBusy[] =
                "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: 38\r\n"
                "Connection: close\r\n\r\n{\"error\":\"too many open connections\"}\n";
            stream.write(kBusy, sizeof kBusy - 1);
            ok = false;
        } else {
            // Keep-alive: each request must arrive within the idle time-out.
            while (!stopping && svr_sock_ != INVALID_SOCKET && stream.is_readable()) {
                bool closed = false;
                if (!process_request(stream, false, closed,
                                     [&](httplib::Request& req) {
                                         // The address comes from the socket, not from a header
                                         // the client could write; the "/control/" routes decide
                                         // by it who is local.
                                         req.remote_addr = ip;
                                         req.remote_port = port;
                                     }) ||
                    closed)
                    break;
            }
            std::lock_guard lock(mutex_);
            // Dropping the entry at zero keeps the map as small as the number of addresses now
            // connected.
            if (--open_[ip] <= 0) open_.erase(ip);
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }

    int idleMs_;
    int perAddress_;
    std::mutex mutex_;
    std::map<std::string, int> open_;
};

LeaderboardServer::LeaderboardServer(ServerOptions options)
    : options_(std::move(options)),
      server_(std::make_unique<Http>(options_.idleSeconds, std::max(1, options_.connectionsPerAddress))) {
    // Open connections hold their thread, so the pool has at least four even when the setting is
    // lower.
    const int threads = std::max(4, options_.threads);
    server_->new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
}

LeaderboardServer::~LeaderboardServer() {
    Stop();
}

std::int64_t LeaderboardServer::Now() const {
    if (options_.now) return options_.now();
    return WallClock();
}

// Rounds down also before the origin, so each week keeps its full length. With weeks of 100
// seconds, 99 after the origin is week 0, 1 before it is week -1 and 101 before it is week -2;
// plain division would put 1 before the origin into week 0 as well.
std::int64_t LeaderboardServer::WeekIndex() const {
    const std::int64_t since = Now() - options_.weekOrigin;
    const std::int64_t w = std::max<std::int64_t>(1, options_.weekSeconds);
    return since >= 0 ? since / w : -((-since + w - 1) / w);
}

// The end of the running week. With origin 1000, weeks of 100 seconds and a clock at 1250, the
// index is 2 and the result 1300.
std::int64_t LeaderboardServer::ResetTime() {
    return options_.weekOrigin + (WeekIndex() + 1) * std::max<std::int64_t>(1, options_.weekSeconds);
}

// Every false return leaves the reason in error_. The secret is checked first, so a server without
// one opens neither a store nor a port, and the store is open before the handlers that use it can
// run.
bool LeaderboardServer::Start() {
    if (options_.secret.empty()) {
        error_ = "no signing secret configured";
        return false;
    }
    store_ = OpenStore(options_.database, options_.poolSize, &error_);
    if (!store_) return false;
    Install();
    // A configured port must be free, or the start fails; 0 or less lets the system choose one,
    // which Url() then shows.
    if (options_.port > 0) {
        port_ = server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
        if (port_ < 0) {
            error_ = "port " + std::to_string(options_.port) + " on " + options_.host +
                     " is in use (is another leaderboard server running?)";
            return false;
        }
    } else {
        port_ = server_->bind_to_any_port(options_.host);
        if (port_ <= 0) {
            error_ = "cannot listen on " + options_.host;
            return false;
        }
    }
    server_->LongerBacklog();
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The accept loop must be running before this returns, or a Stop() right afterwards could miss
    // it and then wait in join.
    while (!server_->is_running())
        std::this_thread::yield();
    return true;
}

// Can run twice, as the destructor calls it too. stopping_ ends a slow fault's wait and the flag
// in server_ ends the keep-alive loops, so the join is not held up by them. The store goes last
// because handlers use it until the thread has ended.
void LeaderboardServer::Stop() {
    stopping_ = true;
    if (server_) {
        server_->stopping = true;
        server_->stop();
    }
    if (thread_.joinable()) thread_.join();
    store_.reset();
}

std::string LeaderboardServer::Url() const {
    return "http://" + options_.host + ":" + std::to_string(port_);
}

// A positive count is the number of requests to fail before the mode returns to None; zero or less
// keeps it until it is changed. The delay is limited to 0 to 60 seconds.
void LeaderboardServer::SetFailMode(FailMode mode, int count, double seconds) {
    std::lock_guard lock(mutex_);
    failMode_ = mode;
    failCount_ = count;
    slowSeconds_ = std::clamp(seconds, 0.0, kMaxSlowSeconds);
}

// Returns the log oldest first. Once full, received_ is a ring whose oldest entry is at
// receivedNext_: with room for 3 and requests A, B, C, D it holds D, B, C with the index at 1, and
// the two copies give B, C, D.
std::vector<LeaderboardServer::Received> LeaderboardServer::Requests() const {
    std::lock_guard lock(mutex_);
    if (received_.size() < options_.requestLogSize) return received_;
    std::vector<Received> out(received_.begin() + static_cast<std::ptrdiff_t>(receivedNext_),
                              received_.end());
    out.insert(out.end(), received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(receivedNext_));
    return out;
}

void LeaderboardServer::ClearRequests() {
    std::lock_guard lock(mutex_);
    received_.clear();
    // Without this reset, a log filled again would be read from the middle and come out in the
    // wrong order.
    receivedNext_ = 0;
}

// The caller must hold mutex_. The early return for a size of 0 also protects the modulo below
// from dividing by zero.
void LeaderboardServer::Record(Received r) {
    if (options_.requestLogSize == 0) return;
    if (received_.size() < options_.requestLogSize) {
        received_.push_back(std::move(r));
        return;
    }
    received_[receivedNext_] = std::move(r);
    receivedNext_ = (receivedNext_ + 1) % options_.requestLogSize;
}

// The huge limit stands for "all rows". Before a successful Start() and after Stop() there is no
// store, and the table is empty.
std::vector<Row> LeaderboardServer::Table(const std::string& leaderboardId) {
    return store_ ? store_->Top(leaderboardId, WeekIndex(), 1 << 30) : std::vector<Row>{};
}

std::vector<Row> LeaderboardServer::PreviousTable(const std::string& leaderboardId) {
    return store_ ? store_->Top(leaderboardId, WeekIndex() - 1, 1 << 30) : std::vector<Row>{};
}

// Adds a score directly, without the checks, key or nonce of the HTTP route. weekOffset moves it
// to another week: -1 fills the table that PreviousTable() reads. An empty username leaves the
// stored name alone.
void LeaderboardServer::AddScore(const std::string& leaderboardId, const std::string& userId,
                                 const std::string& username, std::int64_t score, int weekOffset) {
    if (!store_) return;
    store_->AddScore(ScorePost{leaderboardId, userId, score, WeekIndex() + weekOffset, Now(), {}, {}});
    if (!username.empty()) store_->SetName(userId, username);
}

void LeaderboardServer::MaybePrune() {
    // Score keys are kept for the running and the last week, nonces for twice the stamp window.
    if (++posts_ % 4096 != 0) return;
    // Two windows are needed because a stamp may be one window ahead of this clock when it is
    // first used, and it stays acceptable until one window after its own time.
    store_->Prune(WeekIndex() - 1, WallClock() - 2 * options_.stampWindowSeconds);
}

// Returns true when the response is complete and the route must not run. *nonce is filled for a
// POST with a valid stamp; for a GET and for an accepted unstamped POST it stays empty, which
// tells the callers that there is nothing to spend.
bool LeaderboardServer::Intercept(const void* request, void* response, std::string* nonce) {
    const auto& req = *static_cast<const httplib::Request*>(request);
    auto& res = *static_cast<httplib::Response*>(response);
    Received r{req.method, req.path, req.body, false, req.get_header_value("Idempotency-Key")};
    const bool isPost = req.method == "POST";
    // Worked out for each request so that the log shows it, but enforced further down for POST
    // alone. An empty gameId in the options accepts any game.
    r.signatureOk = SameText(req.get_header_value("Authorization"), HmacHex(options_.secret, req.body)) &&
                    (options_.gameId.empty() || req.get_header_value("GameID") == options_.gameId) &&
                    req.get_header_value("Content-Type") == "application/json";
    FailMode mode;
    double slow;
    {
        // The lock ends before the switch, so a slow fault delays its own request and does not
        // block the others.
        std::lock_guard lock(mutex_);
        Record(r);
        mode = failMode_;
        slow = slowSeconds_;
        // Control requests are exempt, so a fault can still be switched off while it is active;
        // they do not use up its count either.
        if (req.path.rfind("/control/", 0) == 0) mode = FailMode::None;
        // Failing after a count waits for a score post that counts.
        if (mode == FailMode::DieAfterCount || mode == FailMode::DropAfterCount) mode = FailMode::None;
        // With a count of 2, the first request lowers it to 1 and the second to 0, which resets
        // failMode_. The second still fails, because mode already holds its copy.
        if (mode != FailMode::None && failCount_ > 0 && --failCount_ == 0) failMode_ = FailMode::None;
    }
    switch (mode) {
    case FailMode::None:
    case FailMode::DropAfterCount:
    case FailMode::DieAfterCount:
        break;
    case FailMode::Status400:
        Reply(res, 400, json{{"allowed", false}, {"error", "bad request"}});
        return true;
    case FailMode::Status404:
        res.status = 404;
        return true;
    case FailMode::Status500:
        res.status = 500;
        return true;
    case FailMode::Status503:
        res.status = 503;
        return true;
    case FailMode::Garbage:
        res.status = 200;
        res.set_content("<html>not json{", "application/json");
        return true;
    case FailMode::Slow: {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(slow);
        // Sleeps in steps of 20 ms so that Stop() is noticed soon instead of after the whole
        // delay.
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (stopping_) {
            res.status = 503;
            return true;
        }
        break; // then answered as usual
    }
    case FailMode::Drop:
        // The provider gives up without sending a chunk, so the client sees the connection break
        // off, not a finished answer.
        res.set_chunked_content_provider("application/json",
                                         [](size_t, httplib::DataSink&) { return false; });
        return true;
    }
    if (!isPost) return false;
    if (!r.signatureOk) {
        Reply(res, 401, json{{"error", "bad signature"}});
        return true;
    }
    const std::string time = req.get_header_value("X-Request-Time");
    const std::string stampNonce = req.get_header_value("X-Request-Nonce");
    const std::string stamp = req.get_header_value("X-Request-Signature");
    // Just a request without any stamp header counts as unstamped. One that has some of them goes
    // on to the full check and fails there, even when acceptUnstamped is on.
    if (time.empty() && stampNonce.empty() && stamp.empty()) {
        if (options_.acceptUnstamped) return false;
        Reply(res, 401, json{{"error", "unstamped request"}, {"server_time", WallClock()}});
        return true;
    }
    // The key is part of the signed text, so the same stamp cannot be used with another key.
    const std::string key = req.get_header_value("Idempotency-Key");
    char* end = nullptr;
    const long long at = std::strtoll(time.c_str(), &end, 10);
    // The whole text must be a number: "12x" leaves end at the "x" and is refused. The stamp is
    // checked against the text as sent, not against the parsed number.
    if (time.empty() || *end != '\0' || !IsNonce(stampNonce) ||
        !SameText(stamp, StampSignature(options_.secret, time, stampNonce, key, req.body))) {
        Reply(res, 401, json{{"error", "bad stamp"}});
        return true;
    }
    const std::int64_t wall = WallClock();
    // Both ends are included: with a window of 300 and a clock at 1000, times from 700 to 1300
    // pass. The reply carries the server's time, so a client can see how far its own clock is off.
    if (at < wall - options_.stampWindowSeconds || at > wall + options_.stampWindowSeconds) {
        Reply(res, 401, json{{"error", "stale request"}, {"server_time", wall}});
        return true;
    }
    *nonce = stampNonce;
    return false;
}

// Called by Start() once the store is open; the handlers use store_ without testing it.
void LeaderboardServer::Install() {
    using Req = httplib::Request;
    using Res = httplib::Response;
    server_->set_payload_max_length(kMaxBody);
    server_->set_read_timeout(options_.idleSeconds, 0);
    server_->set_write_timeout(5, 0);
    server_->set_exception_handler([](const Req&, Res& res, std::exception_ptr) {
        Reply(res, 500, json{{"error", "internal error"}});
    });
    // Gives a JSON body to error replies that have none, such as those of the bare status faults.
    // Replies that already have a body keep it.
    server_->set_error_handler([](const Req&, Res& res) {
        if (res.body.empty()) {
            const char* what = res.status == 413   ? "body too large"
                               : res.status == 404 ? "no such path"
                                                   : "bad request";
            Reply(res, res.status, json{{"error", what}});
        }
    });

    // A POST handler gets the parsed body; a body that is not a small JSON object is a bad request.
    // Posts that change something spend their nonce: a replay is refused.
    auto post = [this](const char* path, bool spendsNonce,
                       std::function<void(const json&, const std::string&, const Req&, Res&)> handler) {
        // The handler is captured by copy, because post and its arguments are gone when Install()
        // returns while the routes live on.
        server_->Post(path, [this, handler, spendsNonce](const Req& req, Res& res) {
            std::string nonce;
            if (Intercept(&req, &res, &nonce)) return;
            std::optional<json> body = ParseObject(req.body);
            if (!body) {
                Reply(res, 400, json{{"error", "body is not a JSON object"}});
                return;
            }
            // Comes after the body check, so a malformed body does not use up its nonce. Requests
            // accepted without a stamp have no nonce and skip this.
            if (spendsNonce && !nonce.empty() && !store_->UseNonce(nonce, WallClock())) {
                Reply(res, 401, json{{"error", "replayed request"}});
                return;
            }
            handler(*body, nonce, req, res);
        });
    };

    server_->Get("/", [this](const Req& req, Res& res) {
        std::string nonce;
        if (Intercept(&req, &res, &nonce)) return;
        res.set_content("leaderboard server", "text/plain");
    });

    server_->Get("/v2/time", [this](const Req& req, Res& res) {
        std::string nonce;
        if (Intercept(&req, &res, &nonce)) return;
        // Uses Now(), so a replaced clock shows here too, and always UTC: second 0 gives
        // "01/01/1970 00:00:00".
        const std::time_t t = static_cast<std::time_t>(Now());
        std::tm utc{};
        gmtime_r(&t, &utc);
        char buffer[32];
        std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &utc);
        res.set_header("date", buffer);
        res.status = 200;
    });

    post("/v2/user/pf", false, [](const json& body, const std::string&, const Req&, Res& res) {
        // "data" is JSON written as text, so it goes through ParseObject() with the same size and
        // depth limits. A missing field is empty text and ends in the 400; a refused name is a
        // normal 200 with allowed false.
        std::optional<json> inner = ParseObject(Text(body, "data"));
        if (!inner) {
            Reply(res, 400, json{{"allowed", false}});
            return;
        }
        Reply(res, 200, json{{"allowed", AllowedName(Text(*inner, "username"))}});
    });

    // The wrapper does not spend the nonce here. It goes to the store together with the key and
    // the score, so that the store can answer a repeat and a replay differently.
    post("/api/v1/user/score", false,
         [this](const json& body, const std::string& nonce, const Req& req, Res& res) {
             const std::string lb = Text(body, "leaderboard_id");
             const std::string user = Text(body, "user_id");
             const std::string key = req.get_header_value("Idempotency-Key");
             auto score = body.find("score");
             // The order matters: score is looked at after the test that it exists, and read after
             // the test that it is an integer. 0 and 100,000,000 both pass. An unsigned number too
             // big for 64 signed bits turns negative on reading and is refused too.
             if (lb.empty() || user.empty() || lb.size() > 128 || user.size() > 128 || score == body.end() ||
                 !score->is_number_integer() || score->get<std::int64_t>() < 0 ||
                 score->get<std::int64_t>() > 100'000'000) {
                 Reply(res, 400,
                       json{{"error", "leaderboard_id, user_id and a score of 0 or more are needed"}});
                 return;
             }
             // A header that is present but empty is refused, while a missing one means a score
             // without a key.
             if (req.has_header("Idempotency-Key") && !IsKey(key)) {
                 Reply(res, 400, json{{"error", "Idempotency-Key is 1 to 64 printable characters"}});
                 return;
             }
             const std::int64_t points = score->get<std::int64_t>();
             // Only Counted goes on below the switch. Repeat gets the same reply as a counted
             // score, so a client that lost the first answer can send again and see success.
             switch (store_->AddScore(ScorePost{lb, user, points, WeekIndex(), Now(), key, nonce})) {
             case AddResult::Counted:
                 break;
             case AddResult::Repeat:
                 if (options_.log)
                     options_.log("score " + lb + " +" + std::to_string(points) + " " + user + " (repeat)");
                 Reply(res, 200, json::object());
                 return;
             case AddResult::Conflict:
                 Reply(res, 422, json{{"error", "Idempotency-Key was used for another score"}});
                 return;
             case AddResult::Replayed:
                 Reply(res, 401, json{{"error", "replayed request"}});
                 return;
             case AddResult::Failed:
                 Reply(res, 503, json{{"error", "the database is unavailable"}});
                 return;
             }
             {
                 // Here the score has been counted, so the two faults that Intercept() passed over
                 // can act: the client gets no answer although its points are stored.
                 std::lock_guard lock(mutex_);
                 if (failMode_ == FailMode::DropAfterCount) {
                     // The same countdown as in Intercept(): the request that brings it to 0 still
                     // fails, and a count of 0 or less has no end.
                     if (failCount_ > 0 && --failCount_ == 0) failMode_ = FailMode::None;
                     res.set_chunked_content_provider("application/json",
                                                      [](size_t, httplib::DataSink&) { return false; });
                     return;
                 }
                 if (failMode_ == FailMode::DieAfterCount) {
                     // Development fault: the score is counted and the process ends before it answers.
                     std::fprintf(stderr, "leaderboard server: dying after counting a score (fail mode)\n");
                     std::fflush(stderr);
                     // Ends the process at once, without destructors or exit handlers, much as a
                     // crash would.
                     std::_Exit(3);
                 }
             }
             MaybePrune();
             if (options_.log) options_.log("score " + lb + " +" + std::to_string(points) + " " + user);
             Reply(res, 200, json::object());
         });

    // Spends the nonce, as a replayed old request could otherwise put back an earlier name. The
    // name is checked again here, whatever "/v2/user/pf" said about it before.
    post("/api/v1/user/name", true, [this](const json& body, const std::string&, const Req&, Res& res) {
        const std::string user = Text(body, "user_id");
        const std::string name = Text(body, "username");
        if (user.empty() || user.size() > 128 || !AllowedName(name)) {
            Reply(res, 400, json{{"allowed", false}});
            return;
        }
        if (!store_->SetName(user, name)) {
            Reply(res, 503, json{{"error", "the database is unavailable"}});
            return;
        }
        if (options_.log) options_.log("name " + user + " " + name);
        Reply(res, 200, json{{"allowed", true}});
    });

    post("/api/v1/user/leaderboard_records/top", false,
         [this](const json& body, const std::string&, const Req&, Res& res) {
             const std::string lb = Text(body, "leaderboard_id");
             const std::string me = Text(body, "user_id");
             // Read once, so the list and the user's own row belong to the same week even if the
             // week turns between the two queries.
             const std::int64_t week = WeekIndex();
             json out{{"records", json::array()}};
             for (const Row& row : store_->Top(lb, week, options_.topCount))
                 out["records"].push_back(RowJson(row, lb, me));
             // The user's own row is looked up separately, so it can be sent even when it is below
             // the topCount rows of the list. Without a user id or a row, the field is left out.
             if (!me.empty())
                 if (std::optional<Row> own = store_->Own(lb, week, me))
                     out["my_record"] = RowJson(*own, lb, me);
             Reply(res, 200, out);
         });

    post("/api/v1/user/leaderboard_records/opponents", false,
         [this](const json& body, const std::string&, const Req&, Res& res) {
             const std::string lb = Text(body, "leaderboard_id");
             const std::string me = Text(body, "user_id");
             int rank = 0;
             json out{{"records", json::array()}};
             // rank starts at 0 and is sent with that value unless Around() sets it.
             for (const Row& row : store_->Around(lb, WeekIndex(), me, &rank))
                 out["records"].push_back(RowJson(row, lb, me));
             out["rank"] = rank;
             Reply(res, 200, out);
         });

    post("/api/v1/user/completed_leaderboard_records", false,
         [this](const json& body, const std::string&, const Req&, Res& res) {
             const std::string lb = Text(body, "leaderboard_id");
             const std::string me = Text(body, "user_id");
             // The last finished week, used for both lists so that they match.
             const std::int64_t week = WeekIndex() - 1;
             int rank = 0;
             json out{{"top_100", json::array()}, {"opponents", json::array()}};
             for (const Row& row : store_->Top(lb, week, options_.topCount))
                 out["top_100"].push_back(RowJson(row, lb, me));
             for (const Row& row : store_->Around(lb, week, me, &rank))
                 out["opponents"].push_back(RowJson(row, lb, me));
             out["rank"] = rank;
             // The start of the running week, which is when the completed one ended. With origin
             // 1000, weeks of 100 seconds and a clock at 1250 this is 1200, while ResetTime()
             // gives 1300.
             out["reset_time"] =
                 options_.weekOrigin + WeekIndex() * std::max<std::int64_t>(1, options_.weekSeconds);
             Reply(res, 200, out);
         });

    // The id must fit the pattern but is not looked up, since all leaderboards share the same
    // week.
    server_->Get(R"(/api/v1/leaderboard/([A-Za-z0-9%._~-]+)/reset_time)", [this](const Req& req, Res& res) {
        std::string nonce;
        if (Intercept(&req, &res, &nonce)) return;
        Reply(res, 200, json{{"reset_time", ResetTime()}});
    });

    // Development control, from this machine only.
    auto local = [](const Req& req) {
        // Matches any IPv4 address that begins with "127." and the IPv6 loopback address.
        return req.remote_addr.rfind("127.", 0) == 0 || req.remote_addr == "::1";
    };
    post("/control/fail", true,
         [this, local](const json& body, const std::string&, const Req& req, Res& res) {
             std::optional<FailMode> mode = ParseFailMode(Text(body, "mode"));
             auto count = body.find("count");
             auto seconds = body.find("seconds");
             const bool countOk = count == body.end() || count->is_number_integer();
             const bool secondsOk = seconds == body.end() || seconds->is_number();
             // All conditions are tested before mode, count or seconds is read, so the conversions
             // below cannot meet a missing mode or a wrong type.
             if (!local(req) || !mode || !countOk || !secondsOk) {
                 Reply(res, 400,
                       json{{"error",
                             "mode is one of none, 400, 404, 500, 503, garbage, slow, drop, "
                             "drop-after-count, die-after-count; count an integer, seconds a number"}});
                 return;
             }
             // The 64-bit value is limited before it becomes an int, so a huge count ends at 1 <<
             // 30 instead of wrapping. A missing count is -1, which means no limit.
             const int n =
                 count != body.end()
                     ? static_cast<int>(std::clamp<std::int64_t>(count->get<std::int64_t>(), -1, 1 << 30))
                     : -1;
             const double s = seconds != body.end() ? seconds->get<double>() : 0.0;
             SetFailMode(*mode, n, s);
             Reply(res, 200, json{{"mode", Text(body, "mode")}, {"count", n}});
         });
    post("/control/table", false,
         [this, local](const json& body, const std::string&, const Req& req, Res& res) {
             if (!local(req)) {
                 Reply(res, 400, json{{"error", "bad request"}});
                 return;
             }
             const std::string lb = Text(body, "leaderboard_id");
             json out{{"leaderboard_id", lb}, {"reset_time", ResetTime()}, {"rows", json::array()}};
             // Sends the whole table of the running week with the user ids, which the rows of the
             // public routes leave out.
             for (const Row& row : store_->Top(lb, WeekIndex(), 1 << 30))
                 out["rows"].push_back({{"rank", row.rank},
                                        {"user_id", row.userId},
                                        {"username", row.username},
                                        {"score", row.score}});
             Reply(res, 200, out);
         });
}

} // namespace lbserver
