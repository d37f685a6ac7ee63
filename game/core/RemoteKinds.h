#pragma once
// How each kind of remote tunable is read from RemoteStore (the kinds of RemoteKeys.inc).

#include "game/core/RemoteStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace StudioZorvik::RemoteKind {

/// Splits on one character, keeping empty parts ("a,,b" gives three parts).
std::vector<std::string> Split(std::string_view text, char separator);

struct Int {
    using Type = int;
    static Type Read(std::string_view key, int fallback, int lowest, int highest) {
        return RemoteStore::GetInt(key, fallback, lowest, highest);
    }
};
struct Float {
    using Type = float;
    static Type Read(std::string_view key, float fallback, float lowest, float highest) {
        return RemoteStore::GetFloat(key, fallback, lowest, highest);
    }
};
/// Read once, the first time it is asked for; later values of the store do not reach it.
struct FloatOnce {
    using Type = float;
    static Type Read(std::string_view key, float fallback, float lowest, float highest) {
        return RemoteStore::GetFloat(key, fallback, lowest, highest);
    }
};
/// Volumes configured in percent, given as a fraction (the range is in percent).
struct Percent {
    using Type = float;
    static Type Read(std::string_view key, float fallback, float lowest, float highest) {
        return RemoteStore::GetFloat(key, fallback, lowest, highest) / 100.0f;
    }
};
struct Bool {
    using Type = bool;
    static Type Read(std::string_view key, bool fallback) { return RemoteStore::GetBool(key, fallback); }
};
struct Text {
    using Type = std::string;
    static Type Read(std::string_view key, std::string_view fallback) {
        return RemoteStore::GetString(key, fallback);
    }
};
struct List {
    using Type = std::vector<std::string>;
    static Type Read(std::string_view key, std::string_view fallback) {
        return Split(RemoteStore::GetString(key, fallback), ',');
    }
};
struct ListUnderscore {
    using Type = std::vector<std::string>;
    static Type Read(std::string_view key, std::string_view fallback) {
        return Split(RemoteStore::GetString(key, fallback), '_');
    }
};
struct ConstBool {
    using Type = bool;
    static Type Read(std::string_view, bool value) { return value; }
};
struct ConstText {
    using Type = std::string;
    static Type Read(std::string_view, std::string_view value) { return std::string(value); }
};

} // namespace StudioZorvik::RemoteKind
