#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physicstest;

namespace {

/// A kinematic player capsule that walks +z by `step` each fixed step, from its FixedUpdate-free
/// driver: the test moves it before each frame.
struct Walker {
    SceneObject* object;
    Rigidbody* body;
    void Walk(float step) { body->MovePosition(body->Position() + Vector3{0, 0, step}); }
};

Walker MakeWalker(const char* name, Vector3 at) {
    auto* o = SceneObject::Create(name);
    o->GetTransform()->SetPosition(at);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    return {o, rb};
}

} // namespace

TEST(PhysicsContacts, TriggerEnterStayExitBetweenTwoMovingBodiesReachBothSides) {
    Engine eng;
    Journal j;
    Walker player = MakeWalker("player", {0, 0, 0});
    player.object->AddComponent<ContactLog>(&j);
    // A pickup that drifts towards the player.
    SceneObject* pickup = BallAt("pickup", {0, 0, 4}, 0.25f, false);
    pickup->GetComponent<SphereCollider>()->SetIsTrigger(true);
    pickup->AddComponent<ContactLog>(&j);
    pickup->GetComponent<Rigidbody>()->SetVelocity({0, 0, -5});

    for (int i = 0; i < 60; ++i) {
        player.Walk(0.1f);
        eng.Step(kDt);
    }
    EXPECT_EQ(1, Count(j, "player.TriggerEnter(pickup)"));
    EXPECT_EQ(1, Count(j, "pickup.TriggerEnter(player)"));
    EXPECT_EQ(1, Count(j, "player.TriggerExit(pickup)"));
    EXPECT_EQ(1, Count(j, "pickup.TriggerExit(player)"));
    EXPECT_GE(Count(j, "player.TriggerStay(pickup)"), 1);
    EXPECT_EQ(Count(j, "player.TriggerStay(pickup)"), Count(j, "pickup.TriggerStay(player)"));
    // Enter first, exit last; both sides in each step.
    ASSERT_GE(j.size(), 4u);
    EXPECT_EQ("player.TriggerEnter(pickup)", j[0]);
    EXPECT_EQ("pickup.TriggerEnter(player)", j[1]);
    EXPECT_EQ("pickup.TriggerExit(player)", j.back());
    // The pickup was not pushed: triggers have no contact response.
    EXPECT_NEAR(-5.0f, pickup->GetComponent<Rigidbody>()->Velocity().z, 1e-4f);
}

TEST(PhysicsContacts, ChildColliderReportsToItsObjectAndToTheBodysObject) {
    Engine eng;
    Journal j;
    auto* root = SceneObject::Create("root");
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    root->AddComponent<ContactLog>(&j);
    auto* hand = SceneObject::Create("hand", root->GetTransform());
    hand->GetTransform()->SetLocalPosition({0, 0, 1});
    hand->AddComponent<SphereCollider>()->SetRadius(0.2f);
    hand->AddComponent<ContactLog>(&j);
    BoxAt("gate", {0, 0, 3}, {2, 2, 0.2f}, true)->AddComponent<ContactLog>(&j);

    EXPECT_EQ(rb, hand->GetComponent<SphereCollider>()->AttachedRigidbody());
    for (int i = 0; i < 20; ++i) {
        rb->MovePosition(rb->Position() + Vector3{0, 0, 0.2f});
        eng.Step(kDt);
    }
    EXPECT_EQ(1, Count(j, "hand.TriggerEnter(gate)"));
    EXPECT_EQ(1, Count(j, "root.TriggerEnter(gate)"));
    EXPECT_EQ(1, Count(j, "gate.TriggerEnter(hand)"));
    EXPECT_EQ(1, Count(j, "root.TriggerExit(gate)"));
}

