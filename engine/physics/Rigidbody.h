#pragma once
// A body moved by the simulation (or, when kinematic, by the game). The colliders on its object and
// below it (down to the next rigid body) move with it. Values set while the body is outside the
// simulation are kept and used when it enters.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    Vector3 Velocity() const;
    void SetVelocity(Vector3 v);
    /// Radians per second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    float Mass() const { return desc_.mass; }
    /// At least a tiny positive mass.
    void SetMass(float mass);
    bool IsKinematic() const { return desc_.kinematic; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return desc_.useGravity; }
    void SetUseGravity(bool on);
    float Drag() const { return desc_.drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return desc_.angularDrag; }
    void SetAngularDrag(float drag);
    /// Frozen axes as one value; store it and set it back to restore them.
    RigidbodyConstraints Constraints() const { return desc_.constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    /// The body's pose in the simulation (its transform's pose outside it).
    Vector3 Position() const;
    Quaternion Rotation() const;
    /// Teleport: the transform follows at once; nothing is swept on the way.
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    /// Moves the body during the next physics step; a kinematic body pushes what it meets and
    /// triggers along the way notice it.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

    bool InSimulation() const { return id_ >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    struct Desc {
        float mass = 1.0f;
        bool kinematic = false;
        bool useGravity = true;
        float drag = 0.0f;
        float angularDrag = 0.05f;
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
    } desc_;
    Vector3 velocity_;        // kept while outside the simulation
    Vector3 angularVelocity_; // kept while outside the simulation

    int id_ = -1;
    PhysicsPose written_; // the transform pose the simulation last saw or wrote
    int registryIndex_ = -1;
};

} // namespace engine
