// Loopback load on the leaderboard server, one server process, for each back-end: score posts (each
// with its own Idempotency-Key and stamp) and top-list reads from 32 kept-alive connections. Every run
// is bounded: a fixed number of requests and at most 30 s. Counters: requests per second, p50 and
// p99 latency in ms, errors. PostgreSQL: HR_BENCH_POSTGRES_URL, else a throwaway one is started with
// scripts/test-postgres.sh (skipped without PostgreSQL binaries).
//
//     build/dev/bench/bench_leaderboard_load --benchmark_counters_tabular=true

#include "LeaderboardServer.h"

#include "engine/net/Hmac.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr const char* kSecret = "bench-secret";
constexpr int kConnections = 32;
constexpr double kMaxSeconds = 30;

// Takes one draw from rng per digit, so a 32-digit key or nonce advances the generator 32 times.
std::string Hex(std::mt19937_64& rng, int n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < n; ++i)
        s += kHex[rng() % 16];
    return s;
}

// Returns an empty string when there is no database to use. The static is filled on the first call
// only, so both PostgreSQL benchmarks share one server, and a failed start is remembered rather
// than tried again.
std::string PostgresUrl() {
    static std::string url = [] {
        if (const char* u = std::getenv("HR_BENCH_POSTGRES_URL"); u != nullptr && *u != '\0')
            return std::string(u);
        // Static because the atexit handler below must be a lambda without captures, yet needs
        // this path. It is constructed before the handler is registered, so it is still alive when
        // the handler runs at exit.
        static const fs::path folder =
            fs::temp_directory_path() / ("lb-bench-pg-" + std::to_string(::getpid()));
        const std::string script = std::string(HR_SOURCE_DIR) + "/scripts/test-postgres.sh";
        FILE* pipe = ::popen((script + " start " + (folder / "pg").string()).c_str(), "r");
        std::string out;
        std::array<char, 256> b{};
        while (pipe && std::fgets(b.data(), b.size(), pipe))
            out += b.data();
        // pclose waits for the script and yields its exit status, so output from a failed start is
        // never taken for a URL.
        if (pipe == nullptr || ::pclose(pipe) != 0) return std::string();
        // Registered only after a successful start; a server named by the environment variable is
        // never stopped from here.
        std::atexit([] {
            std::system(
                (std::string(HR_SOURCE_DIR) + "/scripts/test-postgres.sh stop " + (folder / "pg").string())
                    .c_str());
            std::error_code ec;
            fs::remove_all(folder, ec);
        });
        // The script's output ends in a newline, which would otherwise become part of the URL.
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }();
    return url;
}