TEST(PhysicsContacts, FastMoversDoNotPassThinTriggersUnnoticed) {
    struct Case {
        const char* name;
        bool kinematic;
    };
    for (Case c : {Case{"kinematic", true}, Case{"dynamic", false}}) {
        SCOPED_TRACE(c.name);
        Engine eng;
        Journal j;
        BoxAt("finish", {0, 0, 7.3f}, {6, 6, 0.05f}, true)->AddComponent<ContactLog>(&j);
        SceneObject* ball = BallAt("ball", {0, 0, 0}, 0.2f, c.kinematic);
        auto* rb = ball->GetComponent<Rigidbody>();
        if (!c.kinematic) rb->SetVelocity({0, 0, 150}); // 3 units per step
        for (int i = 0; i < 6; ++i) {
            if (c.kinematic) rb->MovePosition(rb->Position() + Vector3{0, 0, 3});
            eng.Step(kDt);
        }
        EXPECT_GT(ball->GetTransform()->Position().z, 12.0f);
        EXPECT_EQ(1, Count(j, "finish.TriggerEnter(ball)"));
        EXPECT_EQ(1, Count(j, "finish.TriggerExit(ball)"));
    }
}

TEST(PhysicsContacts, TeleportsAreNotSwept) {
    Engine eng;
    Journal j;
    BoxAt("fail", {0, 0, 5}, {6, 6, 0.05f}, true)->AddComponent<ContactLog>(&j);
    SceneObject* ball = BallAt("ball", {0, 0, 0}, 0.2f, true);
    eng.Step(kDt);
    ball->GetComponent<Rigidbody>()->SetPosition({0, 0, 10}); // a respawn jumps over the track
    eng.Step(kDt);
    ball->GetTransform()->SetPosition({0, 0, 0}); // and so does a transform write
    eng.Step(kDt);
    EXPECT_TRUE(j.empty());
}

TEST(PhysicsContacts, LayerMatrixKeepsLayersZeroAndTwelveApartUntilAsked) {
    Engine eng;
    Journal j;
    BoxAt("saw", {0, 0, 0}, {2, 2, 2}, false, 12)->AddComponent<ContactLog>(&j);
    BoxAt("gem", {4, 0, 0}, {2, 2, 2}, true, 5)->AddComponent<ContactLog>(&j);
    SceneObject* ball = BallAt("ball", {0, 3, 0}, 0.5f, false, true, 0);
    ball->AddComponent<ContactLog>(&j);

    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 12));
    for (int i = 0; i < 40; ++i)
        eng.Step(kDt);
    EXPECT_TRUE(j.empty());
    EXPECT_LT(ball->GetTransform()->Position().y, 0.0f); // fell through the saw

    Physics::IgnoreLayerCollision(0, 12, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(12, 0));
    ball->GetComponent<Rigidbody>()->SetPosition({0, 2, 0});
    ball->GetComponent<Rigidbody>()->SetVelocity({});
    for (int i = 0; i < 60; ++i)
        eng.Step(kDt);
    EXPECT_EQ(1, Count(j, "ball.CollisionEnter(saw)"));
    EXPECT_EQ(1, Count(j, "saw.CollisionEnter(ball)"));
    EXPECT_NEAR(1.5f, ball->GetTransform()->Position().y, 0.05f); // resting on it

    // Any other pair can be ignored the same way, also for triggers; moving the ball's object to
    // another layer is picked up at the next step.
    Physics::IgnoreLayerCollision(5, 7);
    ball->SetLayer(7);
    ball->GetComponent<Rigidbody>()->SetPosition({4, 0, 0});
    eng.Step(kDt);
    EXPECT_EQ(0, Count(j, "ball.TriggerEnter(gem)"));
    ball->SetLayer(6);
    eng.Step(kDt);
    EXPECT_EQ(1, Count(j, "ball.TriggerEnter(gem)"));
}

