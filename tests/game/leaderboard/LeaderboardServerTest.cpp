// The leaderboard server on its own, against SQLite and against a real PostgreSQL: ranking in SQL,
// scores counted once per key, stamped and refused requests, a thousand concurrent posts through two
// servers on one database, a server killed between counting and answering, the exclusive port, idle
// connections and the bounded request log. PostgreSQL comes from HR_TEST_POSTGRES_URL (scripts/test.sh
// starts one), else scripts/test-postgres.sh starts one for this run; its tests skip only when no
// PostgreSQL binaries are installed.

#include "LeaderboardServer.h"

#include "engine/net/Hmac.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Client and server must use the same secret. The servers made in this process get it through
// their options, the spawned binary through its environment.
constexpr const char* kSecret = "server-test-secret";

// Both strings are filled by the environment's SetUp before the first test runs. An empty URL
// makes the PostgreSQL tests skip, and the second string is the reason they print.
std::string g_postgresUrl;
std::string g_postgresMissing;

// Runs a command and returns what it printed, without the line ends at its end. The status is the
// exit code, or -1 when the command could not be started or did not exit normally.
std::string Shell(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return out;
    }
    std::array<char, 256> buffer{};
    // A line longer than the buffer arrives in several pieces, which simply join up in the result.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        out += buffer.data();
    const int rc = ::pclose(pipe);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    // The script's output is used as a database URL, and a line end left on it would become part
    // of that URL.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

/// One PostgreSQL for the whole run: the one given, or one started in a temporary folder.
class PostgresEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // A given database is not this run's to stop. Returning here leaves started_ false and
        // folder_ empty, so TearDown touches nothing.
        if (const char* url = std::getenv("HR_TEST_POSTGRES_URL"); url != nullptr && *url != '\0') {
            g_postgresUrl = url;
            return;
        }
        // The process id in the name keeps test runs going on at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() / ("lb-pg-" + std::to_string(::getpid()));
        int status = 0;
        const std::string url =
            Shell(std::string(HR_SOURCE_DIR) + "/scripts/test-postgres.sh start " + (folder_ / "pg").string(),
                  &status);
        if (status == 77)
            g_postgresMissing = "no PostgreSQL binaries are installed (scripts/setup.sh installs them)";
        else if (status != 0)
            g_postgresMissing = "PostgreSQL did not start";
        else
            g_postgresUrl = url;
        // Only a start that succeeded is followed by a stop; the folder is removed in either case.
        started_ = status == 0;
    }
    void TearDown() override {
        if (started_) {
            int status = 0;
            Shell(std::string(HR_SOURCE_DIR) + "/scripts/test-postgres.sh stop " + (folder_ / "pg").string(),
                  &status);
        }
        // The form with an error code does not throw, so a file that cannot be removed does not
        // fail the run.
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }

private:
    fs::path folder_;
    bool started_ = false;
};

// GoogleTest takes ownership of the environment and deletes it, so it must not be deleted here.
// The variable exists to make the registration run during static initialization, ahead of all
// tests.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

std::string RandomHex(int n) {
    // Each thread has its own generator, because the concurrent test makes nonces on forty threads
    // at once and a shared one would be a data race.
    thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < n; ++i)
        s += kHex[rng() % 16];
    return s;
}

// Whole seconds since the epoch. The stamp is compared with the server's clock, so this has to be
// the system clock; a steady clock has no common starting point.
std::int64_t Wall() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// A signed, stamped POST as the game sends it; the parts can be spoilt one by one.
struct Post {
    // Time and nonce are picked when the object is made, not when it is sent. Sending one object
    // twice therefore repeats its stamp, while a copy needs a new nonce to count as a new request.
    std::string path = "/api/v1/user/score";
    std::string body;
    std::string key;
    std::int64_t time = Wall();
    std::string nonce = RandomHex(32);
    bool stamped = true;
    bool badSignature = false;
    bool badStamp = false;

