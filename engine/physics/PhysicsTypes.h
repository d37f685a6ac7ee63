#pragma once
// Plain values shared by the physics world and the physics components.

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

/// How AddForce and AddTorque apply their vector.
enum class ForceMode {
    Force = 0,          // mass-scaled, spread over the next step
    Impulse = 1,        // mass-scaled, at once
    VelocityChange = 2, // added to the velocity at once
    Acceleration = 5,   // like Force but ignores the mass
};

/// Frozen axes of a rigid body, as one bit set that can be stored and restored whole.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
inline RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a | b;
}
inline RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) {
    return a = a & b;
}

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal = 0, // follow Physics::QueriesHitTriggers()
    Ignore = 1,
    Collide = 2,
};

/// Every layer.
inline constexpr int kAllLayers = -1;
/// Every layer but "Ignore Raycast" (layer 2): what queries use when no mask is given.
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);

/// A world position and rotation.
struct PhysicsPose {
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
};

enum class ColliderShape { Box, Sphere, Capsule };

/// The geometry of one collider in its object's space (before the object's scale).
struct ShapeDesc {
    ColliderShape kind = ColliderShape::Box;
    Vector3 center;         // offset from the object's origin
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere and capsule
    float height = 2.0f;    // capsule, end to end
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
    Vector3 scale{1, 1, 1}; // the object's world scale
};

/// Surface values of a collider.
struct MaterialDesc {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
};

} // namespace engine
