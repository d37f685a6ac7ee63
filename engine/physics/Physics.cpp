/*
 * Forwards static calls to the physics world of the running engine and turns its answers, which
 * name colliders by id, into hits and pointers the game can use. The system is fetched anew for
 * each call; without one an error is logged and a neutral value returned. Sphere casts, box casts
 * and overlaps share four templates that supply a buffer and convert the results, and their
 * single-result forms pass a one-element buffer to the NonAlloc forms. Rays and the NonAlloc
 * templates borrow scratch buffers owned by the system, so results are converted before the call
 * returns.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

namespace {

// Logs on each call made without an engine. The result can be null, so callers have to test it and
// pick their own fallback.
PhysicsSystem* System() {
    PhysicsSystem* s = PhysicsSystem::Get();
    if (!s) Log::Error("Physics: no engine is running; the call does nothing");
    return s;
}

// The id in a world hit is resolved to its collider here, while the hit is fresh; the system must
// be the one whose world produced it.
RaycastHit ToHit(const PhysicsSystem& s, const PhysicsWorld::Hit& h) {
    RaycastHit out;
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    out.collider = s.ColliderOf(h.collider);
    return out;
}

// Runs a cast that fills world hits and converts them; `capacity` bounds the hits kept.
template <class Cast> int CastInto(std::span<RaycastHit> results, Cast&& cast) {
    PhysicsSystem* s = System();
    // An empty buffer ends the call before the world is asked, so a zero-length span yields 0 even
    // where something would be hit.
    if (!s || results.empty()) return 0;
    auto& scratch = s->HitScratch();
    // The scratch buffer is shared between queries and only grown here, so repeated calls with the
    // same capacity need no new memory.
    if (scratch.size() < results.size()) scratch.resize(results.size());
    // The capacity is the caller's size and not the scratch size, which may be larger after an
    // earlier query. With 64 scratch slots and 8 results, passing 64 could let the loop below
    // write past the caller's eighth entry.
    int n = cast(s->World(), scratch.data(), static_cast<int>(results.size()));
    for (int i = 0; i < n; ++i)
        results[i] = ToHit(*s, scratch[i]);
    return n;
}

// Uses a buffer of its own instead of the shared scratch, sized by the number of colliders in the
// world. That is enough room as long as a cast reports a collider once.
template <class Cast> std::vector<RaycastHit> CastAll(Cast&& cast) {
    PhysicsSystem* s = System();
    if (!s) return {};
    // At least one slot is kept, so an empty world still gives the cast a real buffer and a
    // capacity of 1.
    std::vector<PhysicsWorld::Hit> hits(static_cast<size_t>(std::max(1, s->World().ColliderCount())));
    int n = cast(s->World(), hits.data(), static_cast<int>(hits.size()));
    std::vector<RaycastHit> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back(ToHit(*s, hits[i]));
    return out;
}

// Works like CastInto, but the world fills in collider ids and there is no hit data to convert.
// The same rule holds: the callee must return no more than the capacity it was given, since the
// loop trusts that count.
template <class Overlap> int OverlapInto(std::span<Collider*> results, Overlap&& overlap) {
    PhysicsSystem* s = System();
    if (!s || results.empty()) return 0;
    auto& scratch = s->IdScratch();
    if (scratch.size() < results.size()) scratch.resize(results.size());
    int n = overlap(s->World(), scratch.data(), static_cast<int>(results.size()));
    for (int i = 0; i < n; ++i)
        results[i] = s->ColliderOf(scratch[i]);
    return n;
}

// The overlap counterpart of CastAll, with the same sizing by collider count.
template <class Overlap> std::vector<Collider*> OverlapAll(Overlap&& overlap) {
    PhysicsSystem* s = System();
    if (!s) return {};
    std::vector<PhysicsWorld::Id> ids(static_cast<size_t>(std::max(1, s->World().ColliderCount())));
    int n = overlap(s->World(), ids.data(), static_cast<int>(ids.size()));
    std::vector<Collider*> out;
    for (int i = 0; i < n; ++i)
        out.push_back(s->ColliderOf(ids[i]));
    return out;
}

} // namespace

// --- RaycastHit helpers ---

Rigidbody* RaycastHit::GetRigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}
SceneObject* RaycastHit::GetSceneObject() const {
    return collider ? collider->GetSceneObject() : nullptr;
}
Transform* RaycastHit::GetTransform() const {
    return collider ? collider->GetTransform() : nullptr;
}

// --- settings ---

Vector3 Physics::Gravity() {
    PhysicsSystem* s = System();
    // Without an engine the caller still gets a usable downward gravity instead of zero.
    return s ? s->World().Gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) {
    // Nothing is remembered when no engine runs: the value is lost and has to be set again later.
    if (PhysicsSystem* s = System()) s->World().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsSystem* s = System()) s->World().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsSystem* s = System();
    // Without an engine no pair counts as ignored.
    return s && s->World().GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics::QueriesHitTriggers() {
    PhysicsSystem* s = System();
    // Falls back to true, the documented default, when no engine runs.
    return !s || s->World().QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool on) {
    if (PhysicsSystem* s = System()) s->World().SetQueriesHitTriggers(on);
}

// --- rays ---

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsSystem* s = System();
    // The null hit pointer tells the world that only the yes or no is wanted.
    return s && s->World().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Cleared first, so a miss or a missing engine leaves no hit from an earlier call in the
    // caller's variable.
    hit = {};
    PhysicsSystem* s = System();
    PhysicsWorld::Hit h;
    if (!s || !s->World().Raycast(origin, direction, maxDistance, layerMask, triggers, &h)) return false;
    hit = ToHit(*s, h);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* s = System();
    if (!s) return {};
    auto& hits = s->HitScratch();
    // The world fills the vector itself, so its size afterwards is the number of hits and no
    // capacity has to be guessed.
    s->World().RaycastAll(origin, direction, maxDistance, layerMask, triggers, hits);
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (const auto& h : hits)
        out.push_back(ToHit(*s, h));
    return out;
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* s = System();
    if (!s || results.empty()) return 0;
    auto& hits = s->HitScratch();
    s->World().RaycastAll(origin, direction, maxDistance, layerMask, triggers, hits);
    // The full list is gathered first and then cut to the caller's buffer. With 5 hits and room
    // for 3, n is 3 and the last two, the farthest, are dropped.
    int n = std::min(static_cast<int>(hits.size()), static_cast<int>(results.size()));
    for (int i = 0; i < n; ++i)
        results[i] = ToHit(*s, hits[i]);
    return n;
}

// --- sphere and box casts ---

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    // The call below writes to hit only when it finds something, so a miss has to be cleared here.
    hit = {};
    // The caller's hit serves as a buffer of one entry; a count above 0 means it was filled.
    return SphereCastNonAlloc(origin, radius, direction, std::span<RaycastHit>(&hit, 1), maxDistance,
                              layerMask, triggers) > 0;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
    // The lambda captures by reference, which holds because CastAll runs it before returning. It
    // must not be stored for later use.
    return CastAll([&](const PhysicsWorld& w, PhysicsWorld::Hit* hits, int capacity) {
        return w.SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, hits, capacity);
    });
}

int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers) {
    return CastInto(results, [&](const PhysicsWorld& w, PhysicsWorld::Hit* hits, int capacity) {
        return w.SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, hits, capacity);
    });
}

bool Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                      Quaternion orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Same pattern as SphereCast: clear, then cast into a one-entry buffer.
    hit = {};
    return BoxCastNonAlloc(center, halfExtents, direction, std::span<RaycastHit>(&hit, 1), orientation,
                           maxDistance, layerMask, triggers) > 0;
}

std::vector<RaycastHit> Physics::BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                            Quaternion orientation, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return CastAll([&](const PhysicsWorld& w, PhysicsWorld::Hit* hits, int capacity) {
        return w.BoxCast(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers, hits,
                         capacity);
    });
}

int Physics::BoxCastNonAlloc(Vector3 center, Vector3 halfExtents, Vector3 direction,
                             std::span<RaycastHit> results, Quaternion orientation, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
    return CastInto(results, [&](const PhysicsWorld& w, PhysicsWorld::Hit* hits, int capacity) {
        return w.BoxCast(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers, hits,
                         capacity);
    });
}

// --- overlaps ---

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return OverlapAll([&](const PhysicsWorld& w, PhysicsWorld::Id* ids, int capacity) {
        return w.OverlapSphere(center, radius, layerMask, triggers, ids, capacity);
    });
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    return OverlapInto(results, [&](const PhysicsWorld& w, PhysicsWorld::Id* ids, int capacity) {
        return w.OverlapSphere(center, radius, layerMask, triggers, ids, capacity);
    });
}

bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // Only a place for the overlap to write to. The buffer must have one entry, because
    // OverlapInto returns 0 for an empty one and the check would then be false everywhere.
    Collider* one = nullptr;
    return OverlapSphereNonAlloc(center, radius, std::span<Collider*>(&one, 1), layerMask, triggers) > 0;
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask, QueryTriggerInteraction triggers) {
    return OverlapAll([&](const PhysicsWorld& w, PhysicsWorld::Id* ids, int capacity) {
        return w.OverlapBox(center, halfExtents, orientation, layerMask, triggers, ids, capacity);
    });
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                Quaternion orientation, int layerMask, QueryTriggerInteraction triggers) {
    return OverlapInto(results, [&](const PhysicsWorld& w, PhysicsWorld::Id* ids, int capacity) {
        return w.OverlapBox(center, halfExtents, orientation, layerMask, triggers, ids, capacity);
    });
}

} // namespace engine