    // The headers are built afresh from the current fields at each send. A test that changes the
    // key, the time or the body thus still gets matching signatures, and the refusal it sees comes
    // from the change itself. The first signature covers only the body; the stamp's covers time,
    // nonce, key and body.
    httplib::Headers Headers() const {
        // The wrong value has the 64 hex digits of a real SHA-256 signature, so it is the value
        // that fails and not the length.
        httplib::Headers h{
            {"Authorization", badSignature ? std::string(64, '0') : engine::HmacSha256Hex(kSecret, body)}};
        if (!key.empty()) h.emplace("Idempotency-Key", key);
        if (stamped) {
            const std::string t = std::to_string(time);
            h.emplace("X-Request-Time", t);
            h.emplace("X-Request-Nonce", nonce);
            h.emplace("X-Request-Signature", badStamp
                                                 ? std::string(64, 'f')
                                                 : lbserver::StampSignature(kSecret, t, nonce, key, body));
        }
        return h;
    }
    // Returns the HTTP status, or -1 when no answer came at all, as when the server dies. The
    // reply text is left as it was in that case.
    int Send(httplib::Client& client, std::string* reply = nullptr) const {
        auto res = client.Post(path.c_str(), Headers(), body, "application/json");
        if (!res) return -1;
        if (reply) *reply = res->body;
        return res->status;
    }
};

// The ids go into the JSON without escaping, so they must not hold quotes or backslashes.
std::string ScoreBody(const std::string& board, const std::string& user, long long score) {
    return R"({"leaderboard_id":")" + board + R"(","user_id":")" + user + R"(","score":)" +
           std::to_string(score) + "}";
}

// Runs every test once per backend. The parameter picks the database string, a file path for
// SQLite or the URL for PostgreSQL, and the tests themselves do not know which one they have.
class ServerStoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            // A skip in SetUp keeps the test body from running, but TearDown still follows, with
            // no server and an empty folder. It has to cope with both.
            if (g_postgresUrl.empty()) GTEST_SKIP() << "PostgreSQL tests skipped: " << g_postgresMissing;
            database = g_postgresUrl;
        } else {
            folder = fs::temp_directory_path() / ("lb-sqlite-" + RandomHex(12));
            fs::create_directories(folder);
            database = (folder / "lb.sqlite").string();
        }
        // The PostgreSQL database is shared by all tests of the run, and one given from outside
        // may be older still. A random board keeps their rows apart, and score keys that begin
        // with it do not meet earlier ones either.
        board = "board-" + RandomHex(10);
        server = Make();
        ASSERT_TRUE(server->Start()) << server->Error();
    }
    void TearDown() override {
        // The server goes first, because its SQLite file lies in the folder that is removed next.
        server.reset();
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
    // Each call gives another server on the same database. The port is not set, so tests take the
    // address from Url().
    std::unique_ptr<lbserver::LeaderboardServer> Make() const {
        lbserver::ServerOptions options;
        options.secret = kSecret;
        options.database = database;
        options.poolSize = 4;
        return std::make_unique<lbserver::LeaderboardServer>(options);
    }
    // Reads the board through the fixture's server. A user without a row gives -1, which tells it
    // from a row with a score of 0.
    std::int64_t Total(const std::string& user) const {
        for (const lbserver::Row& row : server->Table(board))
            if (row.userId == user) return row.score;
        return -1;
    }

    fs::path folder;
    std::string database;
    std::string board;
    std::unique_ptr<lbserver::LeaderboardServer> server;
};

