/*
 * Tests joints by stepping an Engine and looking at where the linked bodies end up. One test hangs
 * a short chain of bones from a pinned one and then removes a joint; the other follows a joint's
 * connected state as its partner body is switched off, on and destroyed.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/Joint.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physicstest;

namespace {

// The position is in world space even under a parent: the shin is placed at y 1.0 below two
// parents and is expected there after a step. Bones start kinematic, so they hold their pose until
// a test releases them.
SceneObject* Bone(const char* name, Vector3 at, Transform* parent) {
    auto* o = SceneObject::Create(name, parent);
    o->GetTransform()->SetPosition(at);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.1f);
    capsule->SetHeight(0.8f);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    return o;
}

} // namespace

TEST(Joints, RagdollBonesHangTogetherOnceSwitchedOn) {
    Engine eng;
    auto* body = SceneObject::Create("body");
    // Bones are 0.5 apart, so an anchor 0.25 above a bone's centre meets the point 0.25 below its
    // parent's: 1.5 + 0.25 = 2 - 0.25 = 1.75 at the hip, and 1.25 at the knee.
    SceneObject* hips = Bone("hips", {0, 2, 0}, body->GetTransform());
    SceneObject* thigh = Bone("thigh", {0, 1.5f, 0}, hips->GetTransform());
    SceneObject* shin = Bone("shin", {0, 1.0f, 0}, thigh->GetTransform());
    auto* knee = shin->AddComponent<HingeJoint>();
    knee->SetConnectedBody(thigh->GetComponent<Rigidbody>());
    knee->SetAnchor({0, 0.25f, 0});
    knee->SetUseLimits(true);
    knee->SetLimits(-120, 0);
    auto* hip = thigh->AddComponent<CharacterJoint>();
    hip->SetConnectedBody(hips->GetComponent<Rigidbody>());
    hip->SetAnchor({0, 0.25f, 0});

    eng.Step(kDt);
    EXPECT_TRUE(knee->IsConnected());
    EXPECT_TRUE(hip->IsConnected());
    EXPECT_EQ((Vector3{0, 1.0f, 0}), shin->GetTransform()->Position()); // kinematic: nothing moves

    // The ragdoll goes limp below the hips, which stay pinned, and is pushed sideways.
    thigh->GetComponent<Rigidbody>()->SetIsKinematic(false);
    shin->GetComponent<Rigidbody>()->SetIsKinematic(false);
    thigh->GetComponent<Rigidbody>()->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    for (int i = 0; i < 100; ++i)
        eng.Step(kDt);

    // Each joint is measured as the world distance between the two points that coincided at the
    // start.
    Vector3 hipPoint = hips->GetTransform()->TransformPoint({0, -0.25f, 0});
    Vector3 thighTop = thigh->GetTransform()->TransformPoint({0, 0.25f, 0});
    Vector3 thighBottom = thigh->GetTransform()->TransformPoint({0, -0.25f, 0});
    Vector3 shinTop = shin->GetTransform()->TransformPoint({0, 0.25f, 0});
    EXPECT_LT(Vector3::Distance(hipPoint, thighTop), 0.05f);
    EXPECT_LT(Vector3::Distance(thighBottom, shinTop), 0.05f);
    EXPECT_GT(shin->GetTransform()->Position().y, 0.4f); // hangs, does not fall away

    // Without a joint the shin would drop.
    Object::DestroyImmediate(knee);
    // Nothing in the scene lies below the shin to catch it, so once free it must fall past y 0.
    for (int i = 0; i < 50; ++i)
        eng.Step(kDt);
    EXPECT_LT(shin->GetTransform()->Position().y, 0.0f);
}

TEST(Joints, WaitForTheirBodiesAndEndWithThem) {
    Engine eng;
    SceneObject* a = Bone("a", {0, 2, 0}, nullptr);
    SceneObject* b = Bone("b", {0, 1, 0}, nullptr);
    auto* joint = b->AddComponent<FixedJoint>();
    joint->SetConnectedBody(a->GetComponent<Rigidbody>());
    // Switched off before the first step, so the joint has no active partner yet; it connects
    // after the reactivation without being set up again.
    a->SetActive(false);
    eng.Step(kDt);
    EXPECT_FALSE(joint->IsConnected());
    a->SetActive(true);
    eng.Step(kDt);
    EXPECT_TRUE(joint->IsConnected());
    Object::DestroyImmediate(a);
    // The joint belongs to b and outlives a, so it can still be asked for its state.
    eng.Step(kDt);
    EXPECT_FALSE(joint->IsConnected());
}
