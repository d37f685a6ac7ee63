/*
 * Generates every remote property from one key table, which is included here twice under different
 * macros: once for the function bodies and once for the rows of kTable. A single value goes from
 * its property through a RemoteKind reader. A list value starts as the property's text, is split,
 * and has each part parsed by RemoteStore and checked against a range. A list is taken whole or
 * not at all: one bad part sends the read to the fallback text. The two level gates combine
 * generated properties with the level kept by PrefManager.
 */
#include "game/core/RemoteValues.h"

#include "game/core/PrefManager.h"
#include "game/framework/ZorvikLogger.h"

#include <fmt/format.h>

#include <array>

namespace StudioZorvik {

// ---- Kinds

std::vector<std::string> RemoteKind::Split(std::string_view text, char separator) {
    // Empty parts are kept, so "4,,7" gives "4", "" and "7", and an empty text gives one empty
    // part. The result therefore has at least one entry, and the list parsers rely on the empty
    // parts to refuse a doubled or trailing separator.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        // After a trailing separator start equals the text's size, which substr still accepts, so
        // "4," ends with an empty part instead of throwing.
        start = at + 1;
    }
}

// ---- The properties, one per row of the table

#define ZORVIK_REMOTE_KEY_EITHER(name, key, key2, value)                                                     \
    bool RemoteValues::name() {                                                                              \
        return RemoteStore::GetBool(key, value) || RemoteStore::GetBool(key2, value);                        \
    }
// The magnet radius is read once, when first asked for.
#define ZORVIK_REMOTE_ONCE(name, key, value, lowest, highest)                                                \
    float RemoteValues::name() {                                                                             \
        static const float once = RemoteKind::FloatOnce::Read(key, value, lowest, highest);                  \
        return once;                                                                                         \
    }
