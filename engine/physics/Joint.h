#pragma once
// Joints hold the rigid body on their object to another body (or to its place in the world). They are
// set up in the pose the two bodies have when the joint enters the simulation; this is how the
// ragdoll's bones stay together. Changing a value sets the joint up again at the next step.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Rigidbody;

class Joint : public Component {
public:
    ~Joint() override;

    /// The other body; null holds the body to the world. When the other body is destroyed the joint
    /// lets go (it does not fall back to holding on to the world).
    Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    /// The joint's point, in its own object's space.
    Vector3 Anchor() const { return anchor_; }
    void SetAnchor(Vector3 a);
    /// The main (hinge or twist) axis, in its own object's space.
    Vector3 Axis() const { return axis_; }
    void SetAxis(Vector3 a);
    /// Whether the two connected bodies still collide with each other.
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    /// True while the joint holds its bodies.
    bool IsConnected() const;

protected:
    Joint() = default;
    Joint(const Joint& other);
    /// The kind and limits of the joint; bodies, anchor and axis are filled in by the system.
    virtual PhysicsWorld::JointDesc Describe() const = 0;
    void Changed();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    Ref<Rigidbody> connectedBody_;
    bool hasConnectedBody_ = false;
    Vector3 anchor_;
    Vector3 axis_{1, 0, 0};
    bool enableCollision_ = false;

    int id_ = -1;
    bool dirty_ = true;
    int registryIndex_ = -1;
};

/// A ball joint with twist and swing limits, for ragdoll limbs.
class CharacterJoint : public Joint {
public:
    CharacterJoint() = default;
    CharacterJoint(const CharacterJoint&) = default;

    Vector3 SwingAxis() const { return swingAxis_; }
    void SetSwingAxis(Vector3 a);
    /// Degrees.
    float LowTwistLimit() const { return lowTwist_; }
    void SetLowTwistLimit(float deg);
    float HighTwistLimit() const { return highTwist_; }
    void SetHighTwistLimit(float deg);
    float Swing1Limit() const { return swing1_; }
    void SetSwing1Limit(float deg);
    float Swing2Limit() const { return swing2_; }
    void SetSwing2Limit(float deg);

protected:
    PhysicsWorld::JointDesc Describe() const override;

private:
    Vector3 swingAxis_{0, 1, 0};
    float lowTwist_ = -20.0f;
    float highTwist_ = 70.0f;
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
};

/// Turns about one axis, optionally within limits.
class HingeJoint : public Joint {
public:
    HingeJoint() = default;
    HingeJoint(const HingeJoint&) = default;

    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    /// Degrees.
    float MinLimit() const { return min_; }
    float MaxLimit() const { return max_; }
    void SetLimits(float minDeg, float maxDeg);

protected:
    PhysicsWorld::JointDesc Describe() const override;

private:
    bool useLimits_ = false;
    float min_ = -90.0f;
    float max_ = 90.0f;
};

/// Holds the two bodies in their pose relative to each other.
class FixedJoint : public Joint {
public:
    FixedJoint() = default;
    FixedJoint(const FixedJoint&) = default;

protected:
    PhysicsWorld::JointDesc Describe() const override;
};

} // namespace engine
