// The development leaderboard server: see LeaderboardServer.h and tools/README.md.
//
//     HR_GAME_SECRET=... build/dev/tools/leaderboard_server/leaderboard_server --port 8787 --db
//     /tmp/lb.sqlite build/dev/tools/leaderboard_server/leaderboard_server --db /tmp/lb.sqlite --show-table
//     tressvale-leaderboard

#include "LeaderboardServer.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

// Set by the signal handlers and polled by the loop at the end of main. A handler may portably
// write little more than a volatile sig_atomic_t, so the handlers only raise this flag and the
// shutdown itself runs on the main thread.
volatile std::sig_atomic_t g_stop = 0;

// XDG_CONFIG_HOME goes before HOME, and a variable that is set but empty counts as unset. With
// neither, the empty path makes LoadCredentials skip the file.
std::filesystem::path DefaultCredentials() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0')
        return std::filesystem::path(xdg) / "hairrunner" / "credentials.json";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".config" / "hairrunner" / "credentials.json";
    return {};
}

/// The same sources the game reads its secret from: the environment, then the credentials file.
void LoadCredentials(const std::filesystem::path& file, std::string& secret, std::string& gameId) {
    // The environment's secret replaces the one passed in, while its game id only fills an empty
    // one. So --game-id beats HR_GAME_ID, which beats the file.
    if (const char* s = std::getenv("HR_GAME_SECRET"); s != nullptr && *s != '\0') secret = s;
    if (const char* g = std::getenv("HR_GAME_ID"); g != nullptr && *g != '\0' && gameId.empty()) gameId = g;
    // Once a secret is known the file is not opened at all, so its game_id is not read either.
    if (!secret.empty() || file.empty()) return;
    std::ifstream in(file);
    if (!in) return;
    // The false turns exceptions off: malformed JSON gives a discarded value, which is no object,
    // so the check below covers broken files and other JSON types alike.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) return;
    if (doc.contains("game_secret") && doc["game_secret"].is_string())
        secret = doc["game_secret"].get<std::string>();
    if (gameId.empty() && doc.contains("game_id") && doc["game_id"].is_string())
        gameId = doc["game_id"].get<std::string>();
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Development leaderboard server for the hair runner (loopback only)"};
    lbserver::ServerOptions options;
    // Values set before parsing are the defaults; CLI11 overwrites a bound variable only when its
    // option is given.
    options.port = 8787;
    options.database = "leaderboard.sqlite";
    std::filesystem::path credentials = DefaultCredentials();
    std::string fail = "none";
    int failCount = -1;
    double slowSeconds = 15;
    std::string showTable;
    int demoPlayers = 0;
    app.add_option("--port", options.port, "Port on 127.0.0.1 (0: any free one)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--db", options.database,
                   "SQLite file of users, names and scores (:memory: for none), or a postgresql:// URL");
    app.add_option("--pool", options.poolSize, "Database connections")->check(CLI::Range(1, 256));
    app.add_option("--threads", options.threads, "Worker threads (each open connection holds one)")
        ->check(CLI::Range(4, 4096));
    app.add_option("--connections-per-address", options.connectionsPerAddress,
                   "Connections one address may hold open at once")
        ->check(CLI::Range(1, 4096));
    app.add_flag("--allow-unstamped", options.acceptUnstamped,
                 "Accept signed posts without a time stamp and nonce (replays are then not caught)");
    app.add_option("--credentials", credentials,
                   "JSON file with game_id and game_secret (HR_GAME_SECRET and HR_GAME_ID win)");
    app.add_option("--game-id", options.gameId, "Game id the GameID header must carry");
    // The lower bound keeps a week from having no length; the upper one, 1073741824 seconds or
    // about 34 years, still fits a 32-bit int.
    app.add_option("--week-seconds", options.weekSeconds, "Length of a leaderboard week")
        ->check(CLI::Range(1, 1 << 30));
    app.add_option("--fail", fail,
                   "Answer every request (or --fail-count ones) this way: none, 400, 404, 500, 503, "
                   "garbage, slow, drop, drop-after-count, die-after-count");
    app.add_option("--fail-count", failCount, "How many requests fail (-1: all)");
    app.add_option("--slow-seconds", slowSeconds, "How long a slow reply waits")
        ->check(CLI::Range(0.0, 60.0));
    app.add_option("--demo-players", demoPlayers, "Fill the running week with this many made-up players")
        ->check(CLI::Range(0, 1000));
    app.add_option("--show-table", showTable, "Print the running week's table of this leaderboard and exit");
    // Returns from main on --help or a bad option, so nothing below runs then.
    CLI11_PARSE(app, argc, argv);

    // Checked before any database is opened: a mistyped mode exits with 2, a failed start with 1.
    std::optional<lbserver::FailMode> mode = lbserver::ParseFailMode(fail);
    if (!mode) {
        std::cerr << "unknown --fail mode " << fail << "\n";
        return 2;
    }
    // Has to follow parsing, which may change the credentials path and the game id.
    LoadCredentials(credentials, options.secret, options.gameId);
    if (!showTable.empty()) {
        if (options.secret.empty()) options.secret = "-"; // reading the table signs nothing
        // Port 0 takes any free port, so the table can be printed while another server holds the
        // usual one.
        options.port = 0;
        lbserver::LeaderboardServer server(options);
        if (!server.Start()) {
            std::cerr << "leaderboard server: " << server.Error() << "\n";
            return 1;
        }
        std::cout << "rank  score  name  (user id)\n";
        for (const lbserver::Row& row : server.Table(showTable))
            std::cout << row.rank << "  " << row.score << "  " << row.username << "  (" << row.userId
                      << ")\n";
        return 0;
    }
    if (options.secret.empty()) {
        std::cerr << "leaderboard server: no signing secret (set HR_GAME_SECRET or write " << credentials
                  << ")\n";
        return 1;
    }
    // Set after the table branch, so log lines do not mix with a printed table. std::endl flushes
    // each line, which keeps piped output current.
    options.log = [](const std::string& line) { std::cout << line << std::endl; };
    lbserver::LeaderboardServer server(options);
    if (!server.Start()) {
        std::cerr << "leaderboard server: " << server.Error() << "\n";
        return 1;
    }
    server.SetFailMode(*mode, failCount, slowSeconds);
    static const char* kDemoNames[] = {"BraidBoss",  "SilkRunner", "CurlQueen", "ManeStar",  "GlossyGem",
                                       "TressTiger", "LockLegend", "WavyWill",  "RibbonRae", "HairHero"};
    // Ids and scores depend only on i, so every run makes the same players. For i = 12: demo-12,
    // CurlQueen12, and 40 + 95028 % 3000 = 2068. Scores lie between 40 and 3039, and none repeats
    // within the 1000 players allowed, because 7919 and 3000 share no factor.
    for (int i = 0; i < demoPlayers; ++i)
        server.AddScore("tressvale-leaderboard", "demo-" + std::to_string(i),
                        std::string(kDemoNames[i % 10]) + std::to_string(i), 40 + (i * 7919) % 3000);
    // Installed only after the start and the demo fill; a lambda without captures converts to the
    // plain function pointer std::signal needs.
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    // The URL may hold a password: only the kind of database is printed.
    std::cout << "leaderboard server on " << server.Url() << " ("
              << (lbserver::IsPostgresUrl(options.database) ? std::string("PostgreSQL")
                                                            : "database " + options.database)
              << ")" << std::endl;
    // Polling bounds the wait: a signal is noticed after about a tenth of a second at most.
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
