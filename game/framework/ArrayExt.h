#pragma once
// Operations on fixed-size arrays (std::array, std::vector used as an array, std::span): in-place
// sorting by key selectors, shuffling, searches, walks and small editing shortcuts.
// The sorts are not stable. Ranges that fall outside the array throw std::out_of_range.

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace StudioZorvik {

namespace sort_detail {

template <class C> using Elem = std::remove_cvref_t<decltype(*std::begin(std::declval<C&>()))>;

/// A comparison returns an int (negative, 0, positive) or a "less than" bool.
template <class F, class T> bool Less(F& compare, const T& a, const T& b) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&, const T&, const T&>, bool>)
        return compare(a, b);
    else
        return compare(a, b) < 0;
}

template <class F, class T>
concept Comparison = std::is_invocable_v<F&, const T&, const T&>;

template <class C, class F> void SortBy(C& c, F compareOrKey, bool descending) {
    using T = Elem<C>;
    if constexpr (Comparison<F, T>) {
        std::sort(std::begin(c), std::end(c),
                  [&](const T& a, const T& b) { return Less(compareOrKey, a, b); });
    } else if (descending) {
        std::sort(std::begin(c), std::end(c),
                  [&](const T& a, const T& b) { return compareOrKey(b) < compareOrKey(a); });
    } else {
        std::sort(std::begin(c), std::end(c),
                  [&](const T& a, const T& b) { return compareOrKey(a) < compareOrKey(b); });
    }
}

/// By the first key (ascending or descending); equal first keys by the second key, always ascending.
template <class C, class K1, class K2> void SortBy2(C& c, K1 key1, K2 key2, bool descending) {
    using T = Elem<C>;
    std::sort(std::begin(c), std::end(c), [&](const T& a, const T& b) {
        auto ka = key1(a);
        auto kb = key1(b);
        if (ka < kb) return !descending;
        if (kb < ka) return descending;
        return key2(a) < key2(b);
    });
}

/// Fisher-Yates from the back, drawing j in 0..i inclusive.
template <class C, class G> void Shuffle(C& c, G& gen) {
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(std::size(c));
    for (std::ptrdiff_t i = n - 1; i >= 1; --i) {
        std::uniform_int_distribution<std::ptrdiff_t> pick(0, i);
        std::ptrdiff_t j = pick(gen);
        using std::swap;
        swap(c[static_cast<std::size_t>(i)], c[static_cast<std::size_t>(j)]);
    }
}

inline std::uint32_t ClockSeed() {
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

template <class T> bool Exists(const T& v) {
    if constexpr (requires { v.Get(); })
        return v.Get() != nullptr;
    else if constexpr (std::is_pointer_v<T>)
        return v != nullptr && !v->IsDestroyed();
    else
        return static_cast<bool>(v);
}

template <class T> auto* Raw(const T& v) {
    if constexpr (requires { v.Get(); })
        return v.Get();
    else
        return v;
}

inline void CheckRange(std::size_t size, int start, int count) {
    if (start < 0 || count < 0 || static_cast<std::size_t>(start) + static_cast<std::size_t>(count) > size)
        throw std::out_of_range("Index was out of range.");
}

} // namespace sort_detail

