/*
 * Looks up remote tunables as text and converts them to the requested type, giving the caller's
 * default when a value is absent or unreadable. The typed getters go through GetRaw, then through
 * the matching Parse function, which reports bad text as an empty optional. Getters with bounds
 * refuse an out-of-range value and log it instead of clamping. The one piece of shared state is
 * the replaceable source; values aren't cached, so a newly set source takes effect at the next
 * read.
 */
#include "game/core/RemoteStore.h"

#include "engine/sdk/Sdk.h"
#include "game/framework/ZorvikLogger.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace StudioZorvik {

namespace {

// A function-local static is built on first use, so SetSource also works during the static
// initialisation of other files.
RemoteStore::Source& CurrentSource() {
    static RemoteStore::Source source;
    return source;
}

// The range from tab to carriage return covers codes 9 to 13. Spelling it out keeps the test
// independent of the C locale.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The invariant culture's currency sign, in UTF-8.
constexpr std::string_view kCurrency = "\xC2\xA4";

} // namespace

void RemoteStore::SetSource(Source source) {
    CurrentSource() = std::move(source);
}

// An installed source decides alone: when it has no value for a key, the SDK isn't asked. The
// SDK's remote config serves only while the source is unset, and without an SDK the key counts as
// absent.
std::optional<std::string> RemoteStore::GetRaw(std::string_view key) {
    if (key.empty()) return std::nullopt;
    if (const Source& source = CurrentSource()) return source(key);
    if (engine::Sdk* sdk = engine::SdkSystem::Find()) return sdk->Publisher().RemoteConfig().Find(key);
    return std::nullopt;
}

// The default stands in for an absent key only; a value that is present but empty is returned as
// it is.
std::string RemoteStore::GetString(std::string_view key, std::string_view defaultValue) {
    if (auto raw = GetRaw(key)) return std::move(*raw);
    return std::string(defaultValue);
}

int RemoteStore::GetInt(std::string_view key, int defaultValue) {
    auto raw = GetRaw(key);
    if (!raw) return defaultValue;
    return ParseInt(*raw).value_or(defaultValue);
}

bool RemoteStore::GetBool(std::string_view key, bool defaultValue) {
    auto raw = GetRaw(key);
    if (!raw) return defaultValue;
    return ParseBool(*raw).value_or(defaultValue);
}

float RemoteStore::GetFloat(std::string_view key, float defaultValue) {
    auto raw = GetRaw(key);
    if (!raw) return defaultValue;
    return ParseFloat(*raw).value_or(defaultValue);
}

