#pragma once
// The game's one way into the remote-configuration store: the raw text of a key, and the four typed
// reads every remote tunable goes through. Nothing is cached; each read asks the source again.
//
// The source is a function from key to text (none while the key is absent). Without a source of its
// own the store reads the publisher SDK's remote configuration of the current engine (nothing when
// the engine has no SDK stand-ins, so every read gives the caller's default).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace StudioZorvik {

class RemoteStore {
public:
    using Source = std::function<std::optional<std::string>(std::string_view key)>;

    RemoteStore() = delete;

    /// Replaces the source; an empty function goes back to the publisher SDK's store.
    static void SetSource(Source source);
    /// The raw text of the key, or none.
    static std::optional<std::string> GetRaw(std::string_view key);

    /// The stored text, or the default when the key is absent.
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    /// A 32-bit integer: white space around and a leading sign allowed, digits only.
    static int GetInt(std::string_view key, int defaultValue);
    /// "true" or "false" in any letter case, white space around allowed.
    static bool GetBool(std::string_view key, bool defaultValue);
    /// A number with "." as the decimal point and "," as a thousands separator (see ParseFloat).
    static float GetFloat(std::string_view key, float defaultValue);

    /// The integer read held to [lowest, highest]: a value outside the range (a number too large for 32
    /// bits too) gives the default with a development log line naming the key. Text that is no
    /// number gives the default silently, as the plain read does.
    static int GetInt(std::string_view key, int defaultValue, int lowest, int highest);
    /// The float read held to [lowest, highest] in the same way; a number beyond float is out of range.
    static float GetFloat(std::string_view key, float defaultValue, float lowest, float highest);

    // The parses behind the typed reads.
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<bool> ParseBool(std::string_view text);
    /// White space around, a leading or trailing sign, parentheses for a negative number, "," group
    /// separators in the whole part, "." and a fraction, an exponent, the currency sign. A result that
    /// is not finite is refused.
    static std::optional<float> ParseFloat(std::string_view text);
    /// The same text as a double, before the float's range is checked.
    static std::optional<double> ParseNumber(std::string_view text);
};

} // namespace StudioZorvik
