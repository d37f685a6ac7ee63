#pragma once
// The element nearest to a target number, for sequences (IEnumerableExt) and lists (IListExt),
// optionally only among the elements above or below it:
//     (none)    every element          MoreThan  value >  target     OrLess   value <= target
//     OrMore    value >= target        MoreLess  value <  target
// Each comes as an integer form (the element), a value form (selector of the element) and an element
// form (Find...). Of two candidates at the same distance the earlier one wins.
// When there is no candidate, the members either throw InvalidOperation or give the default value:
//     IEnumerableExt  Nearest, NearestOrLess, NearestOrMore        throw "Sequence contains no elements"
//                     NearestMoreThan, NearestMoreLess             default
//     IListExt        every variant without OrDefault              throw "Sequence contains no matching
//     element"
//                     the ...OrDefault variants                    default
// The default of the value form is selector(default element). Distances are taken in 64 bits, so
// values at the ends of the 32-bit range compare correctly.

#include "game/framework/IEnumerableExt.h"
#include "game/framework/IListExt.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace StudioZorvik {

/// A call that is not valid for the object's state (an empty sequence, no matching element).
class InvalidOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace nearest_detail {

enum class Filter { All, MoreThan, OrLess, OrMore, MoreLess };
enum class OnNone { FailNoElements, FailNoMatch, Default };

constexpr bool Passes(Filter f, std::int32_t value, std::int32_t target) {
    switch (f) {
    case Filter::MoreThan:
        return value > target;
    case Filter::OrLess:
        return value <= target;
    case Filter::OrMore:
        return value >= target;
    case Filter::MoreLess:
        return value < target;
    default:
        return true;
    }
}

inline std::int64_t Distance(std::int32_t value, std::int32_t target) {
    const std::int64_t d = static_cast<std::int64_t>(value) - target;
    return d < 0 ? -d : d;
}

struct Identity {
    template <class T> std::int32_t operator()(const T& v) const { return static_cast<std::int32_t>(v); }
};

/// The first candidate at the least distance, or nothing.
template <class R, class S>
std::optional<ElementOf<R>> Pick(const R& self, std::int32_t target, S& selector, Filter filter) {
    std::optional<ElementOf<R>> best;
    std::int64_t bestDistance = 0;
    for (auto&& v : self) {
        const std::int32_t value = selector(v);
        if (!Passes(filter, value, target)) continue;
        const std::int64_t d = Distance(value, target);
        if (!best || d < bestDistance) {
            best = v;
            bestDistance = d;
        }
    }
    return best;
}

template <class R, class S>
ElementOf<R> Element(const R& self, std::int32_t target, S& selector, Filter f, OnNone none) {
    if (auto picked = Pick(self, target, selector, f)) return *picked;
    if (none == OnNone::FailNoElements) throw InvalidOperation("Sequence contains no elements");
    if (none == OnNone::FailNoMatch) throw InvalidOperation("Sequence contains no matching element");
    return ElementOf<R>{};
}

} // namespace nearest_detail

#define ZORVIK_NEAREST_MEMBERS(Name, FindName, filter, none)                                                 \
    template <class R> std::int32_t Name(const R& self, std::int32_t target) {                               \
        nearest_detail::Identity id;                                                                         \
        return id(nearest_detail::Element(self, target, id, nearest_detail::Filter::filter,                  \
                                          nearest_detail::OnNone::none));                                    \
    }                                                                                                        \
    template <class R, class S> std::int32_t Name(const R& self, std::int32_t target, S selector) {          \
        return selector(nearest_detail::Element(self, target, selector, nearest_detail::Filter::filter,      \
                                                nearest_detail::OnNone::none));                              \
    }                                                                                                        \
    template <class R, class S> ElementOf<R> FindName(const R& self, std::int32_t target, S selector) {      \
        return nearest_detail::Element(self, target, selector, nearest_detail::Filter::filter,               \
                                       nearest_detail::OnNone::none);                                        \
    }

namespace IEnumerableExt {
ZORVIK_NEAREST_MEMBERS(Nearest, FindNearest, All, FailNoElements)
ZORVIK_NEAREST_MEMBERS(NearestMoreThan, FindNearestMoreThan, MoreThan, Default)
ZORVIK_NEAREST_MEMBERS(NearestOrLess, FindNearestOrLess, OrLess, FailNoElements)
ZORVIK_NEAREST_MEMBERS(NearestOrMore, FindNearestOrMore, OrMore, FailNoElements)
ZORVIK_NEAREST_MEMBERS(NearestMoreLess, FindNearestMoreLess, MoreLess, Default)
} // namespace IEnumerableExt

namespace IListExt {
ZORVIK_NEAREST_MEMBERS(Nearest, FindNearest, All, FailNoMatch)
ZORVIK_NEAREST_MEMBERS(NearestOrDefault, FindNearestOrDefault, All, Default)
ZORVIK_NEAREST_MEMBERS(NearestMoreThan, FindNearestMoreThan, MoreThan, FailNoMatch)
ZORVIK_NEAREST_MEMBERS(NearestMoreThanOrDefault, FindNearestMoreThanOrDefault, MoreThan, Default)
ZORVIK_NEAREST_MEMBERS(NearestOrLess, FindNearestOrLess, OrLess, FailNoMatch)
ZORVIK_NEAREST_MEMBERS(NearestOrLessOrDefault, FindNearestOrLessOrDefault, OrLess, Default)
ZORVIK_NEAREST_MEMBERS(NearestOrMore, FindNearestOrMore, OrMore, FailNoMatch)
ZORVIK_NEAREST_MEMBERS(NearestOrMoreOrDefault, FindNearestOrMoreOrDefault, OrMore, Default)
ZORVIK_NEAREST_MEMBERS(NearestMoreLess, FindNearestMoreLess, MoreLess, FailNoMatch)
ZORVIK_NEAREST_MEMBERS(NearestMoreLessOrDefault, FindNearestMoreLessOrDefault, MoreLess, Default)
} // namespace IListExt

#undef ZORVIK_NEAREST_MEMBERS

} // namespace StudioZorvik
