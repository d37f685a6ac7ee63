#pragma once
// Dictionary lookups, candidate tests and yes/no tests over lists.

#include "engine/core/Random.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace StudioZorvik {

namespace DictionaryExt {

template <class D> void ClearIfNotNull(D* dictionary) {
    if (dictionary) dictionary->clear();
}

/// The value of a uniformly random entry (engine random range); throws std::out_of_range when empty.
template <class D> const typename D::mapped_type& ElementAtRandom(const D& dictionary) {
    if (dictionary.empty()) throw std::out_of_range("The dictionary is empty.");
    auto it = dictionary.begin();
    std::advance(it, engine::Random::Range(0, static_cast<int>(dictionary.size())));
    return it->second;
}

template <class D, class K>
typename D::mapped_type GetOrDefault(const D& dictionary, const K& key,
                                     typename D::mapped_type fallback = {}) {
    auto it = dictionary.find(key);
    return it == dictionary.end() ? fallback : it->second;
}

/// The 0-based position of the key in enumeration order, -1 when absent.
template <class D, class K> int IndexOf(const D& dictionary, const K& key) {
    int i = 0;
    for (const auto& entry : dictionary) {
        if (entry.first == key) return i;
        ++i;
    }
    return -1;
}

/// A new hash table holding every entry.
template <class D>
std::unordered_map<typename D::key_type, typename D::mapped_type> ToHashtable(const D& dictionary) {
    return {dictionary.begin(), dictionary.end()};
}

} // namespace DictionaryExt

namespace GenericExt {

/// True at the first candidate the value equals, in order.
template <class T, class R> bool ContainsAny(const T& value, const R& candidates) {
    for (const auto& c : candidates)
        if (value == c) return true;
    return false;
}
template <class T> bool ContainsAny(const T& value, std::initializer_list<T> candidates) {
    for (const auto& c : candidates)
        if (value == c) return true;
    return false;
}

} // namespace GenericExt

namespace BooleanExt {

/// True when the pointer axis "Mouse X" or "Mouse Y" reads non-zero this frame.
inline bool IsMouseMoved() {
    return engine::Input::GetAxis("Mouse X") != 0.0f || engine::Input::GetAxis("Mouse Y") != 0.0f;
}

/// True when no two elements are equal (true for an empty list).
template <class L> bool AllDifferent(const L& list) {
    for (auto i = std::begin(list); i != std::end(list); ++i)
        for (auto j = std::next(i); j != std::end(list); ++j)
            if (*i == *j) return false;
    return true;
}

/// True when the list holds exactly one distinct value (false for an empty list).
template <class L> bool AllSame(const L& list) {
    if (std::begin(list) == std::end(list)) return false;
    const auto& first = *std::begin(list);
    return std::all_of(std::begin(list), std::end(list), [&](const auto& v) { return v == first; });
}

} // namespace BooleanExt

} // namespace StudioZorvik