TEST(PhysicsContacts, CollisionCallbacksCarryContactsSeenFromEachSide) {
    Engine eng;
    Journal j;
    SceneObject* ground = BoxAt("ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* groundLog = ground->AddComponent<ContactLog>(&j);
    SceneObject* ball = BallAt("ball", {0, 1, 0}, 0.5f, false, true);
    auto* ballLog = ball->AddComponent<ContactLog>(&j);
    for (int i = 0; i < 30; ++i)
        eng.Step(kDt);

    ASSERT_EQ(1, Count(j, "ball.CollisionEnter(ground)"));
    const Collision& onBall = ballLog->lastCollision;
    EXPECT_EQ(ground->GetComponent<BoxCollider>(), onBall.GetCollider());
    EXPECT_EQ(nullptr, onBall.GetRigidbody());
    ASSERT_GE(onBall.ContactCount(), 1);
    EXPECT_NEAR(1.0f, onBall.GetContact(0).normal.y, 1e-3f); // towards the ball
    EXPECT_EQ(ball->GetComponent<SphereCollider>(), onBall.GetContact(0).thisCollider);
    EXPECT_GT(onBall.RelativeVelocity().y, 0.0f); // the ground comes up at the ball
    const Collision& onGround = groundLog->lastCollision;
    EXPECT_EQ(ball->GetComponent<Rigidbody>(), onGround.GetRigidbody());
    EXPECT_NEAR(-1.0f, onGround.GetContact(0).normal.y, 1e-3f);
    EXPECT_GE(Count(j, "ball.CollisionStay(ground)"), 1);

    ball->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
    for (int i = 0; i < 10; ++i)
        eng.Step(kDt);
    EXPECT_EQ(1, Count(j, "ball.CollisionExit(ground)"));
    EXPECT_EQ(1, Count(j, "ground.CollisionExit(ball)"));
}

TEST(PhysicsContacts, InactiveOrDisabledCollidersLeaveTheSimulation) {
    Engine eng;
    Journal j;
    SceneObject* pickup = BoxAt("pickup", {0, 0, 0}, {1, 1, 1}, true);
    pickup->AddComponent<ContactLog>(&j);
    SceneObject* ball = BallAt("ball", {0, 0, 0}, 0.3f, true);
    ball->AddComponent<ContactLog>(&j);
    eng.Step(kDt);
    ASSERT_EQ(1, Count(j, "ball.TriggerEnter(pickup)"));

    pickup->SetActive(false);
    EXPECT_FALSE(pickup->GetComponent<BoxCollider>()->InSimulation());
    eng.Step(kDt);
    EXPECT_EQ(0, Count(j, "ball.TriggerExit(pickup)")); // it simply went away
    std::vector<Collider*> near = Physics::OverlapSphere({0, 0, 0}, 0.1f);
    ASSERT_EQ(1u, near.size()); // only the ball is left there
    EXPECT_EQ(ball->GetComponent<SphereCollider>(), near[0]);
    EXPECT_EQ(1u, Physics::RaycastAll({0, 0, -5}, {0, 0, 1}, 10).size());

    pickup->SetActive(true);
    eng.Step(kDt);
    EXPECT_EQ(2, Count(j, "ball.TriggerEnter(pickup)"));

    pickup->GetComponent<BoxCollider>()->SetEnabled(false);
    eng.Step(kDt);
    pickup->GetComponent<BoxCollider>()->SetEnabled(true);
    eng.Step(kDt);
    EXPECT_EQ(3, Count(j, "ball.TriggerEnter(pickup)"));

    // A body whose object goes inactive stops moving and keeps its velocity for later.
    SceneObject* faller = BallAt("faller", {10, 0, 0}, 0.3f, false, false);
    faller->GetComponent<Rigidbody>()->SetVelocity({0, -1, 0});
    faller->SetActive(false);
    eng.Step(kDt);
    EXPECT_FLOAT_EQ(0.0f, faller->GetTransform()->Position().y);
    faller->SetActive(true);
    EXPECT_NEAR(-1.0f, faller->GetComponent<Rigidbody>()->Velocity().y, 1e-5f);
}

TEST(PhysicsContacts, TriggerFlagSwitchedAtRunTime) {
    Engine eng;
    Journal j;
    SceneObject* wall = BoxAt("wall", {0, 0, 3}, {4, 4, 0.5f});
    wall->AddComponent<ContactLog>(&j);
    SceneObject* ball = BallAt("ball", {0, 0, 0}, 0.3f, false);
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
    for (int i = 0; i < 40; ++i)
        eng.Step(kDt);
    EXPECT_EQ(1, Count(j, "wall.CollisionEnter(ball)"));
    EXPECT_LT(ball->GetTransform()->Position().z, 3.0f); // stopped by the wall

    // The same wall as a trigger lets the ball through and reports it as a trigger contact.
    wall->GetComponent<BoxCollider>()->SetIsTrigger(true);
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
    for (int i = 0; i < 40; ++i)
        eng.Step(kDt);
    EXPECT_GT(ball->GetTransform()->Position().z, 4.0f);
    EXPECT_EQ(1, Count(j, "wall.TriggerEnter(ball)"));
    EXPECT_EQ(1, Count(j, "wall.TriggerExit(ball)"));

    wall->GetComponent<BoxCollider>()->SetIsTrigger(false);
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, -5});
    for (int i = 0; i < 40; ++i)
        eng.Step(kDt);
    EXPECT_GT(ball->GetTransform()->Position().z, 3.0f); // blocked again, from the other side
    EXPECT_EQ(2, Count(j, "wall.CollisionEnter(ball)"));
}

