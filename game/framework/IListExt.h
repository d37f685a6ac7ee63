#pragma once
// Operations on an indexable list (std::vector, std::array, std::span ...). They walk the list by
// position and read its count as each member states, so a callback may change the list:
// forward walks read the count before every step (appended elements are visited, a removal skips the
// element that moved into the current place); reverse walks read it once.
// Members that append or remove need a growable list; on a fixed-size one they throw std::logic_error.

#include "engine/core/Random.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace StudioZorvik::IListExt {

template <class L> using ElementOfList = std::remove_cvref_t<decltype(std::declval<L&>()[0])>;

namespace detail {

template <class L> int CountOf(const L& list) {
    return static_cast<int>(std::size(list));
}

template <class L> constexpr bool Growable = requires(L& l, ElementOfList<L> v) {
    l.push_back(v);
    l.erase(l.begin());
};

[[noreturn]] inline void FixedSize() {
    throw std::logic_error("Collection was of a fixed size.");
}

template <class L> ElementOfList<L> RemoveAt(L&& list, int index) {
    if (index < 0 || index >= CountOf(list))
        throw std::out_of_range(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    if constexpr (Growable<std::remove_cvref_t<L>>) {
        ElementOfList<L> value = std::move(list[static_cast<std::size_t>(index)]);
        list.erase(list.begin() + index);
        return value;
    } else {
        FixedSize();
    }
}

template <class F, class T> void CallAct(F& act, T& value, int index) {
    if constexpr (std::is_invocable_v<F&, T&, int>)
        act(value, index);
    else
        act(value);
}

} // namespace detail

/// How many elements satisfy the predicate.
template <class L, class P> int Count(L&& self, P predicate) {
    int n = 0;
    for (int i = 0; i < detail::CountOf(self); ++i)
        if (predicate(self[i])) ++n;
    return n;
}

/// A uniformly random element drawn with the engine's global generator; the default value when empty.
template <class L> ElementOfList<L> ElementAtRandom(const L& self) {
    if (detail::CountOf(self) == 0) return ElementOfList<L>{};
    return self[static_cast<std::size_t>(engine::Random::Range(0, detail::CountOf(self)))];
}

/// Removes a uniformly random element and returns it; throws std::out_of_range on an empty list.
template <class L> ElementOfList<L> ElementAtUnique(L&& self) {
    const int i = engine::Random::Range(0, detail::CountOf(self));
    return detail::RemoveAt(self, i);
}

/// Removes the element at position 0 and returns it; throws std::out_of_range on an empty list.
template <class L> ElementOfList<L> Dequeue(L&& self) {
    return detail::RemoveAt(self, 0);
}

/// From the last position down to 0; the count is read once, so `act` may remove what it is given.
template <class L, class F> void ForEachReverse(L&& self, F act) {
    for (int i = detail::CountOf(self) - 1; i >= 0; --i)
        detail::CallAct(act, self[i], i);
}

/// From position 0 upward; the action may take the element and its position.
template <class L, class F> void ForEach(L&& self, F act) {
    for (int i = 0; i < detail::CountOf(self); ++i)
        detail::CallAct(act, self[i], i);
}

template <class L, class P> std::vector<ElementOfList<L>> FindAll(L&& self, P match) {
    std::vector<ElementOfList<L>> out;
    for (int i = 0; i < detail::CountOf(self); ++i)
        if (match(self[i])) out.push_back(self[i]);
    return out;
}

/// The first match, or the default value.
template <class L, class P> ElementOfList<L> Find(L&& self, P match) {
    for (int i = 0; i < detail::CountOf(self); ++i)
        if (match(self[i])) return self[i];
    return ElementOfList<L>{};
}

template <class L, class P> int FindIndex(L&& self, P match) {
    for (int i = 0; i < detail::CountOf(self); ++i)
        if (match(self[i])) return i;
    return -1;
}

template <class L, class P> ElementOfList<L> FindLast(L&& self, P match) {
    for (int i = detail::CountOf(self) - 1; i >= 0; --i)
        if (match(self[i])) return self[i];
    return ElementOfList<L>{};
}

template <class L, class P> int FindLastIndex(L&& self, P match) {
    for (int i = detail::CountOf(self) - 1; i >= 0; --i)
        if (match(self[i])) return i;
    return -1;
}

template <class L, class P> bool Any(L&& self, P predicate) {
    for (int i = 0; i < detail::CountOf(self); ++i)
        if (predicate(self[i])) return true;
    return false;
}

template <class L, class P> bool All(L&& self, P predicate) {
    for (int i = 0; i < detail::CountOf(self); ++i)
        if (!predicate(self[i])) return false;
    return true;
}

template <class L, class T> bool Contains(const L& self, const T& value) {
    for (int i = 0; i < detail::CountOf(self); ++i)
        if (self[i] == value) return true;
    return false;
}

/// Sum with 32-bit wrap-around; signed or unsigned after the selector's result.
template <class L, class S> auto Sum(L&& self, S selector) {
    using R = std::invoke_result_t<S&, ElementOfList<L>&>;
    static_assert(std::is_same_v<R, std::int32_t> || std::is_same_v<R, std::uint32_t>);
    std::uint32_t sum = 0;
    for (int i = 0; i < detail::CountOf(self); ++i)
        sum += static_cast<std::uint32_t>(selector(self[i]));
    return static_cast<R>(sum);
}

/// The greatest selected value; the lowest value of the type for an empty list.
template <class L, class S> auto Max(L&& self, S selector) {
    using R = std::invoke_result_t<S&, ElementOfList<L>&>;
    R best = std::numeric_limits<R>::min();
    for (int i = 0; i < detail::CountOf(self); ++i) {
        R v = selector(self[i]);
        if (v > best) best = v;
    }
    return best;
}

/// The least selected value; the highest value of the type for an empty list.
template <class L, class S> auto Min(L&& self, S selector) {
    using R = std::invoke_result_t<S&, ElementOfList<L>&>;
    R best = std::numeric_limits<R>::max();
    for (int i = 0; i < detail::CountOf(self); ++i) {
        R v = selector(self[i]);
        if (v < best) best = v;
    }
    return best;
}

template <class L> ElementOfList<L> ElementAtOrDefault(const L& self, int index) {
    return index >= 0 && index < detail::CountOf(self) ? self[static_cast<std::size_t>(index)]
                                                       : ElementOfList<L>{};
}
template <class L, class T> ElementOfList<L> ElementAtOrDefault(const L& self, int index, T defaultValue) {
    if (index < 0 || index >= detail::CountOf(self)) return ElementOfList<L>(std::move(defaultValue));
    return *std::next(std::begin(self), index);
}

/// The first element holding the least selected value (the minimum is recomputed for every element).
template <class L, class S> ElementOfList<L> FindMin(L&& self, S selector) {
    return Find(self, [&](const auto& v) { return selector(v) == Min(self, selector); });
}
/// The first element holding the greatest selected value.
template <class L, class S> ElementOfList<L> FindMax(L&& self, S selector) {
    return Find(self, [&](const auto& v) { return selector(v) == Max(self, selector); });
}

/// Positions 0 .. count-1 hold `value` (or func(position)) afterwards; the list grows when needed.
template <class L, class V> void FillBy(L&& list, V valueOrFunc, int count) {
    const int n = detail::CountOf(list);
    for (int i = 0; i < count; ++i) {
        ElementOfList<L> value;
        if constexpr (std::is_invocable_v<V&, int>)
            value = valueOrFunc(i);
        else
            value = valueOrFunc;
        if (i < n) {
            list[static_cast<std::size_t>(i)] = std::move(value);
        } else if constexpr (detail::Growable<std::remove_cvref_t<L>>) {
            list.push_back(std::move(value));
        } else {
            detail::FixedSize();
        }
    }
}

/// Replaces each element by func(element) or func(element, position), in place.
template <class L, class F> void Apply(L&& list, F func) {
    for (int i = 0; i < detail::CountOf(list); ++i) {
        if constexpr (std::is_invocable_v<F&, ElementOfList<L>&, int>)
            list[static_cast<std::size_t>(i)] = func(list[static_cast<std::size_t>(i)], i);
        else
            list[static_cast<std::size_t>(i)] = func(list[static_cast<std::size_t>(i)]);
    }
}

/// True when index < count, negative indexes included.
template <class L> bool IsDefinedAt(const L& self, int index) {
    return index < detail::CountOf(self);
}

} // namespace StudioZorvik::IListExt
