/*
 * Formats integers as text, splits them into digits, wraps counters and reduces angles. The
 * functions share no state, and the texts that handle a sign build the magnitude first and put the
 * minus in front last.
 */
#include "game/framework/NumberExt.h"

#include <fmt/format.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace StudioZorvik {

std::string IntExt::ZeroFill(int n, int digits) {
    // Widened before negating, because the smallest int has no positive counterpart in int. The
    // zeros go in before the sign: -7 with 3 digits gives "-007".
    const long long v = n;
    std::string body = std::to_string(v < 0 ? -v : v);
    if (static_cast<int>(body.size()) < digits)
        body.insert(0, static_cast<std::size_t>(digits) - body.size(), '0');
    return v < 0 ? "-" + body : body;
}

std::string IntExt::FixedPoint(int n, int digits) {
    return fmt::format("{:.{}f}", static_cast<double>(n), digits < 0 ? 0 : digits);
}

int IntExt::Repeat(int n, int step, int max) {
    if (max == 0) return n;
    // Adding max keeps a step back from 0 in range: n 0, step -1, max 5 gives 4.
    return (n + step + max) % max;
}

std::string IntExt::ToNumberWithCommas(int n) {
    const long long v = n;
    std::string digits = std::to_string(v < 0 ? -v : v);
    std::string out;
    const int len = static_cast<int>(digits.size());
    for (int i = 0; i < len; ++i) {
        // For 1234567 the commas fall at i = 1 and i = 4, where 6 and 3 digits remain.
        if (i > 0 && (len - i) % 3 == 0) out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return v < 0 ? "-" + out : out;
}

std::string IntExt::ToNumberWithK(int n) {
    if (n < 1000) return std::to_string(n);
    return fmt::format("{:.7g}K", static_cast<double>(static_cast<float>(n) / 1000.0f));
}

std::vector<int> IntExt::GetDigits(int n) {
    std::vector<int> out;
    for (char ch : std::to_string(n))
        if (ch >= '0' && ch <= '9') out.push_back(ch - '0');
    return out;
}

void FloatExt::Abs(int& value) {
    if (value == INT_MIN)
        throw std::overflow_error("Negating the minimum value of a twos complement number is invalid.");
    value = std::abs(value);
}

float FloatExt::ConvertToAngle180(float angle) {
    while (angle > 360.0f)
        angle -= 360.0f;
    while (angle < -360.0f)
        angle += 360.0f;
    // The value is now within -360 to 360, so one turn is enough: 270 becomes -90.
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    return angle;
}

} // namespace StudioZorvik
