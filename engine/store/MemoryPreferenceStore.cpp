/*
 * Keeps preferences in one in-process table, with nothing written out.
 */
#include "engine/store/MemoryPreferenceStore.h"

namespace engine {

// The pointer leads into values_, so removing the entry leaves it dangling.
const PreferenceValue* MemoryPreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::vector<std::string> MemoryPreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_)
        keys.push_back(key);
    return keys;
}

void MemoryPreferenceStore::Put(std::string_view key, PreferenceValue value) {
    // Looking up first means a string for the key is built only when the key is new.
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

void MemoryPreferenceStore::Remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

} // namespace engine
