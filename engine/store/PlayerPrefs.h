#pragma once
// The game's way to its preferences: static calls on the current engine's preference store
// (PreferenceSystem). Writes are readable at once and reach the disk at the end of the frame.
//
//   PlayerPrefs::SetInt("Level", level);
//   int money = PlayerPrefs::GetInt("Money", 0);

#include "engine/store/PreferenceStore.h"

#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    /// The stored integer held to its sane range (see PreferenceStore::GetInt).
    static int GetInt(std::string_view key, int defaultValue, int lowest, int highest) {
        return Store().GetInt(key, defaultValue, lowest, highest);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    /// The stored float held to its sane range, NaN refused (see PreferenceStore::GetFloat).
    static float GetFloat(std::string_view key, float defaultValue, float lowest, float highest) {
        return Store().GetFloat(key, defaultValue, lowest, highest);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    /// Writes everything now instead of at the end of the frame.
    static bool Save() { return Store().Save(); }
    /// Keeps a copy of the store as it stands at the end of this frame (the game does it at each
    /// level end); a damaged store is replaced by the last such copy.
    static void KeepBackup() { Store().KeepBackup(); }

    /// The current engine's store. Without an engine: a store in memory, with a warning the first time.
    static PreferenceStore& Store();
};

} // namespace engine
