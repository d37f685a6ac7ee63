#pragma once
// The key-value preference store: the player's progress and settings as int, float and string values.
// Keys are case-sensitive and share one namespace: each key holds one value of one type, and setting
// it again with another type replaces it. Reading a key as a type it does not hold gives the default.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PreferenceValue = std::variant<int, float, std::string>;

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The widest sane range of a stored count or amount, either way: a sum of two values held to it
    /// never overflows.
    static constexpr int kIntLimit = 1'000'000'000;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The stored integer held to [lowest, highest]: a value outside reads as the nearer end, with a
    /// warning naming the key (once per key). A missing key gives the default.
    int GetInt(std::string_view key, int defaultValue, int lowest, int highest) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// The stored float held to [lowest, highest] the same way; a stored NaN reads as the default and
    /// an infinity as the nearer end, each with the warning.
    float GetFloat(std::string_view key, float defaultValue, float lowest, float highest) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value) { Put(key, PreferenceValue(value)); }
    void SetFloat(std::string_view key, float value) { Put(key, PreferenceValue(value)); }
    void SetString(std::string_view key, std::string_view value) {
        Put(key, PreferenceValue(std::string(value)));
    }
    bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
    void DeleteKey(std::string_view key) { Remove(key); }
    void DeleteAll() { RemoveAll(); }

    /// Writes every change made so far to lasting storage now. False when that failed (the values stay
    /// readable and are written again at the next commit).
    virtual bool Save() = 0;
    /// The end-of-frame commit: all changes of the frame in one step. Cheap when nothing changed.
    virtual void Commit() = 0;
    /// Asks for a copy of the store as it stands at the end of this frame, kept as the last good one
    /// to restore should the store be found damaged later (a store without a file keeps none).
    virtual void KeepBackup() {}

    /// The stored value of a key, or nullptr.
    virtual const PreferenceValue* Find(std::string_view key) const = 0;
    /// Every key, in byte order (for the debug console).
    virtual std::vector<std::string> Keys() const = 0;

protected:
    mutable std::set<std::string, std::less<>> warnedRange_;
    virtual void Put(std::string_view key, PreferenceValue value) = 0;
    virtual void Remove(std::string_view key) = 0;
    virtual void RemoveAll() = 0;
};

/// The values of a store by key; std::less<> lets string_view look up without a copy.
using PreferenceTable = std::map<std::string, PreferenceValue, std::less<>>;

} // namespace engine
