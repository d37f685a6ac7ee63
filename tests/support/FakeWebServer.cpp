/*
 * Runs an HTTP server on a loopback port in a thread of its own and answers from a small in-memory
 * player table. Install() registers the routes, and each handler first calls one common lambda
 * that logs the request and may answer it itself; a true result tells the handler to stop.
 * Otherwise the handler reads or changes the shared state under one mutex, which also guards the
 * settings made from the test's thread. Rows() turns the player map into the ranked table for the
 * leaderboard routes. The destructor wakes waiting handlers before it stops the server and joins
 * its thread.
 */
#include "FakeWebServer.h"

#include "engine/net/Hmac.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <stdexcept>
#include <thread>

namespace testsupport {

using nlohmann::json;

// State used by both the test's thread and the handler threads. The settings, the request log and
// the players are read and changed with mutex held; the handlers keep the struct alive through
// their own shared_ptr copies.
struct FakeWebServer::Shared {
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    Mode mode = Mode::Normal;
    std::string date = "12/25/2026 08:00:00";
    unsigned resetTime = 1767225600;
    std::vector<Received> received;
    std::map<std::string, Player> players; // by user id
    std::thread thread;
};

FakeWebServer::FakeWebServer(std::string secret, std::string gameId)
    : server_(std::make_unique<httplib::Server>()), secret_(std::move(secret)), gameId_(std::move(gameId)),
      shared_(std::make_shared<Shared>()) {
    // Routes are in place before the port is bound, so the first request already finds its
    // handler.
    Install();
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("fake web server: cannot bind");
    shared_->thread = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server whose accept loop runs, so wait for it before handing out the URL.
    while (!server_->is_running())
        std::this_thread::yield();
}

// Shutdown order matters: stopping is set and signalled first, because a handler waiting in Silent
// mode would otherwise hold up the join for as long as 30 seconds.
FakeWebServer::~FakeWebServer() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->wake.notify_all();
    server_->stop();
    if (shared_->thread.joinable()) shared_->thread.join();
}

std::string FakeWebServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void FakeWebServer::SetMode(Mode mode) {
    std::lock_guard lock(shared_->mutex);
    shared_->mode = mode;
}

void FakeWebServer::SetDate(std::string date) {
    std::lock_guard lock(shared_->mutex);
    shared_->date = std::move(date);
}

void FakeWebServer::SetResetTime(unsigned resetTime) {
    std::lock_guard lock(shared_->mutex);
    shared_->resetTime = resetTime;
}

std::vector<FakeWebServer::Received> FakeWebServer::Requests() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->received;
}

// Builds the table from shared_->players, so the caller must hold the mutex; locking it here again
// would deadlock. Equal scores get different ranks, in user id order, because the map is sorted by
// id and the sort is stable: a=5, b=9, c=5 gives b 1, a 2, c 3.
std::string FakeWebServer::Rows(const std::string& userId, std::string* myRow, int* myRank) const {
    std::vector<std::pair<std::string, Player>> sorted(shared_->players.begin(), shared_->players.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.score > b.second.score; });
    json rows = json::array();
    int rank = 0;
    for (const auto& [id, p] : sorted) {
        ++rank;
        json row = {{"username", p.name},
                    {"rank", rank},
                    {"score", p.score},
                    {"leaderboard_id", "tressvale-leaderboard"},
                    {"is_my_record", id == userId}};
        // For a user without an entry both outputs keep the caller's values, which the handlers
        // read as "no record" (empty text) and "no rank" (0).
        if (id == userId) {
            if (myRow) *myRow = row.dump();
            if (myRank) *myRank = rank;
        }
        rows.push_back(row);
    }
    return rows.dump();
}

