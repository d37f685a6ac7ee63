/*
 * Keeps users, weekly scores, idempotency keys and nonces in SQLite or PostgreSQL through one set
 * of SQL statements. OpenStore picks the database by the form of its name, fills a pool of
 * connections, creates the tables and hands back one store that works the same over both. A call
 * borrows a connection, runs cached prepared statements and turns the text rows it gets into Row
 * values; the connection goes back when the call ends. On PostgreSQL a score post has a
 * transaction of its own, while on SQLite posts that wait together share one, and this process's
 * writers queue on a mutex. A thread that needs both a connection and that mutex takes the
 * connection first.
 */
#include "Store.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <variant>

namespace lbserver {

namespace {

using Value = std::variant<std::int64_t, std::string>;
using Values = std::vector<Value>;

/// What one statement gave: its rows as text, how many rows it changed, and whether it worked.
struct Result {
    // Stays false unless the statement ran to its end, so an early return reads as a failure.
    bool ok = false;
    // Both databases give integers as decimal text, and a NULL arrives as an empty string.
    std::vector<std::vector<std::string>> rows;
    // Only meaningful after a write: after a SELECT, SQLite still reports the previous write and
    // PostgreSQL the number of rows read. An insert that hits ON CONFLICT DO NOTHING gives 0,
    // which is how a used nonce or key is noticed.
    std::int64_t changed = 0;
};

/// One database connection; used by one thread at a time (the pool sees to it).
class Connection {
public:
    virtual ~Connection() = default;
    // values[0] fills $1, values[1] fills $2 and so on. The SQL text is also the key of the
    // statement cache, so it should be a constant: text built with values inside would add a
    // cached statement for each new value.
    virtual Result Run(const char* sql, const Values& values) = 0;
    virtual bool Begin() = 0;
    bool Commit() { return Run("COMMIT", {}).ok; }
    void Rollback() { Run("ROLLBACK", {}); }
    virtual bool Alive() = 0;
};

// ---- SQLite

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() override {
        // Statements go before the connection: sqlite3_close refuses to close one that still has
        // unfinalized statements.
        for (auto& [sql, stmt] : cache_)
            sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    Result Run(const char* sql, const Values& values) override {
        Result out;
        // A reference into the map, so a successful prepare stores its statement straight in the
        // cache. After a failed one the entry is erased and the next call prepares it anew.
        sqlite3_stmt*& stmt = cache_[sql];
        if (stmt == nullptr && sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            stmt = nullptr;
            cache_.erase(sql);
            return out;
        }
        // A cached statement still carries the last call's state and values. Both are wiped, so a
        // parameter not bound this time is NULL and not an old value.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The same "$1" numbering as PostgreSQL: bound by name, so the order in the text does not matter.
            const std::string name = "$" + std::to_string(i + 1);
            const int at = sqlite3_bind_parameter_index(stmt, name.c_str());
            // A value the statement never mentions is passed over. The reverse works too:
            // kInsertUser names $1 twice and one binding fills both.
            if (at == 0) continue;
            if (const auto* n = std::get_if<std::int64_t>(&values[i]))
                sqlite3_bind_int64(stmt, at, *n);
            else {
                const std::string& s = std::get<std::string>(values[i]);
                // SQLITE_TRANSIENT makes SQLite take its own copy, so the statement never depends
                // on how long the caller's string lives.
                sqlite3_bind_text(stmt, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        const int columns = sqlite3_column_count(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < columns; ++c) {
                const unsigned char* t = sqlite3_column_text(stmt, c);
                row.emplace_back(t != nullptr ? reinterpret_cast<const char*>(t) : "");
            }
            out.rows.push_back(std::move(row));
        }
        // Anything but SQLITE_DONE, such as a busy database or a broken constraint, ends the loop
        // as a failure; rows read before it stay in the result.
        out.ok = rc == SQLITE_DONE;
        out.changed = sqlite3_changes(db_);
        // Resetting now ends the statement's read. Left open, it would hold on to its snapshot
        // while the connection sits idle in the pool.
        sqlite3_reset(stmt);
        return out;
    }
    // Writers take the lock at once, so two transactions never deadlock upgrading a read lock.
    bool Begin() override { return Run("BEGIN IMMEDIATE", {}).ok; }
    // A local file has no session that could drop.
    bool Alive() override { return true; }

private:
    sqlite3* db_;
    std::map<std::string, sqlite3_stmt*, std::less<>> cache_;
};

// ---- PostgreSQL

class PostgresConnection final : public Connection {
public:
    explicit PostgresConnection(PGconn* conn) : conn_(conn) {}
    ~PostgresConnection() override { PQfinish(conn_); }

    Result Run(const char* sql, const Values& values) override {
        Result out;
        // A lost session is reopened before the statement runs, which also empties prepared_, so
        // the lookup below prepares it again.
        if (PQstatus(conn_) != CONNECTION_OK) Reset();
        // params points into these strings, so text must be complete before the first c_str() is
        // taken and must outlive the execution.
        std::vector<std::string> text;
        text.reserve(values.size());
        for (const Value& v : values)
            text.push_back(std::holds_alternative<std::int64_t>(v) ? std::to_string(std::get<std::int64_t>(v))
                                                                   : std::get<std::string>(v));
        std::vector<const char*> params;
        for (const std::string& t : text)
            params.push_back(t.c_str());
        // Each statement is prepared once per connection: planned once, then only run.
        auto prepared = prepared_.find(sql);
        if (prepared == prepared_.end()) {
            // Names count up with the cache: the first statement is s0, the next s1. A failed
            // prepare adds no entry, so its name is free for the next try.
            const std::string name = "s" + std::to_string(prepared_.size());
            PGresult* made = PQprepare(conn_, name.c_str(), sql, 0, nullptr);
            const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
            PQclear(made);
            if (!ok) return out;
            prepared = prepared_.emplace(sql, name).first;
        }
        PGresult* res = PQexecPrepared(conn_, prepared->second.c_str(), static_cast<int>(params.size()),
                                       params.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(res);
        out.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (status == PGRES_TUPLES_OK) {
            const int n = PQntuples(res);
            const int columns = PQnfields(res);
            for (int r = 0; r < n; ++r) {
                std::vector<std::string> row;
                for (int c = 0; c < columns; ++c)
                    row.emplace_back(PQgetvalue(res, r, c));
                out.rows.push_back(std::move(row));
            }
        }
        // libpq gives the count as text, "1" for an insert of one row, and an empty string for
        // commands without a count such as BEGIN, which becomes 0.
        const char* tuples = PQcmdTuples(res);
        out.changed = tuples != nullptr && *tuples != '\0' ? std::stoll(tuples) : 0;
        PQclear(res);
        return out;
    }
    bool Begin() override { return Run("BEGIN", {}).ok; }
    bool Alive() override {
        // Tries one reconnect before it answers, so a database that has come back counts as alive
        // again.
        if (PQstatus(conn_) != CONNECTION_OK) Reset();
        return PQstatus(conn_) == CONNECTION_OK;
    }

private:
    void Reset() {
        PQreset(conn_);
        prepared_.clear(); // a new session knows none of them
    }

    PGconn* conn_;
    std::map<std::string, std::string, std::less<>> prepared_;
};

/// Connections handed out one thread at a time.
class Pool {
public:
    // Takes no lock, so it belongs to the setup, before other threads use the pool.
    void Add(std::unique_ptr<Connection> c) { free_.push_back(std::move(c)); }

    // Holds a connection for as long as it is in scope and gives it back in its destructor, on
    // early returns and exceptions too. It must not outlive the pool.
    class Lease {
    public:
        Lease(Pool& pool, std::unique_ptr<Connection> c) : pool_(pool), c_(std::move(c)) {}
        ~Lease() { pool_.Give(std::move(c_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection* operator->() { return c_.get(); }

    private:
        Pool& pool_;
        std::unique_ptr<Connection> c_;
    };

    // Waits without a time limit until a connection is free. A thread that already holds a lease
    // must not take another: an in-memory database has a single connection, and the thread would
    // wait for itself. That is why helpers such as AddOn and OwnOn are handed the connection. The
    // one given back last goes out first.
    Lease Take() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !free_.empty(); });
        std::unique_ptr<Connection> c = std::move(free_.back());
        free_.pop_back();
        return Lease(*this, std::move(c));
    }

private:
    void Give(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(mutex_);
            free_.push_back(std::move(c));
        }
        // Notified after the mutex is released, so the woken thread does not run straight into a
        // held lock.
        ready_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<Connection>> free_;
};

// One schema and one set of statements for both databases.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS users (user_id TEXT PRIMARY KEY, username TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS scores (leaderboard_id TEXT NOT NULL, week BIGINT NOT NULL, user_id TEXT NOT "
    "NULL,"
    " score BIGINT NOT NULL, joined BIGINT NOT NULL, PRIMARY KEY (leaderboard_id, week, user_id))",
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (leaderboard_id, week, score DESC, joined, user_id)",
    "CREATE TABLE IF NOT EXISTS score_keys (score_key TEXT PRIMARY KEY, week BIGINT NOT NULL,"
    " leaderboard_id TEXT NOT NULL, user_id TEXT NOT NULL, score BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS score_keys_by_week ON score_keys (week)",
    "CREATE TABLE IF NOT EXISTS nonces (nonce TEXT PRIMARY KEY, seen BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS nonces_by_seen ON nonces (seen)",
};

// The primary key decides who was first, not a read followed by a write. Of two servers that send
// the same nonce at once, one changes a row and the other changes none.
constexpr const char* kInsertNonce =
    "INSERT INTO nonces (nonce, seen) VALUES ($1, $2) ON CONFLICT (nonce) DO NOTHING";
constexpr const char* kInsertKey =
    "INSERT INTO score_keys (score_key, week, leaderboard_id, user_id, score) VALUES ($1, $2, $3, $4, $5)"
    " ON CONFLICT (score_key) DO NOTHING";
constexpr const char* kSelectKey =
    "SELECT leaderboard_id, user_id, score FROM score_keys WHERE score_key = $1";
// A user's name starts as the id; a user already there keeps the name set before.
constexpr const char* kInsertUser =
    "INSERT INTO users (user_id, username) VALUES ($1, $1) ON CONFLICT (user_id) DO NOTHING";
// Scores add up within the week: 100 and then 50 leave 150. joined keeps the time of the first
// post, so later posts do not cost a user the place in a tie.
constexpr const char* kAddScore =
    "INSERT INTO scores (leaderboard_id, week, user_id, score, joined) VALUES ($1, $2, $3, $4, $5)"
    " ON CONFLICT (leaderboard_id, week, user_id) DO UPDATE SET score = scores.score + excluded.score";
constexpr const char* kSetName =
    "INSERT INTO users (user_id, username) VALUES ($1, $2) ON CONFLICT (user_id) DO UPDATE SET username = "
    "excluded.username";
// The order is higher score, earlier joined, lower id. kOwn, kAbove, kBelow and the index
// scores_by_rank follow the same order, so a change to it has to be made in all of them, or ranks
// and neighbours disagree with the list. A user without a name shows the id.
constexpr const char* kTop = "SELECT s.user_id, COALESCE(u.username, s.user_id), s.score FROM scores s LEFT "
                             "JOIN users u ON u.user_id = "
                             "s.user_id WHERE s.leaderboard_id = $1 AND s.week = $2 ORDER BY s.score DESC, "
                             "s.joined ASC, s.user_id ASC "
                             "LIMIT $3";
// The user's row with its rank: one plus the rows ranked ahead of it (higher score, then earlier
// joined, then lower id), counted over the index in the same statement.
constexpr const char* kOwn =
    "SELECT s.score, s.joined, COALESCE(u.username, s.user_id), (SELECT COUNT(*) FROM scores r WHERE "
    "r.leaderboard_id = s.leaderboard_id AND r.week = s.week AND (r.score > s.score OR (r.score = s.score "
    "AND "
    "(r.joined < s.joined OR (r.joined = s.joined AND r.user_id < s.user_id))))) FROM scores s LEFT JOIN "
    "users u "
    "ON u.user_id = s.user_id WHERE s.leaderboard_id = $1 AND s.week = $2 AND s.user_id = $3";
// Sorted worst first, so that LIMIT keeps the four rows nearest to the user and not the four best
// of the board. Around turns them back into best first.
constexpr const char* kAbove =
    "SELECT s.user_id, COALESCE(u.username, s.user_id), s.score FROM scores s LEFT JOIN users u ON u.user_id "
    "= "
    "s.user_id WHERE s.leaderboard_id = $1 AND s.week = $2 AND (s.score > $3 OR (s.score = $3 AND (s.joined "
    "< $4 "
    "OR (s.joined = $4 AND s.user_id < $5)))) ORDER BY s.score ASC, s.joined DESC, s.user_id DESC LIMIT 4";
// Already best first, so the four nearest come in the order they are shown.
constexpr const char* kBelow =
    "SELECT s.user_id, COALESCE(u.username, s.user_id), s.score FROM scores s LEFT JOIN users u ON u.user_id "
    "= "
    "s.user_id WHERE s.leaderboard_id = $1 AND s.week = $2 AND (s.score < $3 OR (s.score = $3 AND (s.joined "
    "> $4 "
    "OR (s.joined = $4 AND s.user_id > $5)))) ORDER BY s.score DESC, s.joined ASC, s.user_id ASC LIMIT 4";

// Text that is no number, or one too large for 64 bits, gives 0 instead of an exception.
std::int64_t ToInt(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (...) {
        return 0;
    }
}

// oneWriter_ separates the two databases: true for SQLite, where posts are batched and writes go
// through writeMutex_, false for PostgreSQL, where each pooled connection writes on its own.
class SqlStore final : public Store {
public:
    SqlStore(const char* kind, std::vector<std::unique_ptr<Connection>> connections, bool oneWriter)
        : kind_(kind), oneWriter_(oneWriter) {
        for (auto& c : connections)
            pool_.Add(std::move(c));
    }
    // The flag is set under the mutex the thread waits with, so the wake-up cannot slip in between
    // its check and its sleep. The join has to come before the members go, since the thread uses
    // them.
    ~SqlStore() override {
        {
            std::lock_guard lock(checkpointMutex_);
            stopCheckpoints_ = true;
        }
        checkpointWake_.notify_all();
        if (checkpointer_.joinable()) checkpointer_.join();
    }
    const char* Kind() const override { return kind_; }

    /// SQLite: the WAL is copied back into the database (and synced to disk) by a thread of its own
    /// once a second, not by whichever post happens to fill it, so no post waits for the disk.
    void CheckpointInBackground(sqlite3* db) {
        // The thread owns db from here on and closes it when it ends.
        checkpointer_ = std::thread([this, db] {
            std::unique_lock lock(checkpointMutex_);
            while (
                !checkpointWake_.wait_for(lock, std::chrono::seconds(1), [&] { return stopCheckpoints_; })) {
                // Released during the disk work, so the mutex is held only around the flag and the
                // wait.
                lock.unlock();
                // PASSIVE copies what it can without waiting for readers or writers; what is left
                // is taken up in a later round.
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
                lock.lock();
            }
            sqlite3_close(db);
        });
    }

    // Runs at each start. IF NOT EXISTS leaves a standing table as it is, so a changed column in
    // kSchema does not reach a database created earlier.
    bool CreateSchema(std::string* error) {
        auto c = pool_.Take();
        for (const char* sql : kSchema) {
            // Two servers starting at once on a fresh PostgreSQL database race on CREATE ... IF NOT
            // EXISTS: the one that loses is refused though the table now stands. Asked again, it sees it.
            bool ok = c->Run(sql, {}).ok;
            for (int again = 0; !ok && again < 3; ++again) {
                // Waits 50, 100 and then 150 ms, so a statement has failed four times over about
                // 0.3 seconds before the start is given up.
                std::this_thread::sleep_for(std::chrono::milliseconds(50 * (again + 1)));
                ok = c->Run(sql, {}).ok;
            }
            if (!ok) {
                if (error) *error = std::string("cannot set up the tables (") + sql + ")";
                return false;
            }
        }
        return true;
    }

    AddResult AddScore(const ScorePost& p) override {
        if (!oneWriter_) {
            auto c = pool_.Take();
            if (!c->Begin()) return AddResult::Failed;
            const AddResult result = AddOn(*c.operator->(), p);
            // Only Failed is rolled back. Repeat, Conflict and Replayed are committed like a
            // counted post, so a fresh nonce stays used even when its key was refused.
            if (result == AddResult::Failed) {
                c->Rollback();
                return result;
            }
            return c->Commit() ? result : AddResult::Failed;
        }
        // SQLite: posts waiting at the same moment share one transaction (one commit for many). The
        // first waiting post that finds no batch running writes the batch for everyone.
        Job job{&p};
        std::unique_lock lock(batchMutex_);
        waiting_.push_back(&job);
        while (!job.done) {
            if (batchRunning_) {
                batchDone_.wait(lock);
                continue;
            }
            // The writer's own job is in the batch: done and batchRunning_ change together under
            // batchMutex_, so a job that is not done while no batch runs is still in waiting_. If
            // A writes alone and B, C and D arrive meanwhile, the first of them to get the lock
            // writes all three in one commit.
            batchRunning_ = true;
            std::vector<Job*> batch;
            batch.swap(waiting_);
            // Posts that arrive during the write can join waiting_ and form the next batch.
            lock.unlock();
            WriteBatch(batch);
            lock.lock();
            batchRunning_ = false;
            for (Job* j : batch)
                j->done = true;
            // Everyone is woken: some find their job done, and one of the others has to write the
            // next batch.
            batchDone_.notify_all();
        }
        return job.result;
    }

    bool UseNonce(const std::string& nonce, std::int64_t now) override {
        auto c = pool_.Take();
        auto writing = Writing();
        Result r = c->Run(kInsertNonce, {nonce, now});
        // False for a nonce seen before and also when the database fails, so a request is not let
        // through on an error.
        return r.ok && r.changed == 1;
    }

    bool SetName(const std::string& userId, const std::string& username) override {
        auto c = pool_.Take();
        auto writing = Writing();
        return c->Run(kSetName, {userId, username}).ok;
    }

    std::vector<Row> Top(const std::string& lb, std::int64_t week, int limit) override {
        auto c = pool_.Take();
        return Rows(c->Run(kTop, {lb, week, static_cast<std::int64_t>(limit)}), 1);
    }

    // Empty when the user has no score that week, and also when the query fails.
    std::optional<Row> Own(const std::string& lb, std::int64_t week, const std::string& user) override {
        auto c = pool_.Take();
        return OwnOn(*c.operator->(), lb, week, user, nullptr);
    }

    // Gives up to five rows around the user, best first. A user without a score gets the top five
    // and rank 0.
    std::vector<Row> Around(const std::string& lb, std::int64_t week, const std::string& user,
                            int* rank) override {
        auto c = pool_.Take();
        std::int64_t joined = 0;
        std::optional<Row> own = OwnOn(*c.operator->(), lb, week, user, &joined);
        *rank = own ? own->rank : 0;
        if (!own) return Rows(c->Run(kTop, {lb, week, std::int64_t{5}}), 1);
        // The user's exact place in the order; kAbove and kBelow compare against score, joined and
        // id together, so ties fall on the right side.
        const Values key{lb, week, own->score, joined, user};
        std::vector<Row> above = Rows(c->Run(kAbove, key), 0);
        std::vector<Row> below = Rows(c->Run(kBelow, key), 0);
        std::reverse(above.begin(), above.end());
        std::vector<Row> rows = above;
        rows.push_back(*own);
        rows.insert(rows.end(), below.begin(), below.end());
        // Only the user's own rank was counted; the others follow from their position. With rank
        // 10 and four rows above, the list starts at rank 6.
        const int firstRank = own->rank - static_cast<int>(above.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].rank = firstRank + static_cast<int>(i);
        // Two above and two below; at either end the window shifts so that it still holds five.
        const std::size_t at = above.size();
        // Rank 10 in a long list: nine rows with ranks 6 to 14, at = 4, from = 2, to = 7, which
        // gives ranks 8 to 12. Rank 7 of 7: five rows with ranks 3 to 7, from = 2 and to = 5 hold
        // only three, so from moves back to 0. This is why four rows are fetched on each side and
        // not two.
        std::size_t from = at >= 2 ? at - 2 : 0;
        const std::size_t to = std::min(rows.size(), from + 5);
        if (to - from < 5) from = to >= 5 ? to - 5 : 0;
        return std::vector<Row>(rows.begin() + static_cast<std::ptrdiff_t>(from),
                                rows.begin() + static_cast<std::ptrdiff_t>(to));
    }

    // Scores stay; only keys and nonces go. firstWeek is the first week whose keys are kept. A
    // deleted nonce or key counts as new again, so nonceBefore must lie further back than any
    // stamp still accepted.
    void Prune(std::int64_t firstWeek, std::int64_t nonceBefore) override {
        auto c = pool_.Take();
        auto writing = Writing();
        c->Run("DELETE FROM score_keys WHERE week < $1", {firstWeek});
        c->Run("DELETE FROM nonces WHERE seen < $1", {nonceBefore});
    }

    // Waits for a free connection like any other call, and tests only the one it gets.
    bool Healthy() override {
        auto c = pool_.Take();
        return c->Alive();
    }

private:
    struct Job {
        const ScorePost* post;
        // Failed until AddOn says otherwise, so posts a batch never reaches are reported as
        // failed.
        AddResult result = AddResult::Failed;
        bool done = false;
    };

    /// One post inside a running transaction. A failed statement fails the post (the caller rolls back).
    static AddResult AddOn(Connection& c, const ScorePost& p) {
        // The nonce comes first: the same request sent again is Replayed, whatever its key. A
        // retry with a new nonce and the old key gets on to the key check. An empty nonce or key
        // skips its step.
        if (!p.nonce.empty()) {
            Result r = c.Run(kInsertNonce, {p.nonce, p.now});
            if (!r.ok) return AddResult::Failed;
            if (r.changed == 0) return AddResult::Replayed;
        }
        if (!p.key.empty()) {
            Result r = c.Run(kInsertKey, {p.key, p.week, p.leaderboardId, p.userId, p.score});
            if (!r.ok) return AddResult::Failed;
            if (r.changed == 0) {
                Result seen = c.Run(kSelectKey, {p.key});
                if (!seen.ok) return AddResult::Failed;
                // The same key with the same board, user and score is a retry and is not counted
                // again; any difference is a Conflict. The week is not compared, so a retry that
                // arrives after the week has turned is still a Repeat.
                const bool same = !seen.rows.empty() && seen.rows[0][0] == p.leaderboardId &&
                                  seen.rows[0][1] == p.userId && ToInt(seen.rows[0][2]) == p.score;
                return same ? AddResult::Repeat : AddResult::Conflict;
            }
        }
        if (!c.Run(kInsertUser, {p.userId}).ok) return AddResult::Failed;
        if (!c.Run(kAddScore, {p.leaderboardId, p.week, p.userId, p.score, p.now}).ok)
            return AddResult::Failed;
        return AddResult::Counted;
    }

    /// The posts of a batch, each in a savepoint of one transaction: a post that fails leaves the others.
    void WriteBatch(const std::vector<Job*>& batch) {
        auto c = pool_.Take();
        auto writing = Writing();
        if (!c->Begin()) return; // every post of the batch fails
        for (Job* job : batch) {
            // Ends the batch early: this post and those after it stay Failed, while the ones
            // before it can still be committed.
            if (!c->Run("SAVEPOINT post", {}).ok) break;
            job->result = AddOn(*c.operator->(), *job->post);
            // Undoes the nonce and key of the failed post too, so the client can send it again.
            // ROLLBACK TO leaves the savepoint standing, which is why RELEASE follows in either
            // case.
            if (job->result == AddResult::Failed) c->Run("ROLLBACK TO post", {});
            c->Run("RELEASE post", {});
        }
        // Until the commit nothing is certain: if it fails, posts already marked Counted are set
        // back to Failed, so no caller hears of a score that was not kept.
        if (!c->Commit()) {
            c->Rollback();
            for (Job* job : batch)
                job->result = AddResult::Failed;
        }
    }

    // With firstRank 1 the rows are ranked 1, 2, 3 and so on; with 0 the rank stays 0 and Around
    // fills it in.
    static std::vector<Row> Rows(const Result& r, int firstRank) {
        std::vector<Row> rows;
        for (const auto& row : r.rows)
            rows.push_back(Row{row[0], row[1], firstRank > 0 ? firstRank + static_cast<int>(rows.size()) : 0,
                               ToInt(row[2])});
        return rows;
    }

    static std::optional<Row> OwnOn(Connection& c, const std::string& lb, std::int64_t week,
                                    const std::string& user, std::int64_t* joinedOut) {
        Result own = c.Run(kOwn, {lb, week, user});
        if (!own.ok || own.rows.empty()) return std::nullopt;
        const std::int64_t score = ToInt(own.rows[0][0]);
        const std::int64_t joined = ToInt(own.rows[0][1]);
        if (joinedOut) *joinedOut = joined;
        // The query counts the rows ahead, so three better rows make rank 4.
        return Row{user, own.rows[0][2], static_cast<int>(ToInt(own.rows[0][3])) + 1, score};
    }

    /// SQLite lets one writer in at a time: this process's writers queue here instead of in SQLite's
    /// busy handler, which sleeps in steps of milliseconds (other processes still meet that).
    std::unique_lock<std::mutex> Writing() {
        return oneWriter_ ? std::unique_lock<std::mutex>(writeMutex_) : std::unique_lock<std::mutex>();
    }

    const char* kind_;
    bool oneWriter_;
    std::mutex writeMutex_;
    // Guards waiting_, batchRunning_ and the done flag of each job. It is not held while a batch
    // is written.
    std::mutex batchMutex_;
    std::condition_variable batchDone_;
    std::vector<Job*> waiting_;
    bool batchRunning_ = false;
    Pool pool_;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopCheckpoints_ = false;
};

std::unique_ptr<Store> OpenSqlite(const std::string& file, int poolSize, std::string* error) {
    // An in-memory database exists once per connection: it gets one.
    const bool memory = file == ":memory:" || file.empty();
    const int n = memory ? 1 : std::max(1, poolSize);
    // The connection of the checkpoint thread (file databases only).
    sqlite3* checkpoints = nullptr;
    if (!memory && sqlite3_open_v2(file.c_str(), &checkpoints,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed. The
        // store then works without the thread, and SQLite's automatic checkpoints stay on.
        sqlite3_close(checkpoints);
        checkpoints = nullptr;
    }
    if (checkpoints != nullptr) sqlite3_busy_timeout(checkpoints, 5000);
    std::vector<std::unique_ptr<Connection>> pool;
    for (int i = 0; i < n; ++i) {
        sqlite3* db = nullptr;
        // NOMUTEX turns off SQLite's own locking per connection, so the rule of one thread at a
        // time, kept by the pool, is required here.
        if (sqlite3_open_v2(memory ? ":memory:" : file.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            if (error)
                *error =
                    "cannot open the database " + file + (db ? std::string(": ") + sqlite3_errmsg(db) : "");
            sqlite3_close(db);
            sqlite3_close(checkpoints);
            return nullptr;
        }
        // For locks held by another process or by the checkpoint thread: a statement retries for
        // up to five seconds before it fails as busy.
        sqlite3_busy_timeout(db, 5000);
        // WAL: readers never wait for the writer; NORMAL: no disk sync per commit (a power cut may
        // lose the last moments, an ended process loses nothing).
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
        if (checkpoints != nullptr)
            sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
        pool.push_back(std::make_unique<SqliteConnection>(db));
    }
    auto store = std::make_unique<SqlStore>("sqlite", std::move(pool), true);
    if (!store->CreateSchema(error)) {
        // The store takes over this handle only in CheckpointInBackground, so until then it is
        // closed here.
        sqlite3_close(checkpoints);
        return nullptr;
    }
    if (checkpoints != nullptr) store->CheckpointInBackground(checkpoints);
    return store;
}

std::unique_ptr<Store> OpenPostgres(const std::string& url, int poolSize, std::string* error) {
    std::vector<std::unique_ptr<Connection>> pool;
    // At least one connection, whatever poolSize says: with an empty pool the first Take would
    // wait forever.
    for (int i = 0; i < std::max(1, poolSize); ++i) {
        PGconn* conn = PQconnectdb(url.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            // The reason without the URL: it may hold a password.
            if (error) *error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(conn);
            while (error && !error->empty() && (error->back() == '\n' || error->back() == ' '))
                error->pop_back();
            // A PGconn has to be released even when the connection failed.
            PQfinish(conn);
            return nullptr;
        }
        // Drops server notices, which libpq would print to stderr, such as the one for each table
        // that already exists at a start.
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
        pool.push_back(std::make_unique<PostgresConnection>(conn));
    }
    auto store = std::make_unique<SqlStore>("postgresql", std::move(pool), false);
    if (!store->CreateSchema(error)) return nullptr;
    return store;
}

} // namespace

bool IsPostgresUrl(const std::string& database) {
    // rfind with position 0 only looks at the start of the text, so this is a prefix test, and it
    // is case-sensitive. Any other text is taken as an SQLite file name.
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Store> OpenStore(const std::string& database, int poolSize, std::string* error) {
    return IsPostgresUrl(database) ? OpenPostgres(database, poolSize, error)
                                   : OpenSqlite(database, poolSize, error);
}

} // namespace lbserver
