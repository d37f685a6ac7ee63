/*
 * Runs the constraint, velocity, energy and kinematic helpers against a real body in a fresh
 * engine. Within a test the one body is used throughout, so each step starts from the state the
 * step before left, and moving a step changes what the later ones should expect.
 */
#include "game/framework/RigidbodyExt.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

using namespace StudioZorvik;
using engine::RigidbodyConstraints;
using engine::Vector3;

namespace {
struct RigidbodyExtFixture : ::testing::Test {
    engine::Engine eng;
    engine::Rigidbody* body = nullptr;
    void SetUp() override {
        engine::Log::SetStderr(false);
        body = engine::SceneObject::Create("body")->AddComponent<engine::Rigidbody>();
    }
};
} // namespace

TEST_F(RigidbodyExtFixture, ConstraintListsAreUnitedOrCleared) {
    // X and Z are frozen first to show that a list replaces the old flags: afterwards Y and
    // rotation remain, not a union with X and Z.
    body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ);
    RigidbodyExt::SetConstraints(
        body, {RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezeRotation});
    EXPECT_EQ(body->Constraints(),
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);

    RigidbodyExt::RemoveConstraints(body, {RigidbodyConstraints::FreezeRotation});
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezePositionY);
    RigidbodyExt::RemoveConstraints(body, {}); // nothing to clear
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezePositionY);

    // An empty list clears every flag here, while for RemoveConstraints above it changes nothing.
    RigidbodyExt::SetConstraints(body, std::vector<RigidbodyConstraints>{});
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::None);
    RigidbodyExt::SetConstraints(body, RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezeAll);
}

TEST_F(RigidbodyExtFixture, StoppingAndEnergy) {
    body->SetMass(2);
    body->SetVelocity({3, 0, 4});
    body->SetAngularVelocity({0, 1, 0});
    // The squared speed is 3*3 + 4*4 = 25, and half of mass 2 times 25 is 25; the spin adds
    // nothing to the result.
    EXPECT_FLOAT_EQ(RigidbodyExt::KineticEnergy(body), 25);

    RigidbodyExt::ResetVelocity(body);
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
    EXPECT_FLOAT_EQ(body->AngularVelocity().y, 1); // the spin stays
    // The reset above already zeroed the velocity, so a new one is needed to show that
    // StopMovement clears it along with the spin.
    body->SetVelocity({1, 0, 0});
    RigidbodyExt::StopMovement(body);
    EXPECT_EQ(body->Velocity(), Vector3::Zero());
    EXPECT_EQ(body->AngularVelocity(), Vector3::Zero());

    RigidbodyExt::SetKinematic(body, true);
    EXPECT_TRUE(body->IsKinematic());
    RigidbodyExt::SetKinematic(body, false);
    EXPECT_FALSE(body->IsKinematic());
}