void FakeWebServer::Install() {
    std::shared_ptr<Shared> s = shared_;

    // Every request is recorded, checked and, in the misbehaving modes, answered here first.
    auto intercept = [this, s](const httplib::Request& req, httplib::Response& res) {
        Received r;
        r.method = req.method;
        r.path = req.path;
        r.body = req.body;
        for (const auto& [name, value] : req.headers)
            r.headers.push_back({name, value});
        // The signature is computed over the raw body as received, before any parsing, since even
        // a changed space would give another digest.
        r.signatureOk = req.get_header_value("Authorization") == engine::HmacSha256Hex(secret_, req.body) &&
                        req.get_header_value("GameID") == gameId_ &&
                        req.get_header_value("Content-Type") == "application/json";
        // The mode is copied and the lock released before the switch, because the Silent case
        // locks the same mutex again.
        Mode mode;
        {
            std::lock_guard lock(s->mutex);
            s->received.push_back(r);
            mode = s->mode;
        }
        switch (mode) {
        case Mode::Normal:
            break;
        case Mode::Status400:
            res.status = 400;
            res.set_content(R"({"allowed":false,"reason":"bad"})", "application/json");
            return true;
        case Mode::Status404:
            res.status = 404;
            return true;
        case Mode::Status500:
            res.status = 500;
            return true;
        case Mode::Status503:
            res.status = 503;
            return true;
        case Mode::Garbage:
            res.status = 200;
            res.set_content("<html>not json{", "application/json");
            return true;
        case Mode::Silent: {
            // The wait releases the mutex while it sleeps, so other requests and the setters go
            // on. It ends early when the destructor sets stopping.
            std::unique_lock lock(s->mutex);
            s->wake.wait_for(lock, std::chrono::seconds(30), [&] { return s->stopping; });
            res.status = 200;
            return true;
        }
        case Mode::Close:
            // Starts a chunked answer and gives up on it: the client sees the connection drop.
            res.set_chunked_content_provider("application/json",
                                             [](size_t, httplib::DataSink&) { return false; });
            return true;
        }
        // A misbehaving mode has answered by now, so it wins over a bad signature. GET requests
        // pass unsigned, with the result still noted in the log.
        if (req.method == "POST" && !r.signatureOk) {
            res.status = 401;
            res.set_content(R"({"error":"bad signature"})", "application/json");
            return true;
        }
        return false;
    };

    server_->Get("/v2/time", [intercept, s](const httplib::Request& req, httplib::Response& res) {
        if (intercept(req, res)) return;
        std::lock_guard lock(s->mutex);
        if (!s->date.empty()) res.set_header("date", s->date);
        res.status = 200;
    });

    server_->Post("/v2/user/pf", [intercept](const httplib::Request& req, httplib::Response& res) {
        if (intercept(req, res)) return;
        // With exceptions turned off, unreadable text parses to a discarded value, which is not an
        // object and so ends in the 400 below.
        json outer = json::parse(req.body, nullptr, false);
        if (!outer.is_object() || !outer.contains("data") || !outer["data"].is_string()) {
            res.status = 400;
            res.set_content(R"({"allowed":false})", "application/json");
            return;
        }
        // "data" holds JSON as text inside the outer JSON, so it is parsed a second time. If that
        // fails, the name stays empty and is refused with allowed false, not with an error status.
        json inner = json::parse(outer["data"].get<std::string>(), nullptr, false);
        std::string name = inner.is_object() ? inner.value("username", "") : "";
        bool allowed = !name.empty() && name.find("rude") == std::string::npos;
        res.set_content(json{{"allowed", allowed}}.dump(), "application/json");
    });

    server_->Post("/api/v1/user/score", [intercept, s](const httplib::Request& req, httplib::Response& res) {
        if (intercept(req, res)) return;
        json body = json::parse(req.body, nullptr, false);
        std::lock_guard lock(s->mutex);
        // The first score of an unknown user creates the entry. Scores add up: posts of 10 and 5
        // leave 15.
        Player& p = s->players[body.value("user_id", "")];
        p.score += body.value("score", 0);
        res.set_content("{}", "application/json");
    });

    server_->Post("/api/v1/user/name", [intercept, s](const httplib::Request& req, httplib::Response& res) {
        if (intercept(req, res)) return;
        json body = json::parse(req.body, nullptr, false);
        std::lock_guard lock(s->mutex);
        // Creates the player if needed and leaves an existing score alone, so name and score may
        // arrive in either order.
        s->players[body.value("user_id", "")].name = body.value("username", "");
        res.set_content(R"({"allowed":true})", "application/json");
    });

    server_->Post("/api/v1/user/leaderboard_records/top",
                  [intercept, this, s](const httplib::Request& req, httplib::Response& res) {
                      if (intercept(req, res)) return;
                      json body = json::parse(req.body, nullptr, false);
                      std::lock_guard lock(s->mutex);
                      std::string mine;
                      json out;
                      // Rows() returns text; parsing it again nests the rows as a real array
                      // instead of one quoted string.
                      out["records"] = json::parse(Rows(body.value("user_id", ""), &mine, nullptr));
                      // The field is left out for a user who has no entry yet.
                      if (!mine.empty()) out["my_record"] = json::parse(mine);
                      res.set_content(out.dump(), "application/json");
                  });

    server_->Post("/api/v1/user/leaderboard_records/opponents",
                  [intercept, this, s](const httplib::Request& req, httplib::Response& res) {
                      if (intercept(req, res)) return;
                      json body = json::parse(req.body, nullptr, false);
                      std::lock_guard lock(s->mutex);
                      int rank = 0;
                      json out;
                      out["records"] = json::parse(Rows(body.value("user_id", ""), nullptr, &rank));
                      // Stays 0 when the user is not in the table, as real ranks start at 1.
                      out["rank"] = rank;
                      res.set_content(out.dump(), "application/json");
                  });

    server_->Post("/api/v1/user/completed_leaderboard_records",
                  [intercept, this, s](const httplib::Request& req, httplib::Response& res) {
                      if (intercept(req, res)) return;
                      json body = json::parse(req.body, nullptr, false);
                      std::lock_guard lock(s->mutex);
                      int rank = 0;
                      json out;
                      // The completed table is built from the same players as the running one; no
                      // separate past week is kept.
                      out["top_100"] = json::parse(Rows(body.value("user_id", ""), nullptr, &rank));
                      out["opponents"] = json::array();
                      out["rank"] = rank;
                      out["reset_time"] = s->resetTime;
                      res.set_content(out.dump(), "application/json");
                  });

    // The id in the path can be any single segment and does not affect the answer.
    server_->Get(R"(/api/v1/leaderboard/([^/]+)/reset_time)",
                 [intercept, s](const httplib::Request& req, httplib::Response& res) {
                     if (intercept(req, res)) return;
                     std::lock_guard lock(s->mutex);
                     res.set_content(json{{"reset_time", s->resetTime}}.dump(), "application/json");
                 });
}

} // namespace testsupport
