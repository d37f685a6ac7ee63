/*
 * Accepts loopback connections one by one on a worker thread, gathers a request from each, stores
 * its raw bytes, then sends the fixed reply or simply closes. The constructor opens the socket and
 * starts the thread; the destructor stops it through stopping_. Stored requests are shared with
 * the test's thread under mutex_.
 */
#include "RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace testsupport {

RawHttpServer::RawHttpServer(std::string reply) : reply_(std::move(reply)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    addr.sin_port = 0;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 8) != 0)
        throw std::runtime_error("raw server: cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

RawHttpServer::~RawHttpServer() {
    // The flag must be set before the join, or Serve would never return. The socket is closed only
    // after the join, since the thread still polls it.
    stopping_ = true;
    thread_.join();
    ::close(listenFd_);
}

std::vector<std::string> RawHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> RawHttpServer::HeaderLines(const std::string& raw) {
    std::vector<std::string> lines;
    size_t end = raw.find("\r\n\r\n");
    size_t pos = raw.find("\r\n");
    // For "GET / HTTP/1.1\r\nA: 1\r\n\r\n", pos starts at 14 and end is 20; one pass yields "A: 1"
    // and moves pos to 20, which ends the loop.
    while (pos != std::string::npos && pos < end) {
        size_t next = raw.find("\r\n", pos + 2);
        lines.push_back(raw.substr(pos + 2, next - pos - 2));
        pos = next;
    }
    return lines;
}

void RawHttpServer::Serve() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::string raw;
        char buf[4096];
        size_t bodyNeeded = std::string::npos;
        while (!stopping_) {
            pollfd c{fd, POLLIN, 0};
            if (::poll(&c, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            raw.append(buf, static_cast<size_t>(n));
            size_t headEnd = raw.find("\r\n\r\n");
            if (headEnd == std::string::npos) continue;
            if (bodyNeeded == std::string::npos) {
                bodyNeeded = 0;
                // The header name with its colon is 15 characters long, so the number is parsed
                // from there; without such a line the body length stays 0.
                for (const std::string& line : HeaderLines(raw))
                    if (line.rfind("Content-Length:", 0) == 0 || line.rfind("content-length:", 0) == 0)
                        bodyNeeded = std::strtoul(line.c_str() + 15, nullptr, 10);
            }
            if (raw.size() >= headEnd + 4 + bodyNeeded) break;
        }
        {
            // Stored before the reply goes out, so a client that has its answer will find its
            // request in Requests().
            std::lock_guard lock(mutex_);
            requests_.push_back(raw);
        }
        if (!reply_.empty()) ::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        ::close(fd);
    }
}

} // namespace testsupport
