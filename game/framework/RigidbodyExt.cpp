/*
 * Forwards small changes to a rigid body and combines constraint flags bit by bit before writing
 * them in one call. The body pointer is dereferenced without a test, so it must not be null.
 */
#include "game/framework/RigidbodyExt.h"

namespace StudioZorvik::RigidbodyExt {

void ResetVelocity(Rigidbody* rigidbody) {
    rigidbody->SetVelocity(engine::Vector3::Zero());
}

void StopMovement(Rigidbody* rigidbody) {
    rigidbody->SetVelocity(engine::Vector3::Zero());
    rigidbody->SetAngularVelocity(engine::Vector3::Zero());
}

void SetKinematic(Rigidbody* rigidbody, bool isKinematic) {
    rigidbody->SetIsKinematic(isKinematic);
}

void SetConstraints(Rigidbody* rigidbody, RigidbodyConstraints constraints) {
    rigidbody->SetConstraints(constraints);
}

void SetConstraints(Rigidbody* rigidbody, const std::vector<RigidbodyConstraints>& constraints) {
    RigidbodyConstraints all = RigidbodyConstraints::None;
    for (RigidbodyConstraints c : constraints)
        all |= c;
    rigidbody->SetConstraints(all);
}

void RemoveConstraints(Rigidbody* rigidbody, const std::vector<RigidbodyConstraints>& constraints) {
    // Starts from the body's current flags, unlike the list form of SetConstraints, which starts
    // from None.
    RigidbodyConstraints kept = rigidbody->Constraints();
    for (RigidbodyConstraints c : constraints)
        kept &= ~c;
    rigidbody->SetConstraints(kept);
}

float KineticEnergy(const Rigidbody* rigidbody) {
    // The squared length needs no root: mass 2 and velocity (3, 4, 0) give 0.5 * 2 * 25 = 25.
    return 0.5f * rigidbody->Mass() * rigidbody->Velocity().SqrMagnitude();
}

} // namespace StudioZorvik::RigidbodyExt