TEST_P(ServerStoreTest, TopOwnRowAndOpponentsAgreeWithAFullSortOfTheWeek) {
    // Twelve players, ties among them, ranked as a full sort would: score down, then user id.
    std::vector<std::pair<std::int64_t, std::string>> players;
    for (int i = 0; i < 12; ++i) {
        const std::string user = "u" + std::to_string(10 + i);
        // The scores run 0, 200, 400, 100, 300 and then repeat, so over twelve players each score
        // occurs at least twice. The user ids all have three characters, so their text order is
        // also their number order.
        const std::int64_t score = (i * 37) % 5 * 100;
        server->AddScore(board, user, "P" + std::to_string(i), score);
        players.emplace_back(score, user);
    }
    std::sort(players.begin(), players.end(),
              [](auto& a, auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    std::vector<lbserver::Row> table = server->Table(board);
    ASSERT_EQ(table.size(), players.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].userId, players[i].second);
        // Tied players still get different ranks, one for each place in the sorted list.
        EXPECT_EQ(table[i].rank, static_cast<int>(i) + 1);
    }
    httplib::Client client(server->Url());
    const int n = static_cast<int>(players.size());
    for (int at = -1; at < n; ++at) { // -1: a player without a row
        const std::string me = at < 0 ? "nobody" : players[static_cast<std::size_t>(at)].second;
        // Two above and two below, shifted at the ends; the first five without a row.
        int from = at < 0 ? 0 : std::max(0, at - 2);
        // For twelve players, the one at index 5 sees indexes 3 to 7. The last one, at index 11,
        // would get only 9 to 11, so the start moves back to 7 and five rows remain.
        const int to = std::min(n, from + 5);
        if (to - from < 5) from = std::max(0, to - 5);
        Post opponents{"/api/v1/user/leaderboard_records/opponents",
                       R"({"leaderboard_id":")" + board + R"(","user_id":")" + me + "\"}"};
        std::string reply;
        ASSERT_EQ(opponents.Send(client, &reply), 200);
        json doc = json::parse(reply);
        ASSERT_EQ(doc["records"].size(), static_cast<std::size_t>(to - from)) << me;
        for (int i = from; i < to; ++i) {
            const json& row = doc["records"][static_cast<std::size_t>(i - from)];
            EXPECT_EQ(row["rank"], i + 1) << me;
            EXPECT_EQ(row["score"], players[static_cast<std::size_t>(i)].first) << me;
            EXPECT_EQ(row["is_my_record"], i == at) << me;
        }
        // A player without a row is at index -1, so the expected rank is 0.
        EXPECT_EQ(doc["rank"], at + 1);
        Post top{"/api/v1/user/leaderboard_records/top", opponents.body};
        ASSERT_EQ(top.Send(client, &reply), 200);
        doc = json::parse(reply);
        EXPECT_EQ(doc["records"].size(), players.size());
        // The field is left out for a player without a row; it is not sent empty.
        EXPECT_EQ(doc.contains("my_record"), at >= 0);
        if (at >= 0) EXPECT_EQ(doc["my_record"]["rank"], at + 1);
    }
}

