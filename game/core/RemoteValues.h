#pragma once
// RemoteValues: every tunable of the game that the remote configuration may change, one static
// read-only property per tunable (declared once, in RemoteKeys.inc). Each property asks the remote
// store again on every call and falls back to its built-in default silently when the key is missing
// or its value does not parse; nothing is kept, so a configuration that arrives later takes effect at
// the next read.
//
//     int seconds = RemoteValues::FeverModeTime();
//     auto prices = RemoteValues::GetBoosterUpgradePrices();

#include "game/core/RemoteKinds.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace StudioZorvik {

/// Pairs of a remote "key-value,key-value" string, in text order, keys unique.
class RemoteDictionary {
public:
    using Entry = std::pair<int, int>;

    bool Add(int key, int value);
    /// The value of the key, or nullptr.
    const int* Find(int key) const;
    bool ContainsKey(int key) const { return Find(key) != nullptr; }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const RemoteDictionary& o) const = default;

private:
    std::vector<Entry> entries_;
};

/// The sane range of a numeric tunable; none (lowest above highest) for the other kinds.
struct RemoteRange {
    double lowest = 0.0;
    double highest = -1.0;
    bool Declared() const { return lowest <= highest; }
};

/// One row of the tunable table, for tools that list them (the debug console, configuration checks).
struct RemoteKeyInfo {
    std::string_view property;
    std::string_view key;  // empty for the constants without a key
    std::string_view key2; // the second key of a property read from two keys
    std::string_view kind;
    RemoteRange range;
};

class RemoteValues {
public:
    RemoteValues() = delete;

#define ZORVIK_REMOTE_KEY(kind, name, key, value, ...) static RemoteKind::kind::Type name();
#define ZORVIK_REMOTE_KEY_EITHER(name, key, key2, value) static bool name();
#include "game/core/RemoteKeys.inc"
#undef ZORVIK_REMOTE_KEY
#undef ZORVIK_REMOTE_KEY_EITHER

    /// The finish ladder's steps animate the camera. Not remote.
    static inline bool AnimatableFinishCamera = true;

    /// Every row of RemoteKeys.inc, in table order.
    static std::span<const RemoteKeyInfo> Table();

    /// The integer read of any key with the caller's default.
    static int GetInt(std::string_view key, int defaultValue);

    // Level gates on the current level.
    static bool IsDynamicRewardedLevel();
    static bool HasStartLongerHairButton();

    /// The most entries a remote list may have.
    static constexpr std::size_t kMaxListLength = 1000;

    // Parsers of list strings. Every entry must parse and lie in the range: a string with an empty,
    // non-numeric or out-of-range part, or more than kMaxListLength parts, is refused: the result is
    // that of the fallback text instead (empty when none is given or it does not parse either), with
    // a development log line saying why.
    static std::vector<int> SplitRemoteStringToInt(std::string_view text, char separator, RemoteRange range,
                                                   std::string_view fallback = {});
    static std::vector<float> SplitRemoteStringToFloat(std::string_view text, RemoteRange range,
                                                       std::string_view fallback = {});
    /// "key-value,key-value": an entry without "-", an empty, non-numeric or out-of-range part or a
    /// repeated key refuses the string as above. Parts after the second of an entry are ignored.
    static RemoteDictionary SplitRemoteStringToDictionary(std::string_view text, RemoteRange keys,
                                                          RemoteRange values, std::string_view fallback = {});

    // The list tunables, parsed, each entry in its range; a configured string that does not parse or
    // leaves a range gives the built-in one.
    static std::vector<int> GetDynamicRewardedProbability();
    static std::vector<int> GetChestProbability();
    static std::vector<int> GetBoosterUpgradePrices();
    static std::vector<float> GetBoosterUpgradeSteps();
    static std::vector<int> GetStartLongerPurchaseArray();
    static RemoteDictionary GetIdleLevelCutPoints();
    static RemoteDictionary GetIdleLevelCutPointsHairScore();
    static RemoteDictionary GetIdleLevelBuildingsCutPoints();
    static RemoteDictionary GetIdleLevelBuildingsCutPointsHairScore();

    /// The editor asset of defaults: kept for the loading manager's call; it changes nothing, the
    /// defaults are those of the table.
    struct RemoteValuesHelperSO {};
    static void SetEditorDefaultValues(const RemoteValuesHelperSO* helper);

    /// The built-in default of a tunable read as text (list and dictionary fallbacks).
    struct Defaults {
#define ZORVIK_REMOTE_KEY(kind, name, key, value, ...) static constexpr auto name = value;
#define ZORVIK_REMOTE_KEY_EITHER(name, key, key2, value) static constexpr bool name = value;
#include "game/core/RemoteKeys.inc"
#undef ZORVIK_REMOTE_KEY
#undef ZORVIK_REMOTE_KEY_EITHER
    };
};

} // namespace StudioZorvik
