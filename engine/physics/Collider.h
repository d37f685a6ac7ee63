#pragma once
// Base of the box, sphere and capsule colliders. A collider takes part in the simulation while it is
// enabled and its object is active in the hierarchy. It moves with the nearest rigid body on its
// object or above it; without one it stays where its transform puts it (and follows the transform
// when something moves it). Its layer is its object's layer.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>

namespace engine {

class PhysicMaterial;
class Rigidbody;
class PhysicsSystem;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    /// May be switched at run time: contacts of the old kind end, those of the new kind begin.
    void SetIsTrigger(bool trigger);

    /// The body this collider moves with, or null.
    Rigidbody* AttachedRigidbody() const { return attached_; }
    /// True while the collider takes part in the simulation.
    bool InSimulation() const { return inSimulation_; }

    /// The material shared with other colliders (null: the default surface).
    const std::shared_ptr<PhysicMaterial>& SharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);
    /// This collider's own material: made on first use as a copy of the shared one.
    PhysicMaterial* Material();

    /// World bounds of the shape (a point at the object's position while outside the simulation).
    Bounds GetBounds() const;

    /// The shape in its object's space, before the object's scale.
    virtual ShapeDesc Shape() const = 0;

protected:
    Collider() = default;
    Collider(const Collider& other);
    /// Subclasses call this after a change of their shape values.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    bool isTrigger_ = false;
    std::shared_ptr<PhysicMaterial> sharedMaterial_;
    bool ownMaterial_ = false;

    // Simulation state, kept by the physics system. The world id outlives a disable: the world keeps
    // the collider's shape for when it comes back.
    int id_ = -1;
    bool inSimulation_ = false;
    Rigidbody* attached_ = nullptr;
    PhysicsPose pose_; // world pose when fixed, pose in the body when attached
    Vector3 scale_{1, 1, 1};
    int layer_ = 0;
    /// The world stamp (of the collider's transform and its body's) the world last saw; while it
    /// holds, the step skips the pose and scale.
    std::uint64_t syncedAt_ = 0;
    int registryIndex_ = -1; // in the system's active list while in the simulation, else its parked list
};

} // namespace engine
