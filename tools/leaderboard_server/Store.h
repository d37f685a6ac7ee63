#pragma once
// Where the leaderboard server keeps users, names, scores, score keys and request nonces. Two
// back-ends speak the same SQL (numbered parameters, ON CONFLICT, BIGINT scores): SQLite, embedded,
// in WAL mode (the default), and PostgreSQL through libpq with a pool of connections, which several
// server processes on several machines can share. Ranking is done in SQL over the index on
// (leaderboard_id, week, score DESC, joined, user_id); no request reads a whole week.
//
//     std::string error;
//     std::unique_ptr<lbserver::Store> store = lbserver::OpenStore("postgresql://127.0.0.1:5432/lb", 8,
//     &error);
//
// Every call is safe from any thread; each takes a connection from the pool for its duration.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lbserver {

struct Row {
    std::string userId;
    std::string username;
    int rank = 0;
    std::int64_t score = 0;
};

/// One score post.
struct ScorePost {
    std::string leaderboardId;
    std::string userId;
    std::int64_t score = 0;
    std::int64_t week = 0;
    std::int64_t now = 0;
    /// The client's id of the score (empty: none, counted every time).
    std::string key;
    /// The request's nonce (empty: none); a nonce already seen refuses the post.
    std::string nonce;
};

enum class AddResult {
    Counted,  ///< added now
    Repeat,   ///< this key was counted before; nothing added
    Conflict, ///< this key was counted before for another user, board or score; nothing added
    Replayed, ///< this nonce was seen before; nothing added
    Failed,   ///< the database failed; nothing added
};

class Store {
public:
    virtual ~Store() = default;
    /// "sqlite" or "postgresql".
    virtual const char* Kind() const = 0;

    virtual AddResult AddScore(const ScorePost& post) = 0;
    /// Records a nonce; false when it was seen before (or the database failed).
    virtual bool UseNonce(const std::string& nonce, std::int64_t now) = 0;
    virtual bool SetName(const std::string& userId, const std::string& username) = 0;

    /// The best `limit` rows of a week, best first, ranked from 1.
    virtual std::vector<Row> Top(const std::string& leaderboardId, std::int64_t week, int limit) = 0;
    /// The user's row of a week with its rank; none without one.
    virtual std::optional<Row> Own(const std::string& leaderboardId, std::int64_t week,
                                   const std::string& userId) = 0;
    /// Five rows around the user: two above and two below when there are, shifted at the ends; the
    /// first five without a row of the user. `rank` gets the user's rank (0: none).
    virtual std::vector<Row> Around(const std::string& leaderboardId, std::int64_t week,
                                    const std::string& userId, int* rank) = 0;

    /// Drops score keys of weeks before `firstWeek` and nonces seen before `nonceBefore`.
    virtual void Prune(std::int64_t firstWeek, std::int64_t nonceBefore) = 0;
    /// False once the database cannot be reached (a request then answers 503).
    virtual bool Healthy() = 0;
};

/// A "postgresql://" or "postgres://" URL opens PostgreSQL, anything else is an SQLite file
/// (":memory:" keeps everything in memory). None, with the reason in `error`, when it cannot open.
std::unique_ptr<Store> OpenStore(const std::string& database, int poolSize, std::string* error);

bool IsPostgresUrl(const std::string& database);

} // namespace lbserver
