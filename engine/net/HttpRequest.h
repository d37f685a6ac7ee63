#pragma once
// One HTTP request as the game describes it: method, full URL, headers in the order given, body, time-out.

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpHeader {
    std::string name;
    std::string value;

    bool operator==(const HttpHeader&) const = default;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    /// Full URL, http or https only.
    std::string url;
    /// Sent in this order (after the transport's own Host line).
    std::vector<HttpHeader> headers;
    /// UTF-8 text; sent for POST only.
    std::string body;
    /// Whole-request limit in seconds; std::nullopt: no time-out.
    std::optional<double> timeoutSeconds = 10.0;

    static HttpRequest Get(std::string url) {
        HttpRequest r;
        r.url = std::move(url);
        return r;
    }
    static HttpRequest Post(std::string url, std::string body) {
        HttpRequest r;
        r.method = HttpMethod::Post;
        r.url = std::move(url);
        r.body = std::move(body);
        return r;
    }
};

} // namespace engine