// Sets up the database, server and seed rows outside the timed loop, then lets 32 client threads
// share a fixed number of requests and merges their latencies. folder stays empty for PostgreSQL,
// which tells the clean-up at the end that there is no directory to remove.
void Load(benchmark::State& state, bool postgres, bool posts) {
    std::string database;
    fs::path folder;
    if (postgres) {
        database = PostgresUrl();
        if (database.empty()) {
            state.SkipWithError("no PostgreSQL (install it with scripts/setup.sh)");
            return;
        }
    } else {
        folder = fs::temp_directory_path() / ("lb-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        database = (folder / "lb.sqlite").string();
    }
    lbserver::ServerOptions options;
    options.secret = kSecret;
    options.database = database;
    options.poolSize = 16;
    lbserver::LeaderboardServer server(options);
    if (!server.Start()) {
        state.SkipWithError(server.Error().c_str());
        return;
    }
    std::mt19937_64 seed{std::random_device{}()};
    // A random board name keeps rows left in a lasting PostgreSQL database by earlier runs off
    // this run's board.
    const std::string board = "bench-" + Hex(seed, 8);
    // 13 and 5000 share no factor, so the 2000 seed scores are all different: i = 384 gives 4992
    // and i = 385 wraps round to 5.
    for (int i = 0; i < 2000; ++i)
        server.AddScore(board, "seed" + std::to_string(i), "P" + std::to_string(i), i * 13 % 5000);

    const int total = posts ? 20000 : 40000;
    for (auto _ : state) {
        // Each thread appends only to its own inner vector and the outer one is never resized
        // while they run, so no lock is needed. The error count is shared and therefore atomic.
        std::vector<std::vector<double>> latencies(kConnections);
        std::atomic<int> errors{0};
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + std::chrono::duration<double>(kMaxSeconds);
        std::vector<std::thread> threads;
        // t is captured by value because the loop goes on changing it while earlier threads are
        // already running.
        for (int t = 0; t < kConnections; ++t)
            threads.emplace_back([&, t] {
                // Fresh keys and nonces on every run: a database kept from an earlier run holds the old ones.
                std::mt19937_64 rng{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                                    static_cast<std::uint64_t>(t)};
                httplib::Client client(server.Url());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true); // as the game's client: no Nagle wait between head and body
                // Threads take interleaved request numbers: thread 0 sends 0, 32, 64 and so on,
                // which makes 625 posts or 1250 reads each. The deadline is checked between
                // requests, so one already sent may finish after it.
                for (int i = t; i < total && std::chrono::steady_clock::now() < deadline; i += kConnections) {
                    const std::string user = "user" + std::to_string(rng() % 5000);
                    std::string body = R"({"leaderboard_id":")" + board + R"(","user_id":")" + user + "\"";
                    // A post ends with a score from 0 to 299, while a read just closes the object.
                    // The body must be final here, since both signatures below are computed over
                    // it.
                    body += posts ? R"(,"score":)" + std::to_string(rng() % 300) + "}" : "}";
                    const std::string key = posts ? Hex(rng, 32) : std::string();
                    const std::string time =
                        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count());
                    const std::string nonce = Hex(rng, 32);
                    // The stamp is computed from the same time, nonce, key and body strings that
                    // are sent, so changing one of them means signing again. For reads the key is
                    // empty: it still goes into the signature, but no Idempotency-Key header is
                    // added.
                    httplib::Headers headers{
                        {"Authorization", engine::HmacSha256Hex(kSecret, body)},
                        {"X-Request-Time", time},
                        {"X-Request-Nonce", nonce},
                        {"X-Request-Signature", lbserver::StampSignature(kSecret, time, nonce, key, body)}};
                    if (posts) headers.emplace("Idempotency-Key", key);
                    // The clock starts after the body is built and signed, so the latency covers
                    // the HTTP call alone. A thread's first call also includes opening its
                    // connection.
                    const auto sent = std::chrono::steady_clock::now();
                    auto res =
                        client.Post(posts ? "/api/v1/user/score" : "/api/v1/user/leaderboard_records/top",
                                    headers, body, "application/json");
                    latencies[static_cast<std::size_t>(t)].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent)
                            .count());
                    // No response at all and any status other than 200 both count as errors. Their
                    // latencies were already recorded, so they remain in the percentiles and in
                    // the request count.
                    if (!res || res->status != 200) ++errors;
                }
            });
        // All threads must be joined before their latency vectors are read without a lock.
        for (std::thread& t : threads)
            t.join();
        // Covers the whole run, with thread start-up and request signing included, so per_s is not
        // simply derived from the latencies.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<double> all;
        for (auto& l : latencies)
            all.insert(all.end(), l.begin(), l.end());
        std::sort(all.begin(), all.end());
        // Picks from the sorted list by rank: with 20000 samples, 0.50 reads index 10000 and 0.99
        // reads index 19800. The index is capped at the last element, and an empty list gives 0.
        const auto at = [&](double q) {
            return all.empty() ? 0.0
                               : all[std::min(all.size() - 1,
                                              static_cast<std::size_t>(q * static_cast<double>(all.size())))];
        };
        // Falls below total when the deadline cut the run short.
        state.counters["requests"] = static_cast<double>(all.size());
        state.counters["per_s"] = static_cast<double>(all.size()) / seconds;
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["errors"] = errors.load();
    }
    // The server is stopped before the directory holding its SQLite file is removed.
    server.Stop();
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
}

void BM_SqlitePosts(benchmark::State& s) {
    Load(s, false, true);
}
void BM_SqliteTopReads(benchmark::State& s) {
    Load(s, false, false);
}
void BM_PostgresPosts(benchmark::State& s) {
    Load(s, true, true);
}
void BM_PostgresTopReads(benchmark::State& s) {
    Load(s, true, false);
}

// One iteration is already a complete run of thousands of requests. Real time is used because the
// benchmark's own thread mostly waits in join, so its CPU time would say little about the load.
BENCHMARK(BM_SqlitePosts)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteTopReads)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostgresPosts)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostgresTopReads)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
