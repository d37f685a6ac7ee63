#pragma once
// Number helpers: counting loops, digit texts, wrapping, clamps, remaps and angle reduction.
// Texts use the invariant culture: "." as decimal separator, "," between digit groups.

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace StudioZorvik {

namespace IntExt {

/// Calls the action n times (none when n <= 0); the action may take the counter 0 .. n-1.
template <class F> void Times(int n, F action) {
    for (int i = 0; i < n; ++i) {
        if constexpr (std::is_invocable_v<F&, int>)
            action(i);
        else
            action();
    }
}
/// Calls the action with n-1 down to 0.
template <class F> void TimesReverse(int n, F action) {
    for (int i = n - 1; i >= 0; --i)
        action(i);
}

/// n with at least `digits` digits, padded with leading zeros ("-" before them for negatives).
std::string ZeroFill(int n, int digits);
/// n with `digits` digits after the decimal point.
std::string FixedPoint(int n, int digits);
/// n itself when max is 0; otherwise (n + step + max) % max, with the sign of the dividend.
int Repeat(int n, int step, int max);
inline bool IsEven(int n) {
    return (n & 1) == 0;
}
inline bool IsOdd(int n) {
    return !IsEven(n);
}
inline float Clamp(int n, int min, int max) {
    return static_cast<float>(n < min ? min : (n > max ? max : n));
}
/// 1234567 -> "1,234,567".
std::string ToNumberWithCommas(int n);
/// Below 1000 the plain number; from 1000 on n / 1000 in up to seven significant digits and "K" (1500 ->
/// "1.5K").
std::string ToNumberWithK(int n);
/// The decimal digits, most significant first; n must not be negative.
std::vector<int> GetDigits(int n);

} // namespace IntExt

namespace FloatExt {

inline bool SafeEquals(float a, float b, float threshold = 0.001f) {
    return std::fabs(a - b) <= threshold;
}
inline bool IsValidated(float v) {
    return std::isfinite(v);
}
inline float GetValueOrDefault(float v, float fallback = 0.0f) {
    return std::isfinite(v) ? v : fallback;
}
/// Maps value from from1..to1 onto from2..to2, not clamped.
inline float Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}
inline void RemapRef(float& value, float from1, float to1, float from2, float to2) {
    value = (to2 - from2) * ((value - from1) / (to1 - from1)) + from2;
}
inline void Clamp(float& value, float min, float max) {
    value = value < min ? min : (value > max ? max : value);
}
/// Clears the sign bit (-0 becomes 0).
inline void Abs(float& value) {
    value = std::fabs(value);
}
/// Throws std::overflow_error for the smallest int, which has no absolute value.
void Abs(int& value);
/// Reduces into -180..180: 540 -> 180, 360 -> 0, -190 -> 170.
float ConvertToAngle180(float angle);
inline void ClampWithin180Angle(float& angle, float min, float max) {
    angle = ConvertToAngle180(angle);
    Clamp(angle, min, max);
}

} // namespace FloatExt

namespace MathExt {

inline float VectorToRad(engine::Vector2 v) {
    return std::atan2(v.y, v.x);
}
inline engine::Vector2 RadToVector(float r) {
    return {std::cos(r), std::sin(r)};
}
inline float VectorToDeg(engine::Vector2 v) {
    return std::atan2(v.y, v.x) * 57.29578f;
}
inline engine::Vector2 DegToVector(float d) {
    return {std::cos(d * 0.017453292f), std::sin(d * 0.017453292f)};
}

} // namespace MathExt

} // namespace StudioZorvik
