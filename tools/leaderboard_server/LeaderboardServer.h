#pragma once
// A weekly leaderboard service of our own for development, tests and load. It speaks the game's seven
// endpoints (score, name, top list, opponents, completed week, reset time and the publisher's name
// filter) plus the publisher time and a root page for the connectivity probe, checks every POST's
// signature (hex HMAC-SHA256 of the body with the configured secret, and the game id) and its stamp
// (time and nonce under a second signature, refused when stale or seen), keeps users, names and
// scores in SQLite or PostgreSQL (Store.h), counts a score once per "Idempotency-Key", and can be
// told to fail: a status code, garbage, slow replies or dropped connections, for every request or for
// the next few. It keeps nothing between requests but the database, so several processes can share
// one PostgreSQL.
//
// The stamp: "X-Request-Time" (seconds since 1970), "X-Request-Nonce" (16 to 64 letters or digits)
// and "X-Request-Signature" = hex HMAC-SHA256 of time + "\n" + nonce + "\n" + idempotency key + "\n"
// + body. A stale stamp is answered 401 with the server's time in "server_time".
//
//     lbserver::ServerOptions options;
//     options.secret = "...";                      // the game's signing secret (never built in)
//     lbserver::LeaderboardServer server(options);
//     server.Start();                              // 127.0.0.1, options.port (0: any free port)
//
// Development control (loopback only, signed like the game's requests): POST /control/fail
// {"mode":"500","count":1,"seconds":0} and POST /control/table {"leaderboard_id":"..."}.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Store.h"

namespace httplib {
class Server;
}

namespace lbserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;
    /// The signing secret. Required: a server without one refuses to start.
    std::string secret;
    /// Checked against the "GameID" header when not empty.
    std::string gameId;
    /// SQLite file (":memory:" keeps everything in memory) or a "postgresql://" URL.
    std::string database = ":memory:";
    /// Database connections (PostgreSQL, and SQLite files).
    int poolSize = 8;
    /// Worker threads; each open connection holds one while it is served.
    int threads = 256;
    /// Connections one address may hold open at once; more are answered 503 and closed.
    int connectionsPerAddress = 128;
    /// Seconds a connection may sit without a complete request before it is closed.
    int idleSeconds = 2;
    /// Requests kept by Requests() (the oldest go first).
    std::size_t requestLogSize = 4096;
    /// How far a request's time stamp may be from the server's clock.
    std::int64_t stampWindowSeconds = 300;
    /// Accepts signed POSTs without a stamp (the plain protocol); replays of them are not caught.
    bool acceptUnstamped = false;
    /// A week's length and the moment week 0 starts (seconds since 1970).
    std::int64_t weekSeconds = 7 * 24 * 3600;
    std::int64_t weekOrigin = 1625443200; // Monday 5 July 2021, 00:00 UTC
    /// How many rows the top list and the completed week's top_100 hold.
    int topCount = 100;
    /// Gets a line per accepted score post and name change (no secrets, no headers).
    std::function<void(const std::string&)> log;
    /// The leaderboard's clock (seconds since 1970): weeks and reset times; the system clock when empty.
    std::function<std::int64_t()> now;
};

/// DropAfterCount: score posts are counted and their connection dropped before the answer.
/// DieAfterCount: the next score post is counted and the process ends before it answers (a fault test
/// of the server's own binary).
enum class FailMode {
    None,
    Status400,
    Status404,
    Status500,
    Status503,
    Garbage,
    Slow,
    Drop,
    DropAfterCount,
    DieAfterCount
};

/// "none", "400", "404", "500", "503", "garbage", "slow", "drop", "drop-after-count", "die-after-count"; none
/// for anything else.
std::optional<FailMode> ParseFailMode(const std::string& text);

/// The stamp's signature of a request (see above).
std::string StampSignature(const std::string& secret, const std::string& time, const std::string& nonce,
                           const std::string& idempotencyKey, const std::string& body);

class LeaderboardServer {
public:
    explicit LeaderboardServer(ServerOptions options);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    /// Opens the database and starts listening; false (with the reason in Error()) when it cannot. The
    /// port is bound exclusively: a port another process listens on is refused.
    bool Start();
    void Stop();
    const std::string& Error() const { return error_; }
    int Port() const { return port_; }
    std::string Url() const;

    /// Every request from now on (count < 0) or the next `count` ones fail that way; a slow reply waits
    /// `seconds` first (bounded by Stop).
    void SetFailMode(FailMode mode, int count = -1, double seconds = 0);

    struct Received {
        std::string method;
        std::string path;
        std::string body;
        bool signatureOk = false;
        std::string idempotencyKey;
    };
    std::vector<Received> Requests() const;
    void ClearRequests();

    /// The running week's rows of a leaderboard, best first.
    std::vector<Row> Table(const std::string& leaderboardId);
    /// The rows of the week before the running one.
    std::vector<Row> PreviousTable(const std::string& leaderboardId);
    /// The end of the running week (seconds since 1970).
    std::int64_t ResetTime();
    /// Seeds a user's score in the running week (offset -1: the week before).
    void AddScore(const std::string& leaderboardId, const std::string& userId, const std::string& username,
                  std::int64_t score, int weekOffset = 0);

private:
    class Http;
    void Install();
    bool Intercept(const void* request, void* response, std::string* nonce);
    std::int64_t Now() const;
    std::int64_t WeekIndex() const;
    void Record(Received r);
    void MaybePrune();

    ServerOptions options_;
    std::unique_ptr<Http> server_;
    std::thread thread_;
    std::unique_ptr<Store> store_;
    std::string error_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::vector<Received> received_; // a ring of requestLogSize
    std::size_t receivedNext_ = 0;
    std::atomic<std::uint64_t> posts_{0};
    FailMode failMode_ = FailMode::None;
    int failCount_ = -1;
    double slowSeconds_ = 0;
    std::atomic<bool> stopping_{false};
};

} // namespace lbserver
