/*
 * Declares a class of static calls that hold no state of their own: settings and queries act on
 * the world of whichever engine is current. Each query shape comes in up to three forms: a single
 * answer, a vector with the full result, and a NonAlloc form that returns how many entries it
 * wrote. A layer mask and a trigger mode filter what a query reports, and both have defaults that
 * differ between casts and overlaps only in the mask.
 */
#pragma once
// The game's entry to physics settings and queries, over the current engine's physics world.
// Directions need not be normalised; distances run along them. Results are nearest first.
// The NonAlloc calls write into the caller's buffer and never past its end.

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

#include <span>
#include <vector>

namespace engine {

class Collider;

class Physics {
public:
    // Without a running engine this gives (0, -9.81, 0).
    static Vector3 Gravity();
    // Has no effect without a running engine, so set it after the engine has started.
    static void SetGravity(Vector3 g);

    /// Stops (or restarts) collisions and trigger contacts between two layers.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    // False without a running engine; true for a layer outside 0 to 31 when one runs.
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Whether queries report triggers when they are asked to use the global setting (default true).
    static bool QueriesHitTriggers();
    // Affects only queries whose trigger mode is UseGlobal.
    static void SetQueriesHitTriggers(bool on);

    // Only tells whether something is hit, for callers that need no details.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The hit is reset first, so after a false result it holds no collider.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
               int layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Returns the number of entries written. Entries past that count keep their old content, so
    // read only the first ones; a full buffer may mean that more was hit.
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                               float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// A sphere swept along the direction; colliders it starts in are hits at distance 0.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Allocates its result and a temporary buffer on each call; prefer the NonAlloc form in code
    // that runs every frame.
    static std::vector<RaycastHit>
    SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance = Mathf::Infinity,
                  int layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                  std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                                  int layerMask = kDefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The orientation comes before the distance here, so a distance passed right after the hit
    // does not land where it does in SphereCast.
    static bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                        Quaternion orientation = Quaternion::Identity(), float maxDistance = Mathf::Infinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
               Quaternion orientation = Quaternion::Identity(), float maxDistance = Mathf::Infinity,
               int layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The result buffer stands before the orientation, unlike in BoxCastAll, which has no buffer.
    static int BoxCastNonAlloc(Vector3 center, Vector3 halfExtents, Vector3 direction,
                               std::span<RaycastHit> results, Quaternion orientation = Quaternion::Identity(),
                               float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Colliders touching the sphere or box.
    static std::vector<Collider*>
    OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Returns the number of colliders written; the size of the buffer is the limit.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                     int layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Its default mask is the raycast one, while OverlapSphere defaults to kAllLayers. Pass the
    // mask explicitly where the two have to agree.
    static bool CheckSphere(Vector3 center, float radius, int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*>
    OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::Identity(),
               int layerMask = kAllLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The buffer precedes the orientation; in OverlapBox the orientation directly follows the
    // extents.
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                  Quaternion orientation = Quaternion::Identity(), int layerMask = kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace engine