namespace ArrayExt {

/// The class's own shuffle generator, seeded once from the clock.
inline std::mt19937& ShuffleRandom() {
    static std::mt19937 random(sort_detail::ClockSeed());
    return random;
}

/// Sets the active flag of every element that still exists, in index order.
template <class C> void SetActiveElements(C& array, bool active) {
    for (auto& o : array)
        if (sort_detail::Exists(o)) sort_detail::Raw(o)->SetActive(active);
}

template <class C> auto AsReadOnly(const C& array) {
    return std::span<const sort_detail::Elem<C>>(std::data(array), std::size(array));
}

/// Resets elements to the default value: all, from `start` to the end, or `length` from `start`.
template <class C> void Clear(C& array) {
    std::fill(std::begin(array), std::end(array), sort_detail::Elem<C>{});
}
template <class C> void Clear(C& array, int start) {
    sort_detail::CheckRange(std::size(array), start, static_cast<int>(std::size(array)) - start);
    std::fill(std::begin(array) + start, std::end(array), sort_detail::Elem<C>{});
}
template <class C> void Clear(C& array, int start, int length) {
    sort_detail::CheckRange(std::size(array), start, length);
    std::fill(std::begin(array) + start, std::begin(array) + start + length, sort_detail::Elem<C>{});
}

/// First position of an equal element in [start, start + count), -1 when none.
template <class C, class T> int IndexOf(const C& array, const T& value, int start = 0, int count = -1) {
    const int n = static_cast<int>(std::size(array));
    if (count < 0) count = n - start;
    sort_detail::CheckRange(std::size(array), start, count);
    for (int i = start; i < start + count; ++i)
        if (array[static_cast<std::size_t>(i)] == value) return i;
    return -1;
}

/// Last position of an equal element, searching backwards from `start` over `count` elements.
template <class C, class T> int LastIndexOf(const C& array, const T& value, int start = -1, int count = -1) {
    const int n = static_cast<int>(std::size(array));
    if (n == 0) return -1;
    if (start < 0) start = n - 1;
    if (count < 0) count = start + 1;
    if (start >= n || count > start + 1) throw std::out_of_range("Index was out of range.");
    for (int i = start; i > start - count; --i)
        if (array[static_cast<std::size_t>(i)] == value) return i;
    return -1;
}

template <class C, class P> bool Exists(const C& array, P match) {
    return std::any_of(std::begin(array), std::end(array), match);
}
template <class C, class P> bool TrueForAll(const C& array, P match) {
    return std::all_of(std::begin(array), std::end(array), match);
}

/// The first match, or the default value.
template <class C, class P> sort_detail::Elem<C> Find(const C& array, P match) {
    for (const auto& v : array)
        if (match(v)) return v;
    return sort_detail::Elem<C>{};
}
template <class C, class P> sort_detail::Elem<C> FindLast(const C& array, P match) {
    for (auto it = std::rbegin(array); it != std::rend(array); ++it)
        if (match(*it)) return *it;
    return sort_detail::Elem<C>{};
}
template <class C, class P> std::vector<sort_detail::Elem<C>> FindAll(const C& array, P match) {
    std::vector<sort_detail::Elem<C>> out;
    for (const auto& v : array)
        if (match(v)) out.push_back(v);
    return out;
}

/// Position of the first match in [start, start + count), -1 when none.
template <class C, class P> int FindIndex(const C& array, P match, int start = 0, int count = -1) {
    const int n = static_cast<int>(std::size(array));
    if (count < 0) count = n - start;
    sort_detail::CheckRange(std::size(array), start, count);
    for (int i = start; i < start + count; ++i)
        if (match(array[static_cast<std::size_t>(i)])) return i;
    return -1;
}
/// Calls the action with the position of the first match; nothing when none matches.
template <class C, class P, class A>
requires std::is_invocable_v<A&, int>
void FindIndex(const C& array, P match, A action) {
    const int i = FindIndex(array, match);
    if (i >= 0) action(i);
}

/// Position of the last match, searching backwards from `start` over `count` elements; -1 when none.
template <class C, class P> int FindLastIndex(const C& array, P match, int start = -1, int count = -1) {
    const int n = static_cast<int>(std::size(array));
    if (n == 0) return -1;
    if (start < 0) start = n - 1;
    if (count < 0) count = start + 1;
    if (start >= n || count > start + 1) throw std::out_of_range("Index was out of range.");
    for (int i = start; i > start - count; --i)
        if (match(array[static_cast<std::size_t>(i)])) return i;
    return -1;
}

/// From position 0 upward; the action may take the element and its position.
template <class C, class F> void ForEach(C& array, F action) {
    for (int i = 0; i < static_cast<int>(std::size(array)); ++i) {
        if constexpr (std::is_invocable_v<F&, decltype(array[0]), int>)
            action(array[static_cast<std::size_t>(i)], i);
        else
            action(array[static_cast<std::size_t>(i)]);
    }
}

template <class C> const sort_detail::Elem<C>& First(const C& array) {
    if (std::size(array) == 0) throw std::out_of_range("The array is empty.");
    return array[0];
}
template <class C> const sort_detail::Elem<C>& Last(const C& array) {
    if (std::size(array) == 0) throw std::out_of_range("The array is empty.");
    return array[std::size(array) - 1];
}

/// A uniformly random element (engine random range); the default value for an empty or missing array.
template <class C> sort_detail::Elem<C> ElementAtRandom(const C& array) {
    const int n = static_cast<int>(std::size(array));
    if (n == 0) return sort_detail::Elem<C>{};
    return array[static_cast<std::size_t>(engine::Random::Range(0, n))];
}
template <class C> sort_detail::Elem<C> ElementAtRandom(const C* array) {
    return array ? ElementAtRandom(*array) : sort_detail::Elem<C>{};
}

template <class C> C& Reverse(C& array) {
    std::reverse(std::begin(array), std::end(array));
    return array;
}
template <class C> C& Reverse(C& array, int start, int length) {
    sort_detail::CheckRange(std::size(array), start, length);
    std::reverse(std::begin(array) + start, std::begin(array) + start + length);
    return array;
}

template <class C> C& Shuffle(C& array) {
    sort_detail::Shuffle(array, ShuffleRandom());
    return array;
}

/// Natural order, a comparison (int or bool result), or ascending by a key selector.
template <class C> void Sort(C& array) {
    std::sort(std::begin(array), std::end(array));
}
template <class C, class F> void Sort(C& array, F comparisonOrKey) {
    sort_detail::SortBy(array, comparisonOrKey, false);
}
template <class C, class K> void SortDescending(C& array, K key) {
    sort_detail::SortBy(array, key, true);
}
template <class C, class K1, class K2> void Sort(C& array, K1 key1, K2 key2) {
    sort_detail::SortBy2(array, key1, key2, false);
}

} // namespace ArrayExt
} // namespace StudioZorvik