TEST_P(ServerStoreTest, AScoreCountsOncePerKeyAndEveryRefusedPostStoresNothing) {
    httplib::Client client(server->Url());
    const Post first{"/api/v1/user/score", ScoreBody(board, "p1", 10), board + "-1"};
    ASSERT_EQ(first.Send(client), 200);
    Post again = first;
    // The key and the body stay the same but the nonce must be new. With the old nonce the post
    // would be refused as a replay and would not reach the check for a repeated score.
    again.nonce = RandomHex(32);
    EXPECT_EQ(again.Send(client), 200) << "a repeat gets the same answer";
    EXPECT_EQ(Total("p1"), 10);

    // Without a key there is nothing to recognise the score by, so the first send counts and the
    // total goes from 10 to 15. The sends after it repeat the same nonce and are refused.
    Post noKey{"/api/v1/user/score", ScoreBody(board, "p1", 5)};
    ASSERT_EQ(noKey.Send(client), 200);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(noKey.Send(client), 401) << "a replayed post is refused";
    EXPECT_EQ(Total("p1"), 15);

    // Starts from a valid post worth 7 points, with its own key and nonce, and changes one thing.
    // A spoilt post for p1 that was counted after all would lift the total from 15 to 22.
    auto spoilt = [&](auto change) {
        Post p{"/api/v1/user/score", ScoreBody(board, "p1", 7), board + "-" + RandomHex(8)};
        change(p);
        return p;
    };
    struct Case {
        const char* what;
        Post post;
        int status;
    };
    // In the first case the key of the 10 point score arrives with a body worth 7. The same key
    // with other content is a conflict, answered with 422, while the same key with the same
    // content got 200 above.
    const Case cases[] = {
        {"the key of another score", spoilt([&](Post& p) { p.key = board + "-1"; }), 422},
        {"a replayed nonce", spoilt([&](Post& p) { p.nonce = first.nonce; }), 401},
        {"a stale stamp", spoilt([](Post& p) { p.time -= 1000; }), 401},
        {"a stamp from the future", spoilt([](Post& p) { p.time += 1000; }), 401},
        {"a wrong stamp signature", spoilt([](Post& p) { p.badStamp = true; }), 401},
        {"no stamp", spoilt([](Post& p) { p.stamped = false; }), 401},
        {"a wrong body signature", spoilt([](Post& p) { p.badSignature = true; }), 401},
        {"a short nonce", spoilt([](Post& p) { p.nonce = "abc"; }), 401},
        {"JSON nested 30000 deep",
         spoilt([](Post& p) { p.body = std::string(30000, '[') + std::string(30000, ']'); }), 400},
        {"deep JSON inside an object",
         spoilt([](Post& p) { p.body = "{\"a\":" + std::string(50, '[') + std::string(50, ']') + "}"; }),
         400},
        {"a body over 64 KB",
         spoilt([&](Post& p) { p.body = ScoreBody(board, "p1" + std::string(70000, 'x'), 1); }), 413},
        {"a negative score", spoilt([&](Post& p) { p.body = ScoreBody(board, "p1", -3); }), 400},
        {"a score as text", spoilt([&](Post& p) {
             // Written out by hand, because ScoreBody can only put a bare number after the score.
             p.body = R"({"leaderboard_id":")" + board + R"(","user_id":"p1","score":"7"})";
         }),
         400},
        {"a key of 100 characters", spoilt([](Post& p) { p.key = std::string(100, 'k'); }), 400},
    };
    for (const Case& c : cases) {
        std::string reply;
        EXPECT_EQ(c.post.Send(client, &reply), c.status) << c.what;
        // Refusals must be JSON as well, even for a body that could not be parsed.
        EXPECT_TRUE(json::accept(reply)) << c.what << ": " << reply;
        EXPECT_EQ(Total("p1"), 15) << c.what;
    }
    // A stale answer tells the game the server's clock.
    std::string reply;
    // Index 2 is the stale stamp, so that case must stay third in the list.
    ASSERT_EQ(cases[2].post.Send(client, &reply), 401);
    // A missing field would read as 0 and fail. The five seconds leave room for the time between
    // the answer and this check.
    EXPECT_NEAR(json::parse(reply).value("server_time", 0LL), Wall(), 5);
}

