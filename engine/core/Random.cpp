/*
 * Turns a 128-bit xoshiro state into integers, floats, vectors and rotations. InitState expands a
 * 32-bit seed into the four state words, NextUInt advances them, and the other draws go through
 * NextUInt, directly or by way of Value. The calls in namespace Random forward to the generator
 * that Generator picks, so they share one sequence with its other users. The same seed and the
 * same order of calls give the same results.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace engine {

namespace {
uint32_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

void Rng::InitState(int seed) {
    uint64_t state = static_cast<uint64_t>(static_cast<uint32_t>(seed));
    for (auto& s : s_)
        s = SplitMix(state);
    // An all-zero state would stay zero forever, since NextUInt only shifts, rotates and xors the
    // words.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Rng::NextUInt() {
    // xoshiro128**
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Rng::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Multiply and shift scales the draw to the span: for Range(0, 10), a draw of 0x80000000 gives
    // 5. The span is below 2^32, so the product fits 64 bits.
    const uint64_t pick = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

float Rng::Value() {
    // Keeps 24 bits, which a float holds exactly; the largest, 16777215, divides to exactly 1.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Rng::Range(float min, float maxInclusive) {
    float v = min + (maxInclusive - min) * Value();
    // Rounding can carry v just past an end. Ordering the limits first lets swapped arguments work
    // too.
    float lo = std::fmin(min, maxInclusive), hi = std::fmax(min, maxInclusive);
    return Mathf::Clamp(v, lo, hi);
}

Vector3 Rng::InsideUnitSphere() {
    // Rejecting points outside the sphere keeps the rest uniform, but the number of draws used
    // varies from call to call.
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.SqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Rng::OnUnitSphere() {
    for (;;) {
        Vector3 v = InsideUnitSphere();
        float m = v.SqrMagnitude();
        // Points very near the centre are redrawn, because dividing by a length close to zero
        // gives no usable direction.
        if (m > 1e-6f) return v / std::sqrt(m);
    }
}

Vector2 Rng::InsideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.SqrMagnitude() <= 1.0f) return v;
    }
}

Quaternion Rng::RotationUniform() {
    // Shoemake's method.
    float u1 = Value(), u2 = Value() * 2.0f * Mathf::PI, u3 = Value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.Normalized();
}

namespace Random {
Rng& Generator() {
    static Rng loose(0); // used only when no engine exists
    Engine* e = Engine::Current();
    return e ? e->Random() : loose;
}
void InitState(int seed) {
    Generator().InitState(seed);
}
int Range(int min, int maxExclusive) {
    return Generator().Range(min, maxExclusive);
}
float Range(float min, float maxInclusive) {
    return Generator().Range(min, maxInclusive);
}
float Value() {
    return Generator().Value();
}
Vector3 InsideUnitSphere() {
    return Generator().InsideUnitSphere();
}
Vector3 OnUnitSphere() {
    return Generator().OnUnitSphere();
}
Vector2 InsideUnitCircle() {
    return Generator().InsideUnitCircle();
}
Quaternion RotationUniform() {
    return Generator().RotationUniform();
}
} // namespace Random

} // namespace engine
