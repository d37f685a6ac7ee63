#pragma once
// Shortcuts on a rigid body: stopping it, switching it to kinematic, its constraint flags and its
// kinetic energy.

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace StudioZorvik::RigidbodyExt {

using engine::Rigidbody;
using engine::RigidbodyConstraints;

/// Velocity to zero; the angular velocity stays.
void ResetVelocity(Rigidbody* rigidbody);
/// Velocity and angular velocity to zero.
void StopMovement(Rigidbody* rigidbody);
void SetKinematic(Rigidbody* rigidbody, bool isKinematic);
/// Replaces the flags with the value.
void SetConstraints(Rigidbody* rigidbody, RigidbodyConstraints constraints);
/// The union of the elements; an empty list leaves the body unconstrained.
void SetConstraints(Rigidbody* rigidbody, const std::vector<RigidbodyConstraints>& constraints);
/// Clears the bits of each element; other flags stay.
void RemoveConstraints(Rigidbody* rigidbody, const std::vector<RigidbodyConstraints>& constraints);
/// 0.5 * mass * squared speed.
float KineticEnergy(const Rigidbody* rigidbody);

} // namespace StudioZorvik::RigidbodyExt
