#pragma once
// Operations on growable lists (std::vector): appending, in-place sorting by key selectors,
// shuffling, small editing shortcuts and orderings of scene objects by position.

#include "game/framework/ArrayExt.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

namespace StudioZorvik::ListExt {

/// The class's own shuffle generator, seeded once from the clock.
inline std::mt19937& ShuffleRandom() {
    static std::mt19937 random(sort_detail::ClockSeed());
    return random;
}

/// Appends all elements of the sequence.
template <class T, class R> void Add(std::vector<T>& list, const R& sequence) {
    for (const auto& v : sequence)
        list.push_back(v);
}
/// Appends each sequence in turn.
template <class T, class... R> void AddRange(std::vector<T>& list, const R&... sequences) {
    (Add(list, sequences), ...);
}
/// Clears the list, then appends the elements.
template <class T, class R> void Set(std::vector<T>& list, const R& sequence) {
    list.clear();
    Add(list, sequence);
}

/// Sets every element's active flag in index order; a missing or empty list changes nothing, and
/// elements that no longer exist are passed over.
template <class T> void SetActiveElements(std::vector<T>* list, bool active) {
    if (!list) return;
    for (auto& o : *list)
        if (sort_detail::Exists(o)) sort_detail::Raw(o)->SetActive(active);
}
template <class T> void SetActiveElements(std::vector<T>& list, bool active) {
    SetActiveElements(&list, active);
}

/// A comparison (int or bool result) or ascending by a key selector.
template <class T, class F> void Sort(std::vector<T>& list, F comparisonOrKey) {
    sort_detail::SortBy(list, comparisonOrKey, false);
}
template <class T, class K> void SortDescending(std::vector<T>& list, K key) {
    sort_detail::SortBy(list, key, true);
}
template <class T, class K1, class K2> void Sort(std::vector<T>& list, K1 key1, K2 key2) {
    sort_detail::SortBy2(list, key1, key2, false);
}
/// Descending by the first key; equal first keys ascending by the second.
template <class T, class K1, class K2> void SortDescending(std::vector<T>& list, K1 key1, K2 key2) {
    sort_detail::SortBy2(list, key1, key2, true);
}

template <class T> std::vector<T>& Shuffle(std::vector<T>& list) {
    sort_detail::Shuffle(list, ShuffleRandom());
    return list;
}

/// Removes the first element that matches, if any.
template <class T, class P> void Remove(std::vector<T>& list, P match) {
    auto it = std::find_if(list.begin(), list.end(), match);
    if (it != list.end()) list.erase(it);
}

template <class T, class V> void InsertFirst(std::vector<T>& list, V&& item) {
    list.insert(list.begin(), std::forward<V>(item));
}

/// Removes the last element while the list holds n or more, so n - 1 remain.
template <class T> void RemoveSince(std::vector<T>& list, int n) {
    while (static_cast<int>(list.size()) >= n && !list.empty())
        list.pop_back();
}

/// Appends end - start copies of the value when start < end.
template <class T, class V> void Fill(std::vector<T>& list, int start, int end, const V& value) {
    for (int i = start; i < end; ++i)
        list.push_back(value);
}

/// Drops the elements from position `size` on; never grows the list.
template <class T> void SetSize(std::vector<T>& list, int size) {
    if (size >= 0 && static_cast<int>(list.size()) > size) list.erase(list.begin() + size, list.end());
}

namespace detail {
template <class T, class K> std::vector<T> StableOrdered(const std::vector<T>& objects, K key) {
    std::vector<T> out = objects;
    std::stable_sort(out.begin(), out.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
    return out;
}
template <class T> engine::Vector3 WorldPosition(const T& o) {
    return sort_detail::Raw(o)->GetTransform()->Position();
}
} // namespace detail

/// Nearest first; equal distances keep their order.
template <class T> std::vector<T> SortByDistance(const std::vector<T>& objects, engine::Vector3 point) {
    return detail::StableOrdered(
        objects, [&](const T& o) { return (detail::WorldPosition(o) - point).SqrMagnitude(); });
}
template <class T> std::vector<T> SortByXValue(const std::vector<T>& objects) {
    return detail::StableOrdered(objects, [](const T& o) { return detail::WorldPosition(o).x; });
}
template <class T> std::vector<T> SortByYValue(const std::vector<T>& objects) {
    return detail::StableOrdered(objects, [](const T& o) { return detail::WorldPosition(o).y; });
}
template <class T> std::vector<T> SortByZValue(const std::vector<T>& objects) {
    return detail::StableOrdered(objects, [](const T& o) { return detail::WorldPosition(o).z; });
}

/// The objects that still exist, in order.
template <class T> std::vector<T> RemoveNull(const std::vector<T>& objects) {
    std::vector<T> out;
    for (const auto& o : objects)
        if (sort_detail::Exists(o)) out.push_back(o);
    return out;
}

/// The last element; throws std::out_of_range on an empty list.
template <class T> const T& GetLast(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("The list is empty.");
    return list.back();
}

} // namespace StudioZorvik::ListExt
