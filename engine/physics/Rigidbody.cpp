/*
 * Gives a rigid body two homes for its state. While it is registered with the physics system, its
 * velocities, poses and forces go to the simulated body named by `id_`; otherwise velocities rest
 * in the component's own fields and poses in the transform. Mass, drag, gravity, kinematic state
 * and constraints are kept in `desc_` in both cases and also passed on when a simulated body
 * exists. Enabling registers the component, disabling or destroying it unregisters it, and the
 * accessors pick the right home through one helper.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

namespace {
// Null means the body is outside the simulation or no physics system exists; callers then use
// their stored values or do nothing.
PhysicsWorld* WorldOf(const Rigidbody& rb) {
    if (!rb.InSimulation()) return nullptr;
    PhysicsSystem* system = PhysicsSystem::Find();
    return system ? &system->World() : nullptr;
}
} // namespace

// Reads the velocities through the accessors, because the fields of a simulated body may be out of
// date. The id, registry index and written pose keep their defaults, so a copy starts outside the
// simulation even when its source is in it.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), desc_(other.desc_), velocity_(other.Velocity()),
      angularVelocity_(other.AngularVelocity()) {}

Rigidbody::~Rigidbody() {
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->Unregister(this);
}

void Rigidbody::OnEnable() {
    if (Engine* engine = Engine::Current()) engine->System<PhysicsSystem>()->Register(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->Unregister(this);
}

Vector3 Rigidbody::Velocity() const {
    if (PhysicsWorld* w = WorldOf(*this)) return w->Velocity(id_);
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (PhysicsWorld* w = WorldOf(*this))
        w->SetVelocity(id_, v);
    else
        velocity_ = v;
}

Vector3 Rigidbody::AngularVelocity() const {
    if (PhysicsWorld* w = WorldOf(*this)) return w->AngularVelocity(id_);
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
    if (PhysicsWorld* w = WorldOf(*this))
        w->SetAngularVelocity(id_, v);
    else
        angularVelocity_ = v;
}

void Rigidbody::SetMass(float mass) {
    // Zero and negative masses become 1e-7, and the clamped value is what both `Mass()` and the
    // world receive.
    desc_.mass = std::max(mass, 1e-7f);
    if (PhysicsWorld* w = WorldOf(*this)) w->SetMass(id_, desc_.mass);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    desc_.kinematic = kinematic;
    if (PhysicsWorld* w = WorldOf(*this)) w->SetKinematic(id_, kinematic);
}

void Rigidbody::SetUseGravity(bool on) {
    desc_.useGravity = on;
    if (PhysicsWorld* w = WorldOf(*this)) w->SetUseGravity(id_, on);
}

void Rigidbody::SetDrag(float drag) {
    desc_.drag = std::max(0.0f, drag);
    if (PhysicsWorld* w = WorldOf(*this)) w->SetDrag(id_, desc_.drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    desc_.angularDrag = std::max(0.0f, drag);
    if (PhysicsWorld* w = WorldOf(*this)) w->SetAngularDrag(id_, desc_.angularDrag);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // Drops bits that are not part of `FreezeAll`, so a stored value holds known axes only.
    desc_.constraints = constraints & RigidbodyConstraints::FreezeAll;
    if (PhysicsWorld* w = WorldOf(*this)) w->SetConstraints(id_, desc_.constraints);
}

Vector3 Rigidbody::Position() const {
    if (PhysicsWorld* w = WorldOf(*this)) return w->BodyPose(id_).position;
    return GetTransform()->Position();
}

Quaternion Rigidbody::Rotation() const {
    if (PhysicsWorld* w = WorldOf(*this)) return w->BodyPose(id_).rotation;
    return GetTransform()->Rotation();
}

void Rigidbody::SetPosition(Vector3 p) {
    // The transform moves first, since its pose is read back below. The body keeps its simulated
    // rotation and takes only the new position.
    GetTransform()->SetPosition(p);
    if (PhysicsWorld* w = WorldOf(*this)) {
        PhysicsPose pose{p, w->BodyPose(id_).rotation};
        w->SetBodyPose(id_, pose);
        // Records the transform's new pose as already known to the simulation, so that this
        // teleport does not look like a separate move of the transform.
        written_ = {GetTransform()->Position(), GetTransform()->Rotation()};
    }
}

void Rigidbody::SetRotation(Quaternion q) {
    GetTransform()->SetRotation(q);
    if (PhysicsWorld* w = WorldOf(*this)) {
        PhysicsPose pose{w->BodyPose(id_).position, q};
        w->SetBodyPose(id_, pose);
        written_ = {GetTransform()->Position(), GetTransform()->Rotation()};
    }
}

void Rigidbody::MovePosition(Vector3 p) {
    if (PhysicsWorld* w = WorldOf(*this))
        w->MoveBodyPosition(id_, p);
    else
        GetTransform()->SetPosition(p);
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (PhysicsWorld* w = WorldOf(*this))
        w->MoveBodyRotation(id_, q);
    else
        GetTransform()->SetRotation(q);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // Forces are not stored: outside the simulation the call has no effect, and nothing is applied
    // later on entry.
    if (PhysicsWorld* w = WorldOf(*this)) w->AddForce(id_, force, mode);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    // Turns the force from the body's space into world space, using the simulated rotation when
    // there is one.
    AddForce(Rotation() * force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (PhysicsWorld* w = WorldOf(*this)) w->AddTorque(id_, torque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (PhysicsWorld* w = WorldOf(*this)) w->AddForceAtPosition(id_, force, position, mode);
}

} // namespace engine
