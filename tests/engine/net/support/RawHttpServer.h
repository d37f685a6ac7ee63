#pragma once
// A bare loopback socket server for the tests that need the exact bytes of a request (header order)
// or a connection closed before any answer. Handles one connection at a time on its own thread.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class RawHttpServer {
public:
    /// `reply`: the bytes sent back after a full request; empty: close the connection without answering.
    explicit RawHttpServer(std::string reply);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// Raw text of each request received (request line, header lines, body).
    std::vector<std::string> Requests() const;
    /// The header lines of a raw request, in order, without the request line.
    static std::vector<std::string> HeaderLines(const std::string& raw);

private:
    void Serve();

    std::string reply_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace testsupport