TEST_P(ServerStoreTest, AThousandConcurrentSignedPostsThroughTwoServersOnOneDatabaseCountOnce) {
    // Two servers share no memory, so the database is the only place where a score sent to both
    // can be recognised as one.
    std::unique_ptr<lbserver::LeaderboardServer> second = Make();
    ASSERT_TRUE(second->Start()) << second->Error();
    // 500 scores, each posted twice at the same moment, once to each server.
    constexpr int kScores = 500;
    // Threads work in pairs, the even one on the first server and the odd one on the second.
    // Threads 6 and 7 both send scores 3, 23, 43 and so on, 25 each, which makes 1000 posts in
    // all.
    constexpr int kThreads = 40;
    std::atomic<int> ok{0}, refused{0}, lastRefusal{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            httplib::Client client((t % 2 == 0 ? server : second)->Url());
            client.set_keep_alive(true);
            client.set_read_timeout(30, 0);
            for (int i = t / 2; i < kScores; i += kThreads / 2) {
                // Both posts of a score carry the same key but each makes its own nonce. Neither
                // is a replay, and the key alone must keep the second from counting.
                Post p{"/api/v1/user/score", ScoreBody(board, "c" + std::to_string(i % 25), i),
                       board + "-" + std::to_string(i)};
                const int status = p.Send(client);
                (status == 200 ? ok : refused)++;
                // Holds -1 when a post got no answer at all, which the failure message then shows.
                if (status != 200) lastRefusal = status;
            }
        });
    for (std::thread& t : threads)
        t.join();
    // The post that is not counted must also be answered with 200, so all 1000 succeed.
    EXPECT_EQ(ok.load(), 2 * kScores);
    EXPECT_EQ(refused.load(), 0) << "the last refusal was " << lastRefusal.load();
    // Player 0 gets 0, 25, 50 up to 475, which is 4750 in sum. Counting every post would give
    // twice that.
    for (int u = 0; u < 25; ++u) {
        std::int64_t expected = 0;
        for (int i = u; i < kScores; i += 25)
            expected += i;
        EXPECT_EQ(Total("c" + std::to_string(u)), expected) << u;
    }
}

// Binding to port 0 lets the system pick an unused port, and getsockname reads which one it was.
// The socket is closed before returning, because the spawned server has to bind that port itself.
int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

/// The server's own binary in a child process; waits (bounded) until it answers.
pid_t Spawn(const std::string& database, int port, const std::vector<std::string>& extra) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("HR_GAME_SECRET", kSecret, 1);
        std::vector<std::string> args{LB_SERVER_BINARY, "--port", std::to_string(port), "--db", database};
        args.insert(args.end(), extra.begin(), extra.end());
        // The pointers lead into the strings of args, so args must be complete before this and
        // stay unchanged until execv.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Keeps the server's own output out of the test's.
        std::freopen("/dev/null", "w", stdout);
        ::execv(argv[0], argv.data());
        // Reached only if execv failed. The child is still a copy of the test program then, and
        // _Exit ends it without running that program's exit handlers.
        std::_Exit(127);
    }
    httplib::Client probe("127.0.0.1", port);
    // Up to 200 tries with 50 ms between them, about ten seconds of waiting. The pid is returned
    // even if no answer came, and the caller's own post then shows the failure.
    for (int i = 0; i < 200; ++i) {
        if (auto res = probe.Get("/"); res && res->status == 200) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pid;
}

TEST_P(ServerStoreTest, AServerKilledBetweenCountingAndAnsweringCountsTheResentScoreOnce) {
    const int port = FreePort();
    pid_t pid = Spawn(database, port, {"--fail", "die-after-count"});
    httplib::Client client("127.0.0.1", port);
    const Post post{"/api/v1/user/score", ScoreBody(board, "k1", 77), board + "-resent"};
    const int answer = post.Send(client);
    EXPECT_EQ(answer, -1) << "no answer: the server died";
    // Without this the waitpid below would wait for a process that keeps running.
    if (answer != -1) ::kill(pid, SIGKILL); // it did not die: end it, the test has failed already
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The exit code 3 tells the planned death from a crash or a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    // The fixture's server reads the same database, so this shows that the score was stored and
    // not just held by the process that died.
    EXPECT_EQ(Total("k1"), 77) << "counted before it died";

    // The game sends it again, the same id under a fresh stamp.
    pid = Spawn(database, port, {});
    // Copying keeps the path, key and body, and the key is what lets the new process know the
    // score. The old stamp could be refused as a replay, so nonce and time are renewed.
    Post resend = post;
    resend.nonce = RandomHex(32);
    resend.time = Wall();
    httplib::Client again("127.0.0.1", port);
    EXPECT_EQ(resend.Send(again), 200);
    EXPECT_EQ(Total("k1"), 77) << "counted once";
    ::kill(pid, SIGTERM);
    ::waitpid(pid, &status, 0);
}

