#pragma once
// Message signing: HMAC-SHA256 written as 64 lower-case hexadecimal digits.

#include <string>
#include <string_view>

namespace engine {

/// HMAC-SHA256 of `message` keyed with `key` (both taken as raw bytes, so UTF-8 text signs as its bytes).
std::string HmacSha256Hex(std::string_view key, std::string_view message);

} // namespace engine
