#pragma once
// Converters for the fields of the remote catalogue strings. They never fail: a field that does not
// convert gives the converter's fallback with a development-level error line.

#include "game/framework/EnumNames.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Animator;
}

namespace StudioZorvik {

class Extensions {
public:
    Extensions() = delete;

    /// The value whose name equals the text (case-sensitive), or the value of a decimal text.
    template <EnumNames::Named T>
    static T ConvertEnum(std::optional<std::string_view> text, T fallback = T{});
    /// A 32-bit integer (white space around and a sign allowed); absent text gives 0, a bad one 1.
    static int ConvertInt(std::optional<std::string_view> text);
    /// "True" or "False" in any letter case; absent text gives false, a bad one false.
    static bool ConvertBool(std::optional<std::string_view> text);

    /// Puts the animator's float, int and bool parameters back to their defaults; triggers stay as
    /// they are. A missing animator does nothing.
    static void ResetParameters(engine::Animator* animator);

    /// The development error line of a field that does not convert.
    static void LogWrongValue(std::string_view message);
    static void LogWrongAmount(std::string_view message);
};

template <EnumNames::Named T> T Extensions::ConvertEnum(std::optional<std::string_view> text, T fallback) {
    if (!text) {
        LogWrongValue("Value cannot be null.");
        return fallback;
    }
    std::string_view trimmed = *text;
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
        trimmed.remove_suffix(1);
    if (auto value = EnumNames::Parse<T>(trimmed)) return *value;
    LogWrongValue("Requested value '" + std::string(*text) + "' was not found.");
    return fallback;
}

} // namespace StudioZorvik
