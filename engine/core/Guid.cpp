/*
 * Makes, parses and prints 128-bit ids held as sixteen bytes. NewGuid and InitState both go
 * through IdSource, so seeding and drawing use the same generator: the current engine's, or one
 * shared fallback when there is no engine. Digits are written and read in byte order, which lets
 * ToString and TryParse undo each other.
 */
#include "engine/core/Guid.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
Rng& IdSource() {
    Engine* e = Engine::Current();
    if (e) return e->IdGenerator();
    // Seeded from the random device on first use, so ids made without an engine are not repeatable
    // until InitState is called.
    static Rng loose(static_cast<int>(std::random_device{}()));
    return loose;
}
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

Guid Guid::NewGuid() {
    Guid g;
    Rng& rng = IdSource();
    for (int i = 0; i < 4; ++i) {
        uint32_t w = rng.NextUInt();
        for (int b = 0; b < 4; ++b)
            g.bytes_[static_cast<size_t>(i * 4 + b)] = static_cast<uint8_t>(w >> (8 * b));
    }
    // Hex digit 13 becomes 4 and digit 17 one of 8, 9, a or b, which leaves 122 random bits.
    g.bytes_[6] = static_cast<uint8_t>((g.bytes_[6] & 0x0F) | 0x40); // version 4
    g.bytes_[8] = static_cast<uint8_t>((g.bytes_[8] & 0x3F) | 0x80); // variant 1
    return g;
}

void Guid::InitState(int seed) {
    IdSource().InitState(seed);
}

bool Guid::TryParse(std::string_view text, Guid& out) {
    // out is emptied first and filled only after the last digit, so a failed parse leaves no
    // partial id.
    out = Guid();
    Guid g;
    size_t nibble = 0;
    const bool dashed = text.size() == 36;
    if (!dashed && text.size() != 32) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (dashed && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-') return false;
            continue;
        }
        int v = HexValue(text[i]);
        if (v < 0) return false;
        auto& byte = g.bytes_[nibble / 2];
        // The first digit of a pair is the high half: "a7" stores 0xa0, then 0xa0 | 7 = 0xa7.
        byte = static_cast<uint8_t>(nibble % 2 == 0 ? v << 4 : byte | v);
        ++nibble;
    }
    out = g;
    return true;
}

std::string Guid::ToString() const {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s.push_back('-');
        s.push_back(digits[bytes_[i] >> 4]);
        s.push_back(digits[bytes_[i] & 0x0F]);
    }
    return s;
}

int Guid::GetHashCode() const {
    uint32_t h = 0;
    for (size_t w = 0; w < 4; ++w) {
        uint32_t word = 0;
        for (size_t b = 0; b < 4; ++b)
            word |= static_cast<uint32_t>(bytes_[w * 4 + b]) << (8 * b);
        h ^= word;
    }
    return static_cast<int>(h);
}

bool Guid::IsEmpty() const {
    for (uint8_t b : bytes_) {
        if (b) return false;
    }
    return true;
}

} // namespace engine
