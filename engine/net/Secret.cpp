/*
 * Signs and compares with a key held in a string.
 */
#include "engine/net/Secret.h"

#include "engine/net/Hmac.h"

#include <openssl/crypto.h>

namespace engine {

Secret::Secret(Secret&& other) noexcept : value_(std::move(other.value_)) {
    // A moved-from string has unspecified content; clearing it makes other.IsSet() false.
    other.Wipe();
}

Secret& Secret::operator=(Secret&& other) noexcept {
    // Without this test a self-move would wipe the key it is about to keep.
    if (this != &other) {
        Wipe();
        value_ = std::move(other.value_);
        other.Wipe();
    }
    return *this;
}

Secret::~Secret() {
    Wipe();
}

void Secret::Wipe() {
    if (!value_.empty()) OPENSSL_cleanse(value_.data(), value_.size());
    value_.clear();
}

std::string Secret::Sign(std::string_view message) const {
    if (!IsSet()) return {};
    return HmacSha256Hex(value_, message);
}

bool Secret::Equals(std::string_view other) const {
    // Lengths are compared first, because CRYPTO_memcmp reads other.size() bytes from both sides.
    return value_.size() == other.size() && CRYPTO_memcmp(value_.data(), other.data(), other.size()) == 0;
}

} // namespace engine
