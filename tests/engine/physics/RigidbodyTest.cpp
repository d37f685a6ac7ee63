/*
 * Checks rigid bodies from the outside: a test sets up a small scene, advances it with fixed steps
 * of kDt, and compares the body's state with its transform. An Engine is constructed before any
 * scene object, and simulated motion appears only after Step, while direct setters are expected to
 * read back at once. Expected numbers follow from kDt being 0.02, since 50 steps make one second.
 * Tolerances leave room for step-wise integration.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <array>

using namespace engine;
using namespace physicstest;

TEST(Rigidbody, FallsUnderGravityAndWritesItsTransform) {
    Engine eng;
    SceneObject* ball = BallAt("ball", {0, 10, 0}, 0.5f, false, true);
    // The last argument turns gravity on or off, so this ball is the control that must stay at
    // height 10.
    SceneObject* floating = BallAt("floating", {5, 10, 0}, 0.5f, false, false);
    for (int i = 0; i < 50; ++i)
        eng.Step(kDt); // one second
    // Falls about g/2 in a second (the step integrates velocity first).
    EXPECT_NEAR(10.0f - 0.5f * 9.81f, ball->GetTransform()->Position().y, 0.15f);
    EXPECT_NEAR(-9.81f, ball->GetComponent<Rigidbody>()->Velocity().y, 0.01f);
    EXPECT_FLOAT_EQ(10.0f, floating->GetTransform()->Position().y);

    // With gravity gone the ball should keep its speed, neither gaining more nor stopping.
    Physics::SetGravity({0, 0, 0});
    Vector3 v = ball->GetComponent<Rigidbody>()->Velocity();
    eng.Step(kDt);
    EXPECT_NEAR(v.y, ball->GetComponent<Rigidbody>()->Velocity().y, 1e-4f);
}

TEST(Rigidbody, ConstraintsAreOneValueThatCanBeSavedAndRestored) {
    Engine eng;
    SceneObject* ball = BallAt("ball", {0, 0, 0}, 0.5f, false, true);
    auto* rb = ball->GetComponent<Rigidbody>();
    EXPECT_EQ(RigidbodyConstraints::None, rb->Constraints());
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    RigidbodyConstraints saved = rb->Constraints();
    // The three rotation bits make 112 and the Y position bit is 4, so the saved value is 116.
    // These numbers must stay stable if the value is stored as an integer.
    EXPECT_EQ(112 | 4, static_cast<int>(saved));

    rb->SetAngularVelocity({0, 0, 5});
    for (int i = 0; i < 10; ++i)
        eng.Step(kDt);
    EXPECT_FLOAT_EQ(0.0f, ball->GetTransform()->Position().y); // held against gravity
    EXPECT_TRUE(ball->GetTransform()->Rotation() == Quaternion::Identity());

    rb->SetConstraints(RigidbodyConstraints::None);
    for (int i = 0; i < 10; ++i)
        eng.Step(kDt);
    // Ten free steps drop the ball about 0.22 (9.81 * 0.02 * 0.02 * 55), well past the 0.1 limit.
    EXPECT_LT(ball->GetTransform()->Position().y, -0.1f);

    rb->SetConstraints(saved);
    EXPECT_EQ(saved, rb->Constraints());
    // The ball has fallen by now, so the freeze must hold it at this height, not at its starting
    // one.
    float y = ball->GetTransform()->Position().y;
    rb->SetVelocity({2, 3, 0}); // the frozen part of a velocity is dropped
    EXPECT_FLOAT_EQ(0.0f, rb->Velocity().y);
    eng.Step(kDt);
    EXPECT_FLOAT_EQ(y, ball->GetTransform()->Position().y);
    // X is not frozen: speed 2 for one step of 0.02 gives 0.04.
    EXPECT_NEAR(0.04f, ball->GetTransform()->Position().x, 1e-4f);

    // Values set outside the simulation are kept for when it enters.
    ball->SetActive(false);
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    ball->SetActive(true);
    rb->SetVelocity({1, 1, 1});
    EXPECT_EQ(Vector3::Zero(), rb->Velocity());
}

TEST(Rigidbody, KinematicFlagAndMoves) {
    Engine eng;
    SceneObject* box = BoxAt("box", {0, 0, 0}, {1, 1, 1});
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    for (int i = 0; i < 10; ++i)
        eng.Step(kDt);
    EXPECT_EQ(Vector3::Zero(), box->GetTransform()->Position()); // gravity does not move it
    rb->AddForce({100, 0, 0});
    eng.Step(kDt);
    EXPECT_EQ(Vector3::Zero(), box->GetTransform()->Position()); // nor forces

    rb->MovePosition({1, 0, 0});
    rb->MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Vector3::Zero(), box->GetTransform()->Position()); // happens in the step
    eng.Step(kDt);
    EXPECT_EQ((Vector3{1, 0, 0}), box->GetTransform()->Position());
    EXPECT_TRUE(Quaternion::Euler(0, 90, 0) == box->GetTransform()->Rotation());
    // Moving 1 unit within one 0.02 step is a speed of 50.
    EXPECT_NEAR(50.0f, rb->Velocity().x, 0.01f); // the move's speed, seen by what it pushes

    rb->SetIsKinematic(false);
    eng.Step(kDt);
    EXPECT_LT(box->GetTransform()->Position().y, 0.0f);

    // Unlike MovePosition, this takes effect without a step, on both the transform and the body.
    rb->SetPosition({0, 5, 0});
    EXPECT_EQ((Vector3{0, 5, 0}), box->GetTransform()->Position());
    EXPECT_EQ((Vector3{0, 5, 0}), rb->Position());
}

TEST(Rigidbody, ForceModesChangeVelocityAsNamed) {
    struct Case {
        ForceMode mode;
        float velocity; // mass 2, vector (4, 0, 0), after one step
    };
    // Force and Acceleration are spread over the step, Impulse and VelocityChange act in full, and
    // only Force and Impulse divide by mass. So 4 / 2 * 0.02 = 0.04, 4 * 0.02 = 0.08, 4 / 2 = 2,
    // and 4 stays 4.
    for (Case c : {Case{ForceMode::Force, 0.04f}, Case{ForceMode::Acceleration, 0.08f},
                   Case{ForceMode::Impulse, 2.0f}, Case{ForceMode::VelocityChange, 4.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A fresh engine and ball per case keep one mode's velocity out of the next.
        Engine eng;
        auto* rb = BallAt("ball", {0, 0, 0}, 0.5f, false)->GetComponent<Rigidbody>();
        rb->SetMass(2.0f);
        // Leaving out the mode here also checks that Force is the default.
        if (c.mode == ForceMode::Force)
            rb->AddForce({4, 0, 0});
        else
            rb->AddForce({4, 0, 0}, c.mode);
        eng.Step(kDt);
        EXPECT_NEAR(c.velocity, rb->Velocity().x, 1e-4f);
    }
}

TEST(Rigidbody, CollidersJoinABodyAddedLaterAndLeaveWhenItGoes) {
    Engine eng;
    auto* root = SceneObject::Create("root");
    auto* child = SceneObject::Create("child", root->GetTransform());
    child->GetTransform()->SetLocalPosition({0, 0, 2});
    // The collider exists before any body does, so adding one to the parent later has to find and
    // claim it.
    auto* sphere = child->AddComponent<SphereCollider>();
    EXPECT_EQ(nullptr, sphere->AttachedRigidbody());

    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    EXPECT_EQ(rb, sphere->AttachedRigidbody());
    rb->SetVelocity({1, 0, 0});
    for (int i = 0; i < 50; ++i)
        eng.Step(kDt);
    EXPECT_NEAR(1.0f, child->GetTransform()->Position().x, 1e-3f);
    RaycastHit hit;
    // After one second at speed 1 the sphere sits at x 1, z 2, so a ray straight down from above
    // hits it only if the collider moved with the root. The hit reports the child's collider and
    // transform, but the root's body.
    ASSERT_TRUE(Physics::Raycast({1, 10, 2}, {0, -1, 0}, hit));
    EXPECT_EQ(sphere, hit.collider);
    EXPECT_EQ(rb, hit.GetRigidbody());
    EXPECT_EQ(child->GetTransform(), hit.GetTransform());

    Object::DestroyImmediate(rb);
    EXPECT_EQ(nullptr, sphere->AttachedRigidbody());
    // Losing the body must not remove the collider: it remains in the simulation and stays where
    // the body left it.
    EXPECT_TRUE(sphere->InSimulation());
    eng.Step(kDt);
    EXPECT_NEAR(1.0f, child->GetTransform()->Position().x, 1e-3f);
}

TEST(Rigidbody, BodiesCarriedByAMovingParentFollowIt) {
    Engine eng;
    auto* road = SceneObject::Create("road");
    SceneObject* player = BallAt("player", {0, 0, 0}, 0.3f, false, false);
    player->GetTransform()->SetParent(road->GetTransform());
    // This step runs before the parent moves, so the next one has to carry an already simulated
    // body along instead of writing its old position back over the child.
    eng.Step(kDt);
    road->GetTransform()->SetPosition({3, 0, 0});
    eng.Step(kDt);
    EXPECT_NEAR(3.0f, player->GetComponent<Rigidbody>()->Position().x, 1e-4f);
    EXPECT_NEAR(3.0f, player->GetTransform()->Position().x, 1e-4f);
}
