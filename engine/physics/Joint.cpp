/*
 * Stores joint settings and hands them to the physics system, which builds the joint in the world.
 * Setters only store a value and mark the joint dirty; the system rebuilds it in its next step,
 * taking kind and limits from Describe and the bodies, anchor and axis from the base.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

// Copies the settings but not the world id, dirty flag or list index, so the copy starts
// unregistered and gets a joint of its own.
Joint::Joint(const Joint& other)
    : Component(other), connectedBody_(other.connectedBody_), hasConnectedBody_(other.hasConnectedBody_),
      anchor_(other.anchor_), axis_(other.axis_), enableCollision_(other.enableCollision_) {}

Joint::~Joint() {
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->Unregister(this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    // Remembers that a body was asked for, so that a null reference later means a destroyed body
    // and not the world.
    hasConnectedBody_ = body != nullptr;
    Changed();
}

void Joint::SetAnchor(Vector3 a) {
    anchor_ = a;
    Changed();
}

void Joint::SetAxis(Vector3 a) {
    axis_ = a;
    Changed();
}

void Joint::SetEnableCollision(bool on) {
    enableCollision_ = on;
    Changed();
}

bool Joint::IsConnected() const {
    PhysicsSystem* system = PhysicsSystem::Find();
    // The world can drop a joint while id_ still holds its old number, so the id alone proves
    // nothing.
    return system && id_ >= 0 && system->World().IsJoint(id_);
}

void Joint::Changed() {
    dirty_ = true;
}

void Joint::OnEnable() {
    if (Engine* engine = Engine::Current()) engine->System<PhysicsSystem>()->Register(this);
}

void Joint::OnDisable() {
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->Unregister(this);
}

// --- kinds ---

void CharacterJoint::SetSwingAxis(Vector3 a) {
    swingAxis_ = a;
    Changed();
}
void CharacterJoint::SetLowTwistLimit(float deg) {
    lowTwist_ = std::clamp(deg, -180.0f, 180.0f);
    Changed();
}
void CharacterJoint::SetHighTwistLimit(float deg) {
    highTwist_ = std::clamp(deg, -180.0f, 180.0f);
    Changed();
}
void CharacterJoint::SetSwing1Limit(float deg) {
    swing1_ = std::clamp(deg, 0.0f, 180.0f);
    Changed();
}
void CharacterJoint::SetSwing2Limit(float deg) {
    swing2_ = std::clamp(deg, 0.0f, 180.0f);
    Changed();
}

PhysicsWorld::JointDesc CharacterJoint::Describe() const {
    PhysicsWorld::JointDesc d;
    d.kind = PhysicsWorld::JointKind::Character;
    d.swingAxis = swingAxis_;
    // The two limits are set one at a time and may cross: low 80 with the default high 70 goes out
    // as 70 to 80.
    d.lowTwistLimit = std::min(lowTwist_, highTwist_);
    d.highTwistLimit = std::max(lowTwist_, highTwist_);
    d.swing1Limit = swing1_;
    d.swing2Limit = swing2_;
    return d;
}

void HingeJoint::SetUseLimits(bool on) {
    useLimits_ = on;
    Changed();
}

void HingeJoint::SetLimits(float minDeg, float maxDeg) {
    min_ = std::min(minDeg, maxDeg);
    max_ = std::max(minDeg, maxDeg);
    Changed();
}

PhysicsWorld::JointDesc HingeJoint::Describe() const {
    PhysicsWorld::JointDesc d;
    d.kind = PhysicsWorld::JointKind::Hinge;
    d.useLimits = useLimits_;
    d.minLimit = min_;
    d.maxLimit = max_;
    return d;
}

PhysicsWorld::JointDesc FixedJoint::Describe() const {
    PhysicsWorld::JointDesc d;
    d.kind = PhysicsWorld::JointKind::Fixed;
    return d;
}

} // namespace engine
