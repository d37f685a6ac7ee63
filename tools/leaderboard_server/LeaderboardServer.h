#pragma once
// A weekly leaderboard service of our own for development and tests. It speaks the game's seven
// endpoints (score, name, top list, opponents, completed week, reset time and the publisher's name
// filter) plus the publisher time and a root page for the connectivity probe, checks every POST's
// signature (hex HMAC-SHA256 of the body with the configured secret, and the game id), keeps users,
// names and scores in SQLite, and can be told to fail: a status code, garbage, slow replies or
// dropped connections, for every request or for the next few.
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

struct sqlite3;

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
    /// SQLite file; ":memory:" keeps everything in memory.
    std::string database = ":memory:";
    /// A week's length and the moment week 0 starts (seconds since 1970).
    std::int64_t weekSeconds = 7 * 24 * 3600;
    std::int64_t weekOrigin = 1625443200; // Monday 5 July 2021, 00:00 UTC
    /// How many rows the top list and the completed week's top_100 hold.
    int topCount = 100;
    /// Gets a line per accepted score post and name change (no secrets, no headers).
    std::function<void(const std::string&)> log;
    /// The clock (seconds since 1970); the system clock when empty.
    std::function<std::int64_t()> now;
};

enum class FailMode { None, Status400, Status404, Status500, Status503, Garbage, Slow, Drop };

/// "none", "400", "404", "500", "503", "garbage", "slow", "drop"; none for anything else.
std::optional<FailMode> ParseFailMode(const std::string& text);

struct Row {
    std::string userId;
    std::string username;
    int rank = 0;
    std::int64_t score = 0;
};

class LeaderboardServer {
public:
    explicit LeaderboardServer(ServerOptions options);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    /// Opens the database and starts listening; false (with the reason in Error()) when it cannot.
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
    void Install();
    bool Intercept(const void* request, void* response);
    std::int64_t Now() const;
    std::int64_t WeekIndex() const;
    std::vector<Row> Rows(const std::string& leaderboardId, std::int64_t week);
    void AddScoreLocked(const std::string& leaderboardId, const std::string& userId, std::int64_t score,
                        std::int64_t week);
    std::string NameOf(const std::string& userId);
    void SetName(const std::string& userId, const std::string& username);

    ServerOptions options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    sqlite3* db_ = nullptr;
    std::string error_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::vector<Received> received_;
    FailMode failMode_ = FailMode::None;
    int failCount_ = -1;
    double slowSeconds_ = 0;
    std::atomic<bool> stopping_{false};
};

} // namespace lbserver