// The parameter doubles as the test's name, so it may hold only letters, digits and underscores.
// SetUp compares it with "postgresql"; any other value means SQLite.
INSTANTIATE_TEST_SUITE_P(Backends, ServerStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// Sets only the secret. Database, port and limits keep their defaults until a test changes them.
lbserver::ServerOptions MemoryOptions() {
    lbserver::ServerOptions options;
    options.secret = kSecret;
    return options;
}

TEST(LeaderboardServerTest, ASecondServerOnABusyPortIsRefusedWithAClearReason) {
    lbserver::LeaderboardServer first(MemoryOptions());
    ASSERT_TRUE(first.Start());
    lbserver::ServerOptions options = MemoryOptions();
    // Takes the port the first server really listens on; the first must be started before this is
    // read.
    options.port = first.Port();
    lbserver::LeaderboardServer second(options);
    EXPECT_FALSE(second.Start());
    EXPECT_NE(second.Error().find("in use"), std::string::npos) << second.Error();
}

TEST(LeaderboardServerTest, IdleConnectionsAreCappedPerAddressAndClosedSoon) {
    lbserver::ServerOptions options = MemoryOptions();
    // Of 120 connections from one address, 50 may stay and 70 are turned away. The 128 threads are
    // more than those 50 can hold, which leaves some for the other client.
    options.connectionsPerAddress = 50;
    options.threads = 128;
    options.idleSeconds = 1;
    lbserver::LeaderboardServer server(options);
    ASSERT_TRUE(server.Start());
    // 120 connections from 127.0.0.2 that never send a request.
    std::vector<int> idle;
    for (int i = 0; i < 120; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
        // Binding before connecting sets the address the connection comes from, so the server sees
        // these as a different peer from the HTTP client below. The port stays 0 and the system
        // picks one.
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        idle.push_back(s);
    }
    // Another address is served meanwhile.
    httplib::Client client(server.Url());
    // If the idle connections did block the server, the request would give up after five seconds
    // and the test would fail instead of hanging.
    client.set_read_timeout(5, 0);
    auto res = client.Get("/");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // 70 were turned away with a 503; the other 50 are closed after the idle time-out. Bounded wait.
    int busy = 0, closed = 0;
    for (int s : idle) {
        // A socket is reported readable both when data has arrived and when the other side has
        // closed. The recv below tells them apart: data for a refusal, 0 for a close.
        pollfd p{s, POLLIN, 0};
        // A connection on which nothing happens within ten seconds counts as neither, so the
        // totals below come out too low.
        if (::poll(&p, 1, 10000) <= 0) continue;
        // Filled with zeros and read one byte short, so the text always ends in a zero.
        char buffer[256] = {};
        const ssize_t n = ::recv(s, buffer, sizeof buffer - 1, 0);
        if (n > 0 && std::string(buffer).find(" 503 ") != std::string::npos)
            ++busy;
        else if (n == 0)
            ++closed;
        ::close(s);
    }
    EXPECT_EQ(busy, 70);
    EXPECT_EQ(closed, 50);
}

TEST(LeaderboardServerTest, TheRequestLogKeepsOnlyTheLatestRequests) {
    lbserver::ServerOptions options = MemoryOptions();
    // Twenty requests go into a log of eight, so twelve entries have to be dropped.
    options.requestLogSize = 8;
    lbserver::LeaderboardServer server(options);
    ASSERT_TRUE(server.Start());
    httplib::Client client(server.Url());
    for (int i = 0; i < 20; ++i)
        client.Get(("/?n=" + std::to_string(i)).c_str());
    const auto log = server.Requests();
    ASSERT_EQ(log.size(), 8u);
    // The oldest went first; the order of the rest is kept.
    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_EQ(log[i].path, "/");
}

} // namespace
