#pragma once
// A loopback web server for the tests that plays the publisher API ("/v2/time", "/v2/user/pf") and the
// leaderboard API, checks every POST's signature against the test secret, and can be told to misbehave.

#include "engine/net/HttpRequest.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace testsupport {

class FakeWebServer {
public:
    enum class Mode { Normal, Status400, Status404, Status500, Status503, Garbage, Silent, Close };

    struct Received {
        std::string method;
        std::string path;
        std::string body;
        std::vector<engine::HttpHeader> headers;
        bool signatureOk = false;
    };

    FakeWebServer(std::string secret, std::string gameId);
    ~FakeWebServer();
    FakeWebServer(const FakeWebServer&) = delete;
    FakeWebServer& operator=(const FakeWebServer&) = delete;

    /// "http://127.0.0.1:<port>"
    std::string Url() const;
    void SetMode(Mode mode);
    /// The "date" reply header of "/v2/time"; empty: no header.
    void SetDate(std::string date);
    void SetResetTime(unsigned resetTime);
    std::vector<Received> Requests() const;

private:
    struct Player {
        std::string name;
        int score = 0;
    };
    void Install();
    std::string Rows(const std::string& userId, std::string* myRow, int* myRank) const;

    std::unique_ptr<httplib::Server> server_;
    std::string secret_;
    std::string gameId_;
    int port_ = 0;
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace testsupport
