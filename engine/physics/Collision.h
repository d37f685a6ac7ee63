#pragma once
// What a collision callback receives: the other collider, its body and the contact points, all seen
// from the component's own side (normals point towards its own collider).

#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f; // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

class Collision {
public:
    /// The other collider.
    Collider* GetCollider() const { return collider_; }
    /// The other collider's body, or null when it is fixed in the world.
    Rigidbody* GetRigidbody() const { return rigidbody_; }
    SceneObject* GetSceneObject() const;
    Transform* GetTransform() const;
    int ContactCount() const { return static_cast<int>(contacts_.size()); }
    const ContactPoint& GetContact(int index) const { return contacts_.at(static_cast<size_t>(index)); }
    const std::vector<ContactPoint>& Contacts() const { return contacts_; }
    /// Velocity of the other body relative to this one.
    Vector3 RelativeVelocity() const { return relativeVelocity_; }
    /// Total impulse that resolved the contact (zero on exit).
    Vector3 Impulse() const { return impulse_; }

private:
    friend class PhysicsSystem;
    Collider* collider_ = nullptr;
    Rigidbody* rigidbody_ = nullptr;
    std::vector<ContactPoint> contacts_;
    Vector3 relativeVelocity_;
    Vector3 impulse_;
};

} // namespace engine
