#include "LeaderboardServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace lbserver {

using nlohmann::json;

namespace {

constexpr int kMaxJsonDepth = 8;
constexpr std::size_t kMaxBody = 64 * 1024;
constexpr double kMaxSlowSeconds = 60;

std::string HmacHex(const std::string& key, const std::string& body) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(body.data()),
         body.size(), digest, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

/// A JSON object of at most kMaxJsonDepth levels; none for anything else.
std::optional<json> ParseObject(const std::string& text) {
    if (text.size() > kMaxBody) return std::nullopt;
    json doc = json::parse(
        text,
        [](int depth, json::parse_event_t, json&) {
            if (depth > kMaxJsonDepth) throw std::runtime_error("too deep");
            return true;
        },
        false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    return doc;
}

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

bool AllowedName(const std::string& name) {
    if (name.size() < 3 || name.size() > 16) return false;
    if (!std::all_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x80 && std::isalnum(c); }))
        return false;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"admin", "moderator", "rude"})
        if (lower.find(word) != std::string::npos) return false;
    return true;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement& Bind(int i, const std::string& v) {
        sqlite3_bind_text(stmt_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    bool Step() { return stmt_ != nullptr && sqlite3_step(stmt_) == SQLITE_ROW; }
    void Run() {
        if (stmt_ != nullptr) sqlite3_step(stmt_);
    }
    std::string TextAt(int i) {
        const unsigned char* t = sqlite3_column_text(stmt_, i);
        return t != nullptr ? reinterpret_cast<const char*>(t) : "";
    }
    std::int64_t IntAt(int i) { return sqlite3_column_int64(stmt_, i); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace

std::optional<FailMode> ParseFailMode(const std::string& text) {
    if (text == "none") return FailMode::None;
    if (text == "400") return FailMode::Status400;
    if (text == "404") return FailMode::Status404;
    if (text == "500") return FailMode::Status500;
    if (text == "503") return FailMode::Status503;
    if (text == "garbage") return FailMode::Garbage;
    if (text == "slow") return FailMode::Slow;
    if (text == "drop") return FailMode::Drop;
    return std::nullopt;
}

LeaderboardServer::LeaderboardServer(ServerOptions options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {}

LeaderboardServer::~LeaderboardServer() {
    Stop();
}

std::int64_t LeaderboardServer::Now() const {
    if (options_.now) return options_.now();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t LeaderboardServer::WeekIndex() const {
    const std::int64_t since = Now() - options_.weekOrigin;
    const std::int64_t w = std::max<std::int64_t>(1, options_.weekSeconds);
    return since >= 0 ? since / w : -((-since + w - 1) / w);
}

std::int64_t LeaderboardServer::ResetTime() {
    return options_.weekOrigin + (WeekIndex() + 1) * std::max<std::int64_t>(1, options_.weekSeconds);
}

bool LeaderboardServer::Start() {
    if (options_.secret.empty()) {
        error_ = "no signing secret configured";
        return false;
    }
    if (sqlite3_open(options_.database.c_str(), &db_) != SQLITE_OK) {
        error_ = "cannot open the database " + options_.database;
        return false;
    }
    const char* schema =
        "CREATE TABLE IF NOT EXISTS users (user_id TEXT PRIMARY KEY, username TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS scores (leaderboard_id TEXT NOT NULL, week INTEGER NOT NULL,"
        " user_id TEXT NOT NULL, score INTEGER NOT NULL, joined INTEGER NOT NULL,"
        " PRIMARY KEY (leaderboard_id, week, user_id));";
    if (sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error_ = std::string("cannot set up the database: ") + sqlite3_errmsg(db_);
        return false;
    }
    Install();
    port_ = options_.port > 0 ? (server_->bind_to_port(options_.host, options_.port) ? options_.port : -1)
                              : server_->bind_to_any_port(options_.host);
    if (port_ <= 0) {
        error_ = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
    return true;
}

void LeaderboardServer::Stop() {
    stopping_ = true;
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

std::string LeaderboardServer::Url() const {
    return "http://" + options_.host + ":" + std::to_string(port_);
}

void LeaderboardServer::SetFailMode(FailMode mode, int count, double seconds) {
    std::lock_guard lock(mutex_);
    failMode_ = mode;
    failCount_ = count;
    slowSeconds_ = std::clamp(seconds, 0.0, kMaxSlowSeconds);
}

std::vector<LeaderboardServer::Received> LeaderboardServer::Requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void LeaderboardServer::ClearRequests() {
    std::lock_guard lock(mutex_);
    received_.clear();
}

std::vector<Row> LeaderboardServer::Rows(const std::string& leaderboardId, std::int64_t week) {
    std::vector<Row> rows;
    Statement q(db_,
                "SELECT s.user_id, COALESCE(u.username, s.user_id), s.score FROM scores s"
                " LEFT JOIN users u ON u.user_id = s.user_id"
                " WHERE s.leaderboard_id = ?1 AND s.week = ?2 ORDER BY s.score DESC, s.joined ASC, s.user_id ASC");
    q.Bind(1, leaderboardId).Bind(2, week);
    while (q.Step()) rows.push_back(Row{q.TextAt(0), q.TextAt(1), static_cast<int>(rows.size()) + 1, q.IntAt(2)});
    return rows;
}

std::vector<Row> LeaderboardServer::Table(const std::string& leaderboardId) {
    std::lock_guard lock(mutex_);
    return db_ != nullptr ? Rows(leaderboardId, WeekIndex()) : std::vector<Row>{};
}

std::vector<Row> LeaderboardServer::PreviousTable(const std::string& leaderboardId) {
    std::lock_guard lock(mutex_);
    return db_ != nullptr ? Rows(leaderboardId, WeekIndex() - 1) : std::vector<Row>{};
}

void LeaderboardServer::AddScoreLocked(const std::string& leaderboardId, const std::string& userId,
                                       std::int64_t score, std::int64_t week) {
    Statement(db_, "INSERT OR IGNORE INTO users (user_id, username) VALUES (?1, ?1)").Bind(1, userId).Run();
    Statement(db_,
              "INSERT INTO scores (leaderboard_id, week, user_id, score, joined) VALUES (?1, ?2, ?3, ?4, ?5)"
              " ON CONFLICT (leaderboard_id, week, user_id) DO UPDATE SET score = score + excluded.score")
        .Bind(1, leaderboardId)
        .Bind(2, week)
        .Bind(3, userId)
        .Bind(4, score)
        .Bind(5, Now())
        .Run();
}

void LeaderboardServer::AddScore(const std::string& leaderboardId, const std::string& userId,
                                 const std::string& username, std::int64_t score, int weekOffset) {
    std::lock_guard lock(mutex_);
    if (db_ == nullptr) return;
    AddScoreLocked(leaderboardId, userId, score, WeekIndex() + weekOffset);
    if (!username.empty()) SetName(userId, username);
}

std::string LeaderboardServer::NameOf(const std::string& userId) {
    Statement q(db_, "SELECT username FROM users WHERE user_id = ?1");
    q.Bind(1, userId);
    return q.Step() ? q.TextAt(0) : userId;
}

void LeaderboardServer::SetName(const std::string& userId, const std::string& username) {
    Statement(db_,
              "INSERT INTO users (user_id, username) VALUES (?1, ?2)"
              " ON CONFLICT (user_id) DO UPDATE SET username = excluded.username")
        .Bind(1, userId)
        .Bind(2, username)
        .Run();
}

bool LeaderboardServer::Intercept(const void* request, void* response) {
    const auto& req = *static_cast<const httplib::Request*>(request);
    auto& res = *static_cast<httplib::Response*>(response);
    Received r{req.method, req.path, req.body, false};
    const bool isPost = req.method == "POST";
    r.signatureOk = SameText(req.get_header_value("Authorization"), HmacHex(options_.secret, req.body)) &&
                    (options_.gameId.empty() || req.get_header_value("GameID") == options_.gameId) &&
                    req.get_header_value("Content-Type") == "application/json";
    FailMode mode;
    double slow;
    {
        std::lock_guard lock(mutex_);
        received_.push_back(r);
        mode = failMode_;
        slow = slowSeconds_;
        if (req.path.rfind("/control/", 0) == 0) mode = FailMode::None;
        if (mode != FailMode::None && failCount_ > 0 && --failCount_ == 0) failMode_ = FailMode::None;
    }
    switch (mode) {
    case FailMode::None:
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
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (stopping_) {
            res.status = 503;
            return true;
        }
        break; // then answered as usual
    }
    case FailMode::Drop:
        res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink&) { return false; });
        return true;
    }
    if (isPost && !r.signatureOk) {
        Reply(res, 401, json{{"error", "bad signature"}});
        return true;
    }
    return false;
}

void LeaderboardServer::Install() {
    using Req = httplib::Request;
    using Res = httplib::Response;
    server_->set_payload_max_length(kMaxBody);

    // A POST handler gets the parsed body; a body that is not a small JSON object is a bad request.
    auto post = [this](const char* path, std::function<void(const json&, Res&)> handler) {
        server_->Post(path, [this, handler](const Req& req, Res& res) {
            if (Intercept(&req, &res)) return;
            std::optional<json> body = ParseObject(req.body);
            if (!body) {
                Reply(res, 400, json{{"error", "body is not a JSON object"}});
                return;
            }
            std::lock_guard lock(mutex_);
            handler(*body, res);
        });
    };

    server_->Get("/", [this](const Req& req, Res& res) {
        if (Intercept(&req, &res)) return;
        res.set_content("leaderboard server", "text/plain");
    });

    server_->Get("/v2/time", [this](const Req& req, Res& res) {
        if (Intercept(&req, &res)) return;
        const std::time_t t = static_cast<std::time_t>(Now());
        std::tm utc{};
        gmtime_r(&t, &utc);
        char buffer[32];
        std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &utc);
        res.set_header("date", buffer);
        res.status = 200;
    });

    post("/v2/user/pf", [](const json& body, Res& res) {
        std::optional<json> inner = ParseObject(Text(body, "data"));
        if (!inner) {
            Reply(res, 400, json{{"allowed", false}});
            return;
        }
        Reply(res, 200, json{{"allowed", AllowedName(Text(*inner, "username"))}});
    });

    post("/api/v1/user/score", [this](const json& body, Res& res) {
        const std::string lb = Text(body, "leaderboard_id");
        const std::string user = Text(body, "user_id");
        auto score = body.find("score");
        if (lb.empty() || user.empty() || score == body.end() || !score->is_number_integer() ||
            score->get<std::int64_t>() < 0 || score->get<std::int64_t>() > 100'000'000) {
            Reply(res, 400, json{{"error", "leaderboard_id, user_id and a score of 0 or more are needed"}});
            return;
        }
        AddScoreLocked(lb, user, score->get<std::int64_t>(), WeekIndex());
        if (options_.log) options_.log("score " + lb + " +" + std::to_string(score->get<std::int64_t>()) + " " + user);
        Reply(res, 200, json::object());
    });

    post("/api/v1/user/name", [this](const json& body, Res& res) {
        const std::string user = Text(body, "user_id");
        const std::string name = Text(body, "username");
        if (user.empty() || !AllowedName(name)) {
            Reply(res, 400, json{{"allowed", false}});
            return;
        }
        SetName(user, name);
        if (options_.log) options_.log("name " + user + " " + name);
        Reply(res, 200, json{{"allowed", true}});
    });

    post("/api/v1/user/leaderboard_records/top", [this](const json& body, Res& res) {
        const std::string lb = Text(body, "leaderboard_id");
        const std::string me = Text(body, "user_id");
        json out{{"records", json::array()}};
        for (const Row& row : Rows(lb, WeekIndex())) {
            if (row.rank <= options_.topCount) out["records"].push_back(RowJson(row, lb, me));
            if (row.userId == me) out["my_record"] = RowJson(row, lb, me);
        }
        Reply(res, 200, out);
    });

    // Opponents: the two rows above and below the player (the first five without a row of the player).
    auto around = [](const std::vector<Row>& rows, const std::string& me, int* rank) {
        std::size_t at = rows.size();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].userId == me) at = i;
        *rank = at < rows.size() ? rows[at].rank : 0;
        std::size_t from = at < rows.size() ? (at >= 2 ? at - 2 : 0) : 0;
        std::size_t to = std::min(rows.size(), from + 5);
        if (to - from < 5 && to == rows.size()) from = to >= 5 ? to - 5 : 0;
        return std::vector<Row>(rows.begin() + static_cast<std::ptrdiff_t>(from),
                                rows.begin() + static_cast<std::ptrdiff_t>(to));
    };

    post("/api/v1/user/leaderboard_records/opponents", [this, around](const json& body, Res& res) {
        const std::string lb = Text(body, "leaderboard_id");
        const std::string me = Text(body, "user_id");
        int rank = 0;
        json out{{"records", json::array()}};
        for (const Row& row : around(Rows(lb, WeekIndex()), me, &rank)) out["records"].push_back(RowJson(row, lb, me));
        out["rank"] = rank;
        Reply(res, 200, out);
    });

    post("/api/v1/user/completed_leaderboard_records", [this, around](const json& body, Res& res) {
        const std::string lb = Text(body, "leaderboard_id");
        const std::string me = Text(body, "user_id");
        const std::vector<Row> rows = Rows(lb, WeekIndex() - 1);
        int rank = 0;
        json out{{"top_100", json::array()}, {"opponents", json::array()}};
        for (const Row& row : rows)
            if (row.rank <= options_.topCount) out["top_100"].push_back(RowJson(row, lb, me));
        for (const Row& row : around(rows, me, &rank)) out["opponents"].push_back(RowJson(row, lb, me));
        out["rank"] = rank;
        out["reset_time"] = options_.weekOrigin + WeekIndex() * std::max<std::int64_t>(1, options_.weekSeconds);
        Reply(res, 200, out);
    });

    server_->Get(R"(/api/v1/leaderboard/([A-Za-z0-9%._~-]+)/reset_time)", [this](const Req& req, Res& res) {
        if (Intercept(&req, &res)) return;
        Reply(res, 200, json{{"reset_time", ResetTime()}});
    });

    // Development control, from this machine only.
    auto local = [](const Req& req) { return req.remote_addr == "127.0.0.1" || req.remote_addr == "::1"; };
    server_->Post("/control/fail", [this, local](const Req& req, Res& res) {
        if (Intercept(&req, &res)) return;
        std::optional<json> body = ParseObject(req.body);
        std::optional<FailMode> mode = body ? ParseFailMode(Text(*body, "mode")) : std::nullopt;
        if (!local(req) || !mode) {
            Reply(res, 400, json{{"error", "mode is one of none, 400, 404, 500, 503, garbage, slow, drop"}});
            return;
        }
        const int count = body->value("count", -1);
        const double seconds = body->value("seconds", 0.0);
        SetFailMode(*mode, count, seconds);
        Reply(res, 200, json{{"mode", Text(*body, "mode")}, {"count", count}});
    });
    server_->Post("/control/table", [this, local](const Req& req, Res& res) {
        if (Intercept(&req, &res)) return;
        std::optional<json> body = ParseObject(req.body);
        if (!local(req) || !body) {
            Reply(res, 400, json{{"error", "bad request"}});
            return;
        }
        const std::string lb = Text(*body, "leaderboard_id");
        json out{{"leaderboard_id", lb}, {"reset_time", ResetTime()}, {"rows", json::array()}};
        std::lock_guard lock(mutex_);
        for (const Row& row : Rows(lb, WeekIndex()))
            out["rows"].push_back({{"rank", row.rank}, {"user_id", row.userId}, {"username", row.username},
                                   {"score", row.score}});
        Reply(res, 200, out);
    });
}

} // namespace lbserver