TEST(PhysicsContacts, CallbacksMayDestroyOrDeactivateObjects) {
    Engine eng;
    Journal j;
    // Three pickups overlap the player at once; the first one it meets destroys another at once and
    // deactivates a third, which then get no callbacks of their own.
    SceneObject* a = BoxAt("a", {0, 0, 0}, {1, 1, 1}, true);
    SceneObject* b = BoxAt("b", {0, 0, 0}, {1, 1, 1}, true);
    SceneObject* c = BoxAt("c", {0, 0, 0}, {1, 1, 1}, true);
    for (SceneObject* o : {a, b, c})
        o->AddComponent<ContactLog>(&j);
    SceneObject* player = BallAt("player", {0, 0, 0}, 0.3f, true);
    auto* log = player->AddComponent<ContactLog>(&j);
    log->onEnter = [&](Collider* other) {
        SceneObject* hit = other->GetSceneObject();
        for (SceneObject* o : {a, b, c})
            if (o != hit && !o->IsDestroyed()) {
                if (o->ActiveSelf() && o->Name() != "c")
                    Object::DestroyImmediate(o);
                else
                    o->SetActive(false);
            }
    };
    eng.Step(kDt);
    eng.Step(kDt);
    EXPECT_EQ(1, Count(j, "player.TriggerEnter(a)") + Count(j, "player.TriggerEnter(b)") +
                     Count(j, "player.TriggerEnter(c)"));
    EXPECT_EQ(1, Count(j, "a.TriggerEnter(player)"));
    EXPECT_EQ(0, Count(j, "b.TriggerEnter(player)"));
    EXPECT_EQ(0, Count(j, "c.TriggerEnter(player)"));
    EXPECT_EQ(1, Count(j, "player.TriggerStay(a)"));
}

TEST(PhysicsContacts, DisabledComponentsGetNoCallbacks) {
    Engine eng;
    Journal j;
    SceneObject* gate = BoxAt("gate", {0, 0, 0}, {1, 1, 1}, true);
    gate->AddComponent<ContactLog>(&j)->SetEnabled(false);
    BallAt("ball", {0, 0, 0}, 0.3f, true)->AddComponent<ContactLog>(&j);
    eng.Step(kDt);
    EXPECT_EQ(0, Count(j, "gate.TriggerEnter(ball)"));
    EXPECT_EQ(1, Count(j, "ball.TriggerEnter(gate)"));
}