namespace {

void LogOutOfRange(std::string_view key, std::string_view text, double lowest, double highest) {
    ZorvikLogger::ErrorLog(
        fmt::format("RemoteValues: \"{}\" = \"{}\" is outside {} to {}, using the built-in value", key, text,
                    lowest, highest),
        LogEnvironment::Development);
}

// An integer written in digits only, whatever its size.
bool IsIntegerText(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

} // namespace

int RemoteStore::GetInt(std::string_view key, int defaultValue, int lowest, int highest) {
    auto raw = GetRaw(key);
    if (!raw) return defaultValue;
    const auto value = ParseInt(*raw);
    if (value && *value >= lowest && *value <= highest) return *value;
    // ParseInt fails both on words and on numbers too big for int. IsIntegerText tells them apart,
    // so "99999999999" is logged as out of range while "abc" falls back silently.
    if (value || IsIntegerText(*raw)) LogOutOfRange(key, *raw, lowest, highest);
    return defaultValue;
}

float RemoteStore::GetFloat(std::string_view key, float defaultValue, float lowest, float highest) {
    auto raw = GetRaw(key);
    if (!raw) return defaultValue;
    const auto value = ParseNumber(*raw);
    if (!value) return defaultValue;
    // The bounds are floats, so the value is narrowed before comparing. With a lowest of 0.1f, the
    // text "0.1" as a double lies just below the bound and would be refused; narrowed, it equals
    // it.
    const float narrowed = static_cast<float>(*value);
    if (std::isfinite(narrowed) && narrowed >= lowest && narrowed <= highest) return narrowed;
    LogOutOfRange(key, *raw, lowest, highest);
    return defaultValue;
}

// Accepts optional outer white space, one sign and digits, nothing else: " +7 " gives 7, while
// "7.0", "1,000" and "+-7" give none.
std::optional<int> RemoteStore::ParseInt(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        // The sign is taken off by hand because from_chars doesn't accept a leading plus.
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (!IsDigit(c)) return std::nullopt;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    // Negating in the wider type before the range check lets "-2147483648" through, whose digits
    // alone exceed the int maximum.
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// Only the two words count, in any letter case; "1" and "0" give none, so GetBool then returns its
// default.
std::optional<bool> RemoteStore::ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<float> RemoteStore::ParseFloat(std::string_view text) {
    const auto value = ParseNumber(text);
    if (!value) return std::nullopt;
    const float result = static_cast<float>(*value);
    if (!std::isfinite(result)) return std::nullopt;
    return result;
}

// Strips the decorations from both ends, rebuilds the number in a plain form that from_chars
// accepts, then converts that. "(1,234.5)" becomes "-1234.5", and "5-" becomes "-5".
std::optional<double> RemoteStore::ParseNumber(std::string_view text) {
    std::string_view s = Trim(text);
    bool negative = false, haveSign = false, haveParen = false, haveCurrency = false;

    // Leading sign, opening parenthesis and currency sign, in any order, white space between.
    for (;;) {
        if (!s.empty() && (s.front() == '+' || s.front() == '-') && !haveSign) {
            haveSign = true;
            negative = s.front() == '-';
            s.remove_prefix(1);
        } else if (!s.empty() && s.front() == '(' && !haveParen) {
            haveParen = true;
            s.remove_prefix(1);
        } else if (s.starts_with(kCurrency) && !haveCurrency) {
            haveCurrency = true;
            s.remove_prefix(kCurrency.size());
        } else if (!s.empty() && IsSpace(s.front())) {
            s.remove_prefix(1);
        } else {
            break;
        }
    }
    // The flags carry over from the leading loop, so each decoration may occur once in the whole
    // text. In "-5-" the second sign stays in the body and makes the parse fail.
    bool closedParen = false;
    for (;;) {
        if (!s.empty() && (s.back() == '+' || s.back() == '-') && !haveSign) {
            haveSign = true;
            negative = s.back() == '-';
            s.remove_suffix(1);
        } else if (!s.empty() && s.back() == ')' && haveParen && !closedParen) {
            closedParen = true;
            s.remove_suffix(1);
        } else if (s.ends_with(kCurrency) && !haveCurrency) {
            haveCurrency = true;
            s.remove_suffix(kCurrency.size());
        } else if (!s.empty() && IsSpace(s.back())) {
            s.remove_suffix(1);
        } else {
            break;
        }
    }
    // Parentheses must pair up and already mean negative, so "(5" and "(-5)" are both refused.
    if (haveParen != closedParen || (haveParen && haveSign)) return std::nullopt;
    if (haveParen) negative = true;

    // Body: digits with group separators, an optional fraction, an optional exponent.
    std::string clean;
    clean.reserve(s.size() + 1);
    // Only a minus is copied; a plus at the front would make from_chars fail.
    if (negative) clean.push_back('-');
    std::size_t i = 0;
    int digits = 0;
    // Commas are dropped wherever they follow a digit, without checking group size: "1,2" reads as
    // 12, but ",5" is refused.
    while (i < s.size() && (IsDigit(s[i]) || (s[i] == ',' && digits > 0))) {
        if (s[i] != ',') {
            clean.push_back(s[i]);
            ++digits;
        }
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        clean.push_back('.');
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            clean.push_back(s[i++]);
            ++digits;
        }
    }
    // Digits on either side of the point suffice, so "5." and ".5" pass while "." does not.
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean.push_back(s[i++]);
        int expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            clean.push_back(s[i++]);
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
    }
    // Anything left over, such as a unit in "5px", refuses the whole text instead of yielding the
    // leading number.
    if (i != s.size()) return std::nullopt;

    double value = 0.0;
    auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // Too large reads as infinite (refused by the callers), too small as zero.
    if (ec == std::errc::result_out_of_range)
        return clean.find("e-") != std::string::npos ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
    if (ec != std::errc() || ptr != clean.data() + clean.size()) return std::nullopt;
    return value;
}

} // namespace StudioZorvik