// The static inside the generated function is set on the first call and then stays for the life of
// the process, so a configuration that arrives after that call does not change this value. A
// default outside its own range stops the build.
#define ZORVIK_REMOTE_KEY_FloatOnce(name, key, value, lowest, highest)                                       \
    static_assert((lowest) <= (value) && (value) <= (highest), #name ": default outside its range");         \
    ZORVIK_REMOTE_ONCE(name, key, value, lowest, highest)
// The kind is pasted onto the macro's name, so a row of kind Int expands through
// ZORVIK_REMOTE_KEY_Int. A new kind needs a macro of that form as well as its RemoteKind reader,
// or its rows do not compile. __VA_OPT__ drops the comma when a row has no range, which lets the
// Bool and Text macros take exactly three arguments.
#define ZORVIK_REMOTE_KEY(kind, name, key, value, ...)                                                       \
    ZORVIK_REMOTE_KEY_##kind(name, key, value __VA_OPT__(, ) __VA_ARGS__)
// For kinds whose Read takes only a key and a default. A row of such a kind that carries a range
// fails to compile, because the macros that lead here accept no further arguments.
#define ZORVIK_REMOTE_KEY_PLAIN(kind, name, key, value)                                                      \
    RemoteKind::kind::Type RemoteValues::name() {                                                            \
        return RemoteKind::kind::Read(key, value);                                                           \
    }
// A numeric row without its range does not compile: the numeric reads take one.
#define ZORVIK_REMOTE_KEY_RANGED(kind, name, key, value, lowest, highest)                                    \
    static_assert((lowest) <= (value) && (value) <= (highest), #name ": default outside its range");         \
    RemoteKind::kind::Type RemoteValues::name() {                                                            \
        return RemoteKind::kind::Read(key, value, lowest, highest);                                          \
    }
// The two bounds travel in __VA_ARGS__ and become lowest and highest when the ranged macro is
// expanded. The Float and Percent macros below work in the same way.
#define ZORVIK_REMOTE_KEY_Int(name, key, value, ...)                                                         \
    ZORVIK_REMOTE_KEY_RANGED(Int, name, key, value, __VA_ARGS__)
#define ZORVIK_REMOTE_KEY_Float(name, key, value, ...)                                                       \
    ZORVIK_REMOTE_KEY_RANGED(Float, name, key, value, __VA_ARGS__)
#define ZORVIK_REMOTE_KEY_Percent(name, key, value, ...)                                                     \
    ZORVIK_REMOTE_KEY_RANGED(Percent, name, key, value, __VA_ARGS__)
#define ZORVIK_REMOTE_KEY_Bool(name, key, value) ZORVIK_REMOTE_KEY_PLAIN(Bool, name, key, value)
#define ZORVIK_REMOTE_KEY_Text(name, key, value) ZORVIK_REMOTE_KEY_PLAIN(Text, name, key, value)
#define ZORVIK_REMOTE_KEY_List(name, key, value) ZORVIK_REMOTE_KEY_PLAIN(List, name, key, value)
#define ZORVIK_REMOTE_KEY_ListUnderscore(name, key, value)                                                   \
    ZORVIK_REMOTE_KEY_PLAIN(ListUnderscore, name, key, value)
#define ZORVIK_REMOTE_KEY_ConstBool(name, key, value) ZORVIK_REMOTE_KEY_PLAIN(ConstBool, name, key, value)
#define ZORVIK_REMOTE_KEY_ConstText(name, key, value) ZORVIK_REMOTE_KEY_PLAIN(ConstText, name, key, value)
#include "game/core/RemoteKeys.inc"
#undef ZORVIK_REMOTE_KEY
#undef ZORVIK_REMOTE_KEY_EITHER

namespace {

// The second expansion of the table, in the same row order as the function bodies. A row without
// bounds gets RemoteRange{}, whose 0 to -1 makes Declared() false. A property read from two keys
// is listed as "Bool" with both of them.
constexpr RemoteKeyInfo kTable[] = {
#define ZORVIK_REMOTE_KEY(kind, name, key, value, ...) {#name, key, "", #kind, RemoteRange{__VA_ARGS__}},
#define ZORVIK_REMOTE_KEY_EITHER(name, key, key2, value) {#name, key, key2, "Bool", RemoteRange{}},
#include "game/core/RemoteKeys.inc"
#undef ZORVIK_REMOTE_KEY
#undef ZORVIK_REMOTE_KEY_EITHER
};

void LogRefused(std::string_view what, std::string_view text, std::string_view why) {
    std::string line = "RemoteValues: ";
    line += what;
    line += " \"";
    // The text comes from the configuration and may be long, so the line quotes its first 200
    // characters at most: a text of 250 characters is cut and followed by "...", one of exactly
    // 200 is shown whole.
    line += text.substr(0, 200);
    line += text.size() > 200 ? "...\" " : "\" ";
    line += why;
    line += ", using the built-in value";
    ZorvikLogger::ErrorLog(line, LogEnvironment::Development);
}

// Why a list was refused; empty while it is fine.
using Refusal = std::string;

// The shared core of the integer and float lists. The first part that fails ends the parse with
// the reason in why, and the parts read so far are dropped, so a caller gets a complete list or
// none.
template <class T, class Parse>
std::optional<std::vector<T>> TryParseList(std::string_view text, char separator, RemoteRange range,
                                           Parse parse, Refusal& why) {
    std::vector<T> out;
    const std::vector<std::string> parts = RemoteKind::Split(text, separator);
    // 1000 parts pass and 1001 are refused. Empty parts count too, since Split keeps them.
    if (parts.size() > RemoteValues::kMaxListLength) {
        why = fmt::format("has more than {} entries", RemoteValues::kMaxListLength);
        return std::nullopt;
    }
    for (const std::string& part : parts) {
        auto value = parse(part);
        if (!value) {
            why = "does not parse";
            return std::nullopt;
        }
        // Both bounds are inclusive. The test is the negation of "inside the range", so a value
        // that compares false with everything, such as NaN, would be refused as well. An
        // undeclared range, 0 to -1, lets no value through.
        if (!(*value >= range.lowest && *value <= range.highest)) {
            why = fmt::format("holds {} outside {} to {}", part, range.lowest, range.highest);
            return std::nullopt;
        }
        out.push_back(*value);
    }
    return out;
}

// With '-' as the separator a minus sign cannot be part of a number: "-5-10" splits into "", "5"
// and "10" and is refused for its empty first part.
std::optional<std::vector<int>> TryParseInts(std::string_view text, char separator, RemoteRange range,
                                             Refusal& why) {
    return TryParseList<int>(
        text, separator, range, [](std::string_view p) { return RemoteStore::ParseInt(p); }, why);
}

// The comma is used up by the split before ParseFloat sees the text, so it cannot group thousands
// here: "1,500" is the two entries 1 and 500.
std::optional<std::vector<float>> TryParseFloats(std::string_view text, RemoteRange range, Refusal& why) {
    return TryParseList<float>(
        text, ',', range, [](std::string_view p) { return RemoteStore::ParseFloat(p); }, why);
}

// "5-10,8-20" is split at the commas, then each entry at '-', giving 5 with 10 and 8 with 20. As
// in the integer lists, the '-' leaves no room for negative numbers: "3--4" has an empty second
// part and is refused.
std::optional<RemoteDictionary> TryParseDictionary(std::string_view text, RemoteRange keys,
                                                   RemoteRange values, Refusal& why) {
    RemoteDictionary out;
    const std::vector<std::string> entries = RemoteKind::Split(text, ',');
    if (entries.size() > RemoteValues::kMaxListLength) {
        why = fmt::format("has more than {} entries", RemoteValues::kMaxListLength);
        return std::nullopt;
    }
    for (const std::string& entry : entries) {
        const auto parts = RemoteKind::Split(entry, '-');
        if (parts.size() < 2) {
            why = "does not parse";
            return std::nullopt;
        }
        auto key = RemoteStore::ParseInt(parts[0]);
        auto value = RemoteStore::ParseInt(parts[1]);
        if (!key || !value) {
            why = "does not parse";
            return std::nullopt;
        }
        // The key and the value have separate ranges, and the entry is refused when either one is
        // outside its own.
        if (*key < keys.lowest || *key > keys.highest || *value < values.lowest || *value > values.highest) {
            why = fmt::format("holds {} outside {} to {} - {} to {}", entry, keys.lowest, keys.highest,
                              values.lowest, values.highest);
            return std::nullopt;
        }
        // A repeated key refuses the whole string instead of letting one of the values win:
        // "1-5,1-9" gives no dictionary.
        if (!out.Add(*key, *value)) {
            why = "repeats the key " + parts[0];
            return std::nullopt;
        }
    }
    return out;
}

// Tries the configured text, then the fallback with the same parser and so the same range. Result
// must be default constructible, as an empty one is the last resort.
template <class Result, class Try>
Result ParseOrFallback(std::string_view what, std::string_view text, std::string_view fallback,
                       Try tryParse) {
    Refusal why;
    if (auto parsed = tryParse(text, why)) return std::move(*parsed);
    // Logged before the fallback is tried, so the line quotes the configured text. A fallback that
    // fails as well adds no line of its own, as fallbackWhy is dropped.
    LogRefused(what, text, why);
    if (fallback.empty()) return Result{};
    Refusal fallbackWhy;
    if (auto parsed = tryParse(fallback, fallbackWhy)) return std::move(*parsed);
    return Result{};
}

} // namespace

// ---- Dictionary

bool RemoteDictionary::Add(int key, int value) {
    // Keeps the keys unique, and leaves the first value in place when the key is already there.
    if (ContainsKey(key)) return false;
    entries_.emplace_back(key, value);
    return true;
}

// A linear search in text order. The pointer leads into the entries' vector, so a later Add may
// make it dangle; copy the value if the dictionary can still grow.
const int* RemoteDictionary::Find(int key) const {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

// ---- Facade

std::span<const RemoteKeyInfo> RemoteValues::Table() {
    // The table is a constant of static storage, so the span stays valid for the whole run.
    return kTable;
}

// No range is applied, so the caller must check the number itself where its size matters.
int RemoteValues::GetInt(std::string_view key, int defaultValue) {
    return RemoteStore::GetInt(key, defaultValue);
}

bool RemoteValues::IsDynamicRewardedLevel() {
    const int level = PrefManager::GetLevel();
    const int frequency = DynamicRewardLevelFrequency();
    // A frequency below 2 opens every level from the start level on, and testing it first also
    // keeps a frequency of 0 away from the modulo. Otherwise multiples of the frequency count, not
    // steps from the start level: start 5 with frequency 3 gives levels 6, 9, 12.
    return level >= DynamicRewardStartLevel() && (frequency < 2 || level % frequency == 0);
}

bool RemoteValues::HasStartLongerHairButton() {
    const int level = PrefManager::GetLevel();
    const int frequency = StartLongerHairFrequency();
    // The same rule with its own two tunables: start 4 with frequency 5 gives levels 5, 10, 15.
    return level >= LongerHairButtonStartLevel() && (frequency < 2 || level % frequency == 0);
}

// The lambda carries the separator and range, so the fallback must be written with the same
// separator as the configured text.
std::vector<int> RemoteValues::SplitRemoteStringToInt(std::string_view text, char separator,
                                                      RemoteRange range, std::string_view fallback) {
    return ParseOrFallback<std::vector<int>>("number list", text, fallback,
                                             [separator, range](std::string_view t, Refusal& why) {
                                                 return TryParseInts(t, separator, range, why);
                                             });
}

std::vector<float> RemoteValues::SplitRemoteStringToFloat(std::string_view text, RemoteRange range,
                                                          std::string_view fallback) {
    return ParseOrFallback<std::vector<float>>(
        "number list", text, fallback,
        [range](std::string_view t, Refusal& why) { return TryParseFloats(t, range, why); });
}

RemoteDictionary RemoteValues::SplitRemoteStringToDictionary(std::string_view text, RemoteRange keys,
                                                             RemoteRange values, std::string_view fallback) {
    return ParseOrFallback<RemoteDictionary>("pair list", text, fallback,
                                             [keys, values](std::string_view t, Refusal& why) {
                                                 return TryParseDictionary(t, keys, values, why);
                                             });
}

// The sane ranges of the list tunables' entries.
namespace {
// These ranges hold for the built-in lists too, and no static_assert compares the two. A range
// narrowed until it excludes an entry of the built-in text makes both attempts fail, and the
// caller then gets an empty list.
constexpr RemoteRange kMultiplierRange{1, 100};
constexpr RemoteRange kPercentRange{0, 100};
constexpr RemoteRange kPriceRange{0, 1000000};
constexpr RemoteRange kSecondsRange{0, 600};
constexpr RemoteRange kPurchaseModeRange{0, 10};
constexpr RemoteRange kLevelRange{0, 100000};
constexpr RemoteRange kCutRange{0, 1000000};
} // namespace

// The text is separated by '-': "2-3-5" gives 2, 3 and 5. The chest list below has the same form,
// while the price, step and purchase lists use ','.
std::vector<int> RemoteValues::GetDynamicRewardedProbability() {
    return SplitRemoteStringToInt(DynamicRewardMultipliers(), '-', kMultiplierRange,
                                  Defaults::DynamicRewardMultipliers);
}

std::vector<int> RemoteValues::GetChestProbability() {
    return SplitRemoteStringToInt(ChestProbability(), '-', kPercentRange, Defaults::ChestProbability);
}

std::vector<int> RemoteValues::GetBoosterUpgradePrices() {
    return SplitRemoteStringToInt(BoosterUpgradePrices(), ',', kPriceRange, Defaults::BoosterUpgradePrices);
}

std::vector<float> RemoteValues::GetBoosterUpgradeSteps() {
    return SplitRemoteStringToFloat(BoosterUpgradeSteps(), kSecondsRange, Defaults::BoosterUpgradeSteps);
}

std::vector<int> RemoteValues::GetStartLongerPurchaseArray() {
    return SplitRemoteStringToInt(StartLongerPurchaseArray(), ',', kPurchaseModeRange,
                                  Defaults::StartLongerPurchaseArray);
}

// The keys are held to kLevelRange and the values to kCutRange, as in the three dictionary reads
// below. The text is parsed again on each call, so a caller that needs it often should keep the
// result.
RemoteDictionary RemoteValues::GetIdleLevelCutPoints() {
    return SplitRemoteStringToDictionary(IdleLevelCutPoints(), kLevelRange, kCutRange,
                                         Defaults::IdleLevelCutPoints);
}

RemoteDictionary RemoteValues::GetIdleLevelCutPointsHairScore() {
    return SplitRemoteStringToDictionary(IdleLevelCutPointsHairScore(), kLevelRange, kCutRange,
                                         Defaults::IdleLevelCutPointsHairScore);
}

RemoteDictionary RemoteValues::GetIdleLevelBuildingsCutPoints() {
    return SplitRemoteStringToDictionary(IdleLevelBuildingsCutPoints(), kLevelRange, kCutRange,
                                         Defaults::IdleLevelBuildingsCutPoints);
}

RemoteDictionary RemoteValues::GetIdleLevelBuildingsCutPointsHairScore() {
    return SplitRemoteStringToDictionary(IdleLevelBuildingsCutPointsHairScore(), kLevelRange, kCutRange,
                                         Defaults::IdleLevelBuildingsCutPointsHairScore);
}

void RemoteValues::SetEditorDefaultValues(const RemoteValuesHelperSO* /*helper*/) {}

} // namespace StudioZorvik
