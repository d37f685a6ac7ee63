/*
 * Turns raw entries into typed values on top of Find, which the concrete store supplies. A missing
 * key or an entry of another type reads as the default, and the ranged versions then hold the
 * result between two limits. These reads leave the stored value as it is.
 */
#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The limits apply to the default too. With 1 to 50, a stored 120 reads as 50. lowest must not
// exceed highest, as std::clamp requires.
int PreferenceStore::GetInt(std::string_view key, int defaultValue, int lowest, int highest) const {
    const int value = GetInt(key, defaultValue);
    if (value >= lowest && value <= highest) return value;
    const int held = std::clamp(value, lowest, highest);
    // insert succeeds only while the key is not yet in the set, so a value read every frame does
    // not flood the log; the float version shares this set.
    if (warnedRange_.insert(std::string(key)).second)
        Log::Warningf("Preferences: the stored \"{}\" = {} is outside {} to {}; read as {}", key, value,
                      lowest, highest, held);
    return held;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const PreferenceValue* v = Find(key);
    if (v == nullptr) return defaultValue;
    // Types are not converted: a float stored under the key gives the default, not a rounded
    // number.
    const int* i = std::get_if<int>(v);
    return i ? *i : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const PreferenceValue* v = Find(key);
    if (v == nullptr) return defaultValue;
    const float* f = std::get_if<float>(v);
    return f ? *f : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue, float lowest, float highest) const {
    const float value = GetFloat(key, defaultValue);
    if (value >= lowest && value <= highest) return value;
    // NaN fails both tests above and reads as the default; an infinity or a number outside as the
    // nearer end.
    const float held = std::isnan(value) ? defaultValue : std::clamp(value, lowest, highest);
    if (warnedRange_.insert(std::string(key)).second)
        Log::Warningf("Preferences: the stored \"{}\" = {} is outside {} to {}; read as {}", key, value,
                      lowest, highest, held);
    return held;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const PreferenceValue* v = Find(key);
    if (v != nullptr)
        if (const std::string* s = std::get_if<std::string>(v)) return *s;
    return std::string(defaultValue);
}

} // namespace engine
