#pragma once
// 128-bit unique ids, written as "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" (lower case).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Guid {
public:
    Guid() = default;
    /// A random (version 4) id from the current engine's id generator.
    static Guid NewGuid();
    /// Makes the id generator of the current engine repeatable (tests).
    static void InitState(int seed);
    /// Accepts the 36-character form with dashes or 32 hex digits; false (and an empty id) otherwise.
    static bool TryParse(std::string_view text, Guid& out);
    static Guid Empty() { return {}; }

    std::string ToString() const;
    /// The four 32-bit words xor-ed together.
    int GetHashCode() const;
    bool IsEmpty() const;
    bool operator==(const Guid&) const = default;
    const std::array<uint8_t, 16>& Bytes() const { return bytes_; }

private:
    std::array<uint8_t, 16> bytes_{};
};

} // namespace engine
