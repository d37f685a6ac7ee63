#pragma once
// A secret value (a signing key). It cannot be printed or formatted: the only ways to use it are
// `Sign` and `IsSet`. Its memory is wiped when it goes away.

#include <string>
#include <string_view>

namespace engine {

class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : value_(std::move(value)) {}
    Secret(const Secret&) = default;
    Secret& operator=(const Secret&) = default;
    Secret(Secret&& other) noexcept;
    Secret& operator=(Secret&& other) noexcept;
    ~Secret();

    bool IsSet() const { return !value_.empty(); }
    /// HMAC-SHA256 of the message with this secret as key, 64 lower-case hex digits. Empty when not set.
    std::string Sign(std::string_view message) const;
    /// Compares without revealing anything; for tests and settings checks.
    bool Equals(std::string_view other) const;

private:
    void Wipe();
    std::string value_;
};

} // namespace engine