TEST(PhysicsContacts, FixedCollidersFollowTheirTransform) {
    Engine eng;
    Journal j;
    SceneObject* door = BoxAt("door", {0, 0, 0}, {1, 1, 1}, true);
    door->AddComponent<ContactLog>(&j);
    BallAt("ball", {5, 0, 0}, 0.3f, true);
    eng.Step(kDt);
    EXPECT_TRUE(j.empty());
    door->GetTransform()->SetPosition({5, 0, 0}); // a tween slides the door onto the ball
    eng.Step(kDt);
    EXPECT_EQ(1, Count(j, "door.TriggerEnter(ball)"));
    door->GetTransform()->SetLocalScale({0.1f, 0.1f, 0.1f}); // shrinks off it (0.1 wide, 0.2 away)
    door->GetTransform()->SetPosition({5, 0.5f, 0});
    eng.Step(kDt);
    EXPECT_EQ(1, Count(j, "door.TriggerExit(ball)"));
}

// The world learns of a fixed collider's move only when its transform or one above it changed; a move of
// a parent, a grandparent's scale and a box resized again and again must all reach it.
TEST(PhysicsContacts, FixedCollidersFollowChangesAboveThem) {
    Engine eng;
    Journal j;
    SceneObject* rig = SceneObject::Create("rig");
    SceneObject* arm = SceneObject::Create("arm", rig->GetTransform());
    SceneObject* door = SceneObject::Create("door", arm->GetTransform());
    auto* box = door->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    door->AddComponent<ContactLog>(&j);
    BallAt("ball", {5, 0, 0}, 0.3f, true);
    eng.Step(kDt);
    eng.Step(kDt); // nothing changed: the door is not synced again, and stays where it was
    EXPECT_TRUE(j.empty());
    rig->GetTransform()->SetPosition({5, 0, 0}); // the rig carries the door onto the ball
    eng.Step(kDt);
    EXPECT_EQ(1, Count(j, "door.TriggerEnter(ball)"));
    rig->GetTransform()->SetPosition({5, 1.5f, 0}); // above it, out of reach
    eng.Step(kDt);
    EXPECT_EQ(1, Count(j, "door.TriggerExit(ball)"));
    for (int round = 0; round < 3; ++round) {
        rig->GetTransform()->SetLocalScale({1, 4, 1}); // the grown door reaches down to the ball
        eng.Step(kDt);
        EXPECT_EQ(round + 2, Count(j, "door.TriggerEnter(ball)")) << round;
        rig->GetTransform()->SetLocalScale({1, 1, 1});
        eng.Step(kDt);
        EXPECT_EQ(round + 2, Count(j, "door.TriggerExit(ball)")) << round;
    }
}

// More pairs at once than the touch index starts with: each enters, stays and leaves exactly once.
TEST(PhysicsContacts, ManyPairsAtOnceEnterStayAndExitOnce) {
    Engine eng;
    Journal j;
    constexpr int kTriggers = 150;
    for (int i = 0; i < kTriggers; ++i)
        BoxAt("gate", {0, 0, 0.001f * static_cast<float>(i)}, {1, 1, 1}, true); // all over the ball
    SceneObject* ball = BallAt("ball", {0, 0, 0}, 0.3f, true);
    ball->AddComponent<ContactLog>(&j);
    eng.Step(kDt);
    EXPECT_EQ(kTriggers, Count(j, "ball.TriggerEnter(gate)"));
    eng.Step(kDt);
    EXPECT_EQ(kTriggers, Count(j, "ball.TriggerStay(gate)"));
    ball->GetTransform()->SetPosition({0, 10, 0});
    eng.Step(kDt);
    EXPECT_EQ(kTriggers, Count(j, "ball.TriggerExit(gate)"));
    eng.Step(kDt);
    EXPECT_EQ(kTriggers, Count(j, "ball.TriggerEnter(gate)"));
    EXPECT_EQ(kTriggers, Count(j, "ball.TriggerExit(gate)"));
}

namespace {

Collider* FirstHit(Vector3 from) {
    RaycastHit hit;
    return Physics::Raycast(from, {0, 0, 1}, hit, 20) ? hit.collider : nullptr;
}

} // namespace

