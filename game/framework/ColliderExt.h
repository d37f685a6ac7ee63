#pragma once
// Picking colliders from a list by their distance from a point (closest, furthest, a random one
// among the near or far ones), filtering them by tag, and switching them in bulk. A collider's
// position is the world position of its object, not the centre of its shape.
// The functions take any collider type (the engine's 3D colliders, or a 2D kind with the same
// transform and tag).

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

namespace StudioZorvik::ColliderExt {

namespace detail {
template <class C> float Distance(const C* collider, engine::Vector3 origin) {
    return engine::Vector3::Distance(origin, collider->GetTransform()->Position());
}
template <class C>
std::vector<C*> SortedByDistance(const std::vector<C*>& colliders, engine::Vector3 origin, bool descending) {
    std::vector<C*> sorted = colliders;
    auto sqr = [&](const C* c) { return (c->GetTransform()->Position() - origin).SqrMagnitude(); };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const C* a, const C* b) { return descending ? sqr(a) > sqr(b) : sqr(a) < sqr(b); });
    return sorted;
}
template <class C>
C* RandomNear(const std::vector<C*>& colliders, engine::Vector3 origin, int range, bool descending) {
    if (colliders.empty()) return nullptr;
    std::vector<C*> sorted = SortedByDistance(colliders, origin, descending);
    const int index = engine::Random::Range(0, range);
    return index >= 0 && index < static_cast<int>(sorted.size()) ? sorted[static_cast<std::size_t>(index)]
                                                                 : sorted.front();
}
} // namespace detail

/// The collider nearest to the origin; ties go to the earliest; null for an empty list.
template <class C> C* GetClosestCollider(const std::vector<C*>& colliders, engine::Vector3 originPosition) {
    C* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (C* c : colliders) {
        const float d = detail::Distance(c, originPosition);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

/// The same among the colliders whose object bears the tag; null when none bears it.
template <class C>
C* GetClosestCollider(const std::vector<C*>& colliders, engine::Vector3 originPosition,
                      std::string_view filterTag) {
    C* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (C* c : colliders) {
        if (!c->CompareTag(filterTag)) continue;
        const float d = detail::Distance(c, originPosition);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

/// The collider furthest from the origin; ties go to the earliest; null for an empty list.
template <class C> C* GetFurthestCollider(const std::vector<C*>& colliders, engine::Vector3 originPosition) {
    C* best = nullptr;
    float bestDistance = -std::numeric_limits<float>::max();
    for (C* c : colliders) {
        const float d = detail::Distance(c, originPosition);
        if (d > bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

/// Sorted nearest first, the one at a random index below `range` (engine random); an index past the
/// end gives the nearest. Null for an empty list.
template <class C>
C* GetRandomCloseCollider(const std::vector<C*>& colliders, engine::Vector3 originPosition, int range) {
    return detail::RandomNear(colliders, originPosition, range, false);
}
/// The same sorted furthest first; an index past the end gives the furthest.
template <class C>
C* GetRandomFurthestCollider(const std::vector<C*>& colliders, engine::Vector3 originPosition, int range) {
    return detail::RandomNear(colliders, originPosition, range, true);
}

/// The colliders whose object bears the tag, in order.
template <class C>
std::vector<C*> FilterCollider(const std::vector<C*>& colliders, std::string_view filterTag) {
    std::vector<C*> out;
    for (C* c : colliders)
        if (c->CompareTag(filterTag)) out.push_back(c);
    return out;
}

template <class C> void DisableAllColliders(const std::vector<C*>& colliders) {
    for (C* c : colliders)
        c->SetEnabled(false);
}
template <class C> void EnableAllColliders(const std::vector<C*>& colliders) {
    for (C* c : colliders)
        c->SetEnabled(true);
}
template <class C> void isTriggerAllColliders(const std::vector<C*>& colliders, bool isTrigger) {
    for (C* c : colliders)
        c->SetIsTrigger(isTrigger);
}

} // namespace StudioZorvik::ColliderExt
