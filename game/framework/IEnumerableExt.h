#pragma once
// Operations on any sequence (a container, an array, a text, a LazySeq): emptiness tests, walks,
// paging and chunking, concatenation and filtering, selection by key, partition and random picks.
//
// An absent sequence is a null pointer to a container. Members that return LazySeq do no work
// until the result is enumerated, and read their inputs afresh at every enumeration.
// Nothing here catches: errors of a caller's selector, predicate or action reach the caller.

#include "game/framework/LazySeq.h"

#include "engine/core/Guid.h"
#include "engine/core/Random.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace StudioZorvik {

/// An element with its 0-based position.
template <class T> struct IndexedValue {
    int index;
    T value;
};

namespace IEnumerableExt {

/// Equality of elements by a key.
template <class T, class TKey> class CompareSelector {
public:
    explicit CompareSelector(std::function<TKey(const T&)> selector) : m_selector(std::move(selector)) {}
    bool Equals(const T& x, const T& y) const { return m_selector(x) == m_selector(y); }
    std::size_t GetHashCode(const T& obj) const { return std::hash<TKey>{}(m_selector(obj)); }

private:
    std::function<TKey(const T&)> m_selector;
};

namespace detail {

/// The class's own generator, made once with a clock seed; only RandomAtWeight draws from it.
inline std::mt19937& Random() {
    static std::mt19937 m_random(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return m_random;
}

template <class T> bool IsPresent(const T& v) {
    if constexpr (std::is_pointer_v<T> || std::is_same_v<T, std::nullptr_t>)
        return v != nullptr;
    else if constexpr (requires { static_cast<bool>(v); } && !std::is_arithmetic_v<T> && !std::is_enum_v<T>)
        return static_cast<bool>(v);
    else
        return true;
}

template <class T> Generator<T> EmptyGen() {
    co_return;
}

template <class H, class T> Generator<T> PagerGen(H h, int skip, int count) {
    int seen = 0;
    int taken = 0;
    if (count <= 0) co_return;
    for (auto&& v : h()) {
        if (seen++ < skip) continue;
        co_yield v;
        if (++taken >= count) co_return;
    }
}

template <class H, class T> Generator<T> NotNullGen(H h) {
    for (auto&& v : h())
        if (IsPresent(v)) co_yield v;
}

template <class H, class T, class S> Generator<T> DistinctGen(H h, S selector) {
    using TKey = std::remove_cvref_t<std::invoke_result_t<S&, const T&>>;
    if constexpr (requires(const TKey& k) { std::hash<TKey>{}(k); }) {
        std::unordered_set<TKey> seen;
        for (auto&& v : h())
            if (seen.insert(selector(v)).second) co_yield v;
    } else {
        std::vector<TKey> seen;
        for (auto&& v : h()) {
            TKey key = selector(v);
            bool found = false;
            for (const auto& k : seen)
                found = found || k == key;
            if (found) continue;
            seen.push_back(std::move(key));
            co_yield v;
        }
    }
}

template <class H, class T, class S, class K> Generator<T> KeyEqualsGen(H h, S selector, K key) {
    for (auto&& v : h())
        if (selector(v) == key) co_yield v;
}

template <class H, class T> Generator<T> StartWithGen(H h, std::vector<T> items) {
    for (auto& v : items)
        co_yield v;
    for (auto&& v : h())
        co_yield v;
}

template <class H, class T> Generator<T> ConcatManyGen(H h) {
    for (auto&& seq : h())
        for (auto&& v : seq)
            co_yield v;
}

template <class H, class T> Generator<T> AppendGen(H h, std::vector<T> items) {
    for (auto&& v : h())
        co_yield v;
    for (auto& v : items)
        co_yield v;
}

template <class H, class T, class P> Generator<T> WhereNotGen(H h, P predicate) {
    for (auto&& v : h())
        if (!predicate(v)) co_yield v;
}

template <class H, class T> Generator<IndexedValue<T>> WithIndexGen(H h) {
    int index = 0;
    for (auto&& v : h()) {
        // A named local: g++ 12 mishandles braced temporaries inside co_yield.
        IndexedValue<T> item{index++, v};
        co_yield item;
    }
}

template <class H> bool HasAt(H& h, long long skip) {
    long long i = 0;
    for (auto&& v : h()) {
        (void)v;
        if (i++ >= skip) return true;
    }
    return false;
}

template <class H, class T> Generator<LazySeq<T>> ChunksGen(H h, int size) {
    for (long long start = 0; HasAt(h, start); start += size) {
        auto hc = h;
        int skip = static_cast<int>(start);
        LazySeq<T> chunk([hc, skip, size] { return PagerGen<decltype(hc), T>(hc, skip, size); });
        co_yield chunk;
    }
}

} // namespace detail

/// Calls the action on each element in order; the action may take the element and its index.
template <class R, class F> void ForEach(R&& self, F&& action) {
    int index = 0;
    for (auto&& v : self) {
        if constexpr (std::is_invocable_v<F&, decltype(v), int>)
            action(v, index++);
        else
            action(v);
    }
}

/// True for an absent or empty sequence.
template <class R> bool IsNullOrEmpty(const R* self) {
    return !self || std::ranges::begin(*self) == std::ranges::end(*self);
}
template <class R> bool IsNullOrEmpty(const std::optional<R>& self) {
    return !self || IsNullOrEmpty(&*self);
}
template <std::ranges::range R> bool IsNullOrEmpty(const R& self) {
    return std::ranges::begin(self) == std::ranges::end(self);
}
template <class R> bool IsNotNullOrEmpty(const R& self) {
    return !IsNullOrEmpty(self);
}

/// True when the sequence has no element; an absent sequence is an error.
template <std::ranges::range R> bool IsEmpty(const R& source) {
    return std::ranges::begin(source) == std::ranges::end(source);
}
template <class R> bool IsEmpty(const R* source) {
    if (!source) throw std::invalid_argument("source");
    return IsEmpty(*source);
}

/// Skips page * count elements, then yields at most count.
template <class R> auto Pager(R&& self, int page, int count) {
    using T = ElementOf<R>;
    auto h = ::StudioZorvik::detail::Hold(std::forward<R>(self));
    const int skip = static_cast<int>(static_cast<std::uint32_t>(page) * static_cast<std::uint32_t>(count));
    return LazySeq<T>([h, skip, count] { return detail::PagerGen<decltype(h), T>(h, skip, count); });
}

/// The sequence itself, or an empty one when it is absent.
template <class R> const R& DefaultIfNull(const R* self) {
    static const R empty{};
    return self ? *self : empty;
}

/// The elements that are present (non-null pointers, engaged optionals, live handles).
template <class R> auto NotNull(R&& self) {
    using T = ElementOf<R>;
    auto h = ::StudioZorvik::detail::Hold(std::forward<R>(self));
    return LazySeq<T>([h] { return detail::NotNullGen<decltype(h), T>(h); });
}

/// Same length and equal keys at every position.
template <class R1, class R2, class S> bool SequenceEqual(const R1& source, const R2& second, S selector) {
    auto a = std::ranges::begin(source);
    auto b = std::ranges::begin(second);
    for (; a != std::ranges::end(source) && b != std::ranges::end(second); ++a, ++b)
        if (!(selector(*a) == selector(*b))) return false;
    return a == std::ranges::end(source) && b == std::ranges::end(second);
}

/// The first element of each distinct key, in order.
template <class R, class S> auto Distinct(R&& source, S selector) {
    using T = ElementOf<R>;
    auto h = ::StudioZorvik::detail::Hold(std::forward<R>(source));
    return LazySeq<T>([h, selector] { return detail::DistinctGen<decltype(h), T, S>(h, selector); });
}

namespace detail {
template <bool Max, class R, class S> auto ExtremeKey(const R& source, S& selector) {
    using K = std::remove_cvref_t<std::invoke_result_t<S&, const ElementOf<R>&>>;
    std::optional<K> best;
    for (auto&& v : source) {
        K k = selector(v);
        if (!best || (Max ? *best < k : k < *best)) best = std::move(k);
    }
    return best;
}
template <bool Max, class R, class S> ElementOf<R> ExtremeBy(const R& source, S& selector) {
    auto key = ExtremeKey<Max>(source, selector);
    if (!key) return ElementOf<R>{};
    for (auto&& v : source)
        if (selector(v) == *key) return v;
    return ElementOf<R>{};
}
template <bool Max, class R, class S> auto ExtremeElementsBy(R&& source, S selector) {
    using T = ElementOf<R>;
    auto h = ::StudioZorvik::detail::Hold(std::forward<R>(source));
    auto key = ExtremeKey<Max>(h(), selector); // fixed during the call
    using K = std::remove_cvref_t<std::invoke_result_t<S&, const T&>>;
    if (!key) return LazySeq<T>([] { return EmptyGen<T>(); });
    K k = *key;
    return LazySeq<T>([h, selector, k] { return KeyEqualsGen<decltype(h), T, S, K>(h, selector, k); });
}
} // namespace detail

/// The first element holding the greatest key; the default value for an empty sequence.
template <class R, class S> ElementOf<R> MaxBy(const R& source, S selector) {
    return detail::ExtremeBy<true>(source, selector);
}
/// The first element holding the least key; the default value for an empty sequence.
template <class R, class S> ElementOf<R> MinBy(const R& source, S selector) {
    return detail::ExtremeBy<false>(source, selector);
}
/// Every element holding the greatest key, in order.
template <class R, class S> auto MaxElementsBy(R&& source, S selector) {
    return detail::ExtremeElementsBy<true>(std::forward<R>(source), std::move(selector));
}
/// Every element holding the least key, in order.
template <class R, class S> auto MinElementsBy(R&& source, S selector) {
    return detail::ExtremeElementsBy<false>(std::forward<R>(source), std::move(selector));
}

/// The items first, then the source's elements.
template <class R, class... Items> auto StartWith(R&& source, Items&&... value) {
    using T = ElementOf<R>;
    auto h = ::StudioZorvik::detail::Hold(std::forward<R>(source));
    std::vector<T> items{T(std::forward<Items>(value))...};
    return LazySeq<T>([h, items] { return detail::StartWithGen<decltype(h), T>(h, items); });
}

/// Every sequence of `sources` in order.
template <class RR>
requires std::ranges::range<ElementOf<RR>>
auto Concat(RR&& sources) {
    using T = ElementOf<ElementOf<RR>>;
    auto h = ::StudioZorvik::detail::Hold(std::forward<RR>(sources));
    return LazySeq<T>([h] { return detail::ConcatManyGen<decltype(h), T>(h); });
}

/// The elements of `first`, then the given items.
template <class R, class... Items>
requires(sizeof...(Items) > 0 &&
         (std::is_convertible_v<Items, ElementOf<R>> && ...)) auto Concat(R&& first, Items&&... second) {
    using T = ElementOf<R>;
    auto h = ::StudioZorvik::detail::Hold(std::forward<R>(first));
    std::vector<T> items{T(std::forward<Items>(second))...};
    return LazySeq<T>([h, items] { return detail::AppendGen<decltype(h), T>(h, items); });
}

/// The elements for which the predicate is false.
template <class R, class P> auto WhereNot(R&& source, P predicate) {
    using T = ElementOf<R>;
    auto h = ::StudioZorvik::detail::Hold(std::forward<R>(source));
    return LazySeq<T>([h, predicate] { return detail::WhereNotGen<decltype(h), T, P>(h, predicate); });
}

/// A random element weighted by the selector, drawn with the class's own generator.
/// Throws std::overflow_error when the weights overflow 32 bits, std::out_of_range when their sum is
/// negative.
template <class R, class S> ElementOf<R> RandomAtWeight(const R& self, S selector) {
    std::int32_t total = 0;
    for (auto&& v : self) {
        std::int32_t w = selector(v);
        if (__builtin_add_overflow(total, w, &total))
            throw std::overflow_error("Arithmetic operation resulted in an overflow.");
    }
    if (total < 0) throw std::out_of_range("maxValue");
    const std::int32_t rate =
        total == 0 ? 0 : std::uniform_int_distribution<std::int32_t>(0, total - 1)(detail::Random());
    std::int32_t sum = 0;
    for (auto&& v : self) {
        sum += selector(v);
        if (sum > rate) return v;
    }
    return ElementOf<R>{};
}

/// Consecutive runs of `size` elements, the last possibly shorter. `size` below 1 is rejected.
template <class R> auto Chunks(R&& self, int size) {
    using T = ElementOf<R>;
    if (size < 1) throw std::invalid_argument("size");
    auto h = ::StudioZorvik::detail::Hold(std::forward<R>(self));
    return LazySeq<LazySeq<T>>([h, size] { return detail::ChunksGen<decltype(h), T>(h, size); });
}

/// (0, first), (1, second) ...
template <class R> auto WithIndex(R&& source) {
    using T = ElementOf<R>;
    auto h = ::StudioZorvik::detail::Hold(std::forward<R>(source));
    return LazySeq<IndexedValue<T>>([h] { return detail::WithIndexGen<decltype(h), T>(h); });
}
/// An absent source is rejected at the call.
template <class R> auto WithIndex(const R* source) {
    if (!source) throw std::invalid_argument("source");
    return WithIndex(*source);
}

/// The matching elements first, the others second, each in source order.
template <class R, class P>
std::pair<std::vector<ElementOf<R>>, std::vector<ElementOf<R>>> Partition(const R& self, P predicate) {
    std::pair<std::vector<ElementOf<R>>, std::vector<ElementOf<R>>> out;
    for (auto&& v : self)
        (predicate(v) ? out.first : out.second).push_back(v);
    return out;
}

/// A uniformly random element. Every call first reseeds the engine's global generator from a new
/// GUID's hash (also when the sequence is empty), so a seed set before the call does not repeat picks.
/// The default value for an empty sequence.
template <class R> ElementOf<R> RandomAt(const R& self) {
    engine::Random::InitState(engine::Guid::NewGuid().GetHashCode());
    if (IsEmpty(self)) return ElementOf<R>{};
    int n = 0;
    for (auto&& v : self) {
        (void)v;
        ++n;
    }
    const int pick = engine::Random::Range(0, n);
    int i = 0;
    for (auto&& v : self)
        if (i++ == pick) return v;
    return ElementOf<R>{};
}

} // namespace IEnumerableExt
} // namespace StudioZorvik