TEST(PhysicsContacts, PooledPiecesSwitchedOffAndOnInOneFrame) {
    Engine eng;
    Journal j;
    SceneObject* pickup = BoxAt("pickup", {0, 0, 0}, {1, 1, 1}, true);
    pickup->AddComponent<ContactLog>(&j);
    SceneObject* ball = BallAt("ball", {0, 0, 0}, 0.3f, true);
    ball->AddComponent<ContactLog>(&j);
    PhysicsSystem* system = PhysicsSystem::Find();
    eng.Step(kDt);
    ASSERT_EQ(1, Count(j, "ball.TriggerEnter(pickup)"));

    // Off and on again where it was: the touch simply goes on.
    j.clear();
    pickup->SetActive(false);
    pickup->SetActive(true);
    EXPECT_TRUE(pickup->GetComponent<BoxCollider>()->InSimulation());
    eng.Step(kDt);
    EXPECT_EQ(1, Count(j, "ball.TriggerStay(pickup)"));
    EXPECT_EQ(0, Count(j, "ball.TriggerExit(pickup)"));
    EXPECT_EQ(0, Count(j, "ball.TriggerEnter(pickup)"));

    // Off, moved, on (the pool hands it out for another record): found there at once, not here.
    j.clear();
    pickup->SetActive(false);
    pickup->GetTransform()->SetPosition({0, 0, 10});
    pickup->SetActive(true);
    EXPECT_EQ(pickup->GetComponent<BoxCollider>(), FirstHit({0, 0, 5}));
    EXPECT_EQ(1u, Physics::RaycastAll({0, 0, -5}, {0, 0, 1}, 8).size()); // the ball only
    eng.Step(kDt);
    EXPECT_TRUE(j.empty()); // it left the ball silently

    // On, then moved back onto the ball in the same frame: a fresh enter once the step sees it.
    pickup->SetActive(false);
    pickup->SetActive(true);
    pickup->GetTransform()->SetPosition({0, 0, 0});
    eng.Step(kDt);
    EXPECT_EQ(1, Count(j, "ball.TriggerEnter(pickup)"));
    EXPECT_EQ(0, Count(j, "ball.TriggerExit(pickup)"));

    // The world counts what takes part; a switched-off piece destroyed later leaves no trace.
    EXPECT_EQ(system->ColliderCount(), system->World().ColliderCount());
    pickup->SetActive(false);
    EXPECT_EQ(system->ColliderCount(), system->World().ColliderCount());
    Object::Destroy(pickup);
    eng.Step(kDt);
    EXPECT_EQ(1, system->World().ColliderCount());
    EXPECT_EQ(1u, Physics::OverlapSphere({0, 0, 0}, 1.0f).size());
}

TEST(PhysicsContacts, CollidersSwitchedOffAndOnFollowTheBodyTheyComeBackUnder) {
    Engine eng;
    Journal j;
    SceneObject* root = BallAt("root", {0, 0, 0}, 0.3f, true);
    SceneObject* hand = SceneObject::Create("hand");
    hand->GetTransform()->SetParent(root->GetTransform());
    hand->GetTransform()->SetLocalPosition({0, 0, 2});
    auto* box = hand->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    eng.Step(kDt);
    ASSERT_EQ(root->GetComponent<Rigidbody>(), box->AttachedRigidbody());

    // Off, the body goes, on again: now fixed where the hand is.
    hand->SetActive(false);
    root->GetComponent<Rigidbody>()->SetEnabled(false);
    hand->SetActive(true);
    EXPECT_EQ(nullptr, box->AttachedRigidbody());
    eng.Step(kDt);
    EXPECT_EQ(box, FirstHit({0.4f, 0, -5}));

    // Off, the body comes back, on again: it rides the body.
    hand->SetActive(false);
    root->GetComponent<Rigidbody>()->SetEnabled(true);
    hand->SetActive(true);
    EXPECT_EQ(root->GetComponent<Rigidbody>(), box->AttachedRigidbody());
    root->GetTransform()->SetPosition({20, 0, 0});
    eng.Step(kDt);
    EXPECT_EQ(box, FirstHit({20.4f, 0, -5}));
    EXPECT_EQ(nullptr, FirstHit({0.4f, 0, -5}));
}
