/*
 * Drives PhysicsWorld directly through ids, with no scene objects or engine around it. Small
 * helpers fill in the descriptors; a test then moves or changes something, calls Step and reads
 * the events, which describe the latest step alone. A touching pair runs through Enter, Stay and
 * Exit, while a collider that is removed or disabled drops its pairs without an Exit. Queries need
 * no step first and must reflect changes made since the last one. The final test watches the
 * Bullet memory counters instead of events.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;
using Id = PhysicsWorld::Id;
using Phase = PhysicsWorld::Phase;

namespace {

// Seconds per step, so a velocity of 125 covers 2.5 units in one step.
constexpr float kDt = 0.02f;

// The size is in full edge lengths: a unit box at z = 5 has its near face at 4.5.
ShapeDesc Box(Vector3 size) {
    ShapeDesc s;
    s.kind = ColliderShape::Box;
    s.size = size;
    return s;
}

ShapeDesc Sphere(float r) {
    ShapeDesc s;
    s.kind = ColliderShape::Sphere;
    s.radius = r;
    return s;
}

// The descriptor's body is left at its default, which makes the collider fixed, and its pose is
// then a world pose.
Id FixedCollider(PhysicsWorld& w, ShapeDesc shape, Vector3 at, bool trigger = false, int layer = 0) {
    PhysicsWorld::ColliderDesc d;
    d.shape = shape;
    d.pose.position = at;
    d.trigger = trigger;
    d.layer = layer;
    return w.AddCollider(d);
}

// Motion calls take the body id, while events and query hits carry the collider id, so tests need
// both.
struct Mover {
    Id body;
    Id collider;
};

// The body is added first because the collider descriptor needs its id. The collider's own pose
// stays at the default, which centres it on the body.
Mover Body(PhysicsWorld& w, ShapeDesc shape, Vector3 at, bool kinematic, bool gravity, int layer = 0,
           bool trigger = false) {
    PhysicsWorld::BodyDesc b;
    b.pose.position = at;
    b.kinematic = kinematic;
    b.useGravity = gravity;
    Mover m;
    m.body = w.AddBody(b);
    PhysicsWorld::ColliderDesc d;
    d.shape = shape;
    d.body = m.body;
    d.layer = layer;
    d.trigger = trigger;
    m.collider = w.AddCollider(d);
    return m;
}

struct Seen {
    Phase phase;
    bool trigger;
    Id a, b;
};

// Copies the events out as plain values, leaving the contacts behind, so they stay valid after the
// next step replaces the world's list.
std::vector<Seen> Events(const PhysicsWorld& w) {
    std::vector<Seen> out;
    for (int i = 0; i < w.EventCount(); ++i) {
        const auto& e = w.EventAt(i);
        out.push_back({e.phase, e.trigger, e.a, e.b});
    }
    return out;
}

} // namespace

TEST(PhysicsWorld, KinematicBodyThroughTriggerGivesEnterStayExitOncePerPair) {
    PhysicsWorld w;
    Id trigger = FixedCollider(w, Box({1, 1, 1}), {0, 0, 0}, true);
    Mover m = Body(w, Sphere(0.25f), {-2, 0, 0}, true, false);

    std::vector<Phase> phases;
    for (int i = 0; i < 40; ++i) {
        // Forty moves of 0.1 carry the sphere from x = -2 to 2. It touches the box while |x| is
        // below 0.5 + 0.25 = 0.75, so the walk starts and ends well clear.
        w.MoveBodyPosition(m.body, w.BodyPose(m.body).position + Vector3{0.1f, 0, 0});
        w.Step(kDt);
        for (const Seen& s : Events(w)) {
            EXPECT_TRUE(s.trigger);
            // An event names the smaller id first, whichever of the two is the trigger.
            EXPECT_EQ(std::min(trigger, m.collider), s.a);
            EXPECT_EQ(std::max(trigger, m.collider), s.b);
            phases.push_back(s.phase);
        }
    }
    // Guards front() and back() below and makes sure at least one Stay lies between Enter and
    // Exit.
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(Phase::Enter, phases.front());
    EXPECT_EQ(Phase::Exit, phases.back());
    for (size_t i = 1; i + 1 < phases.size(); ++i)
        EXPECT_EQ(Phase::Stay, phases[i]);
}

TEST(PhysicsWorld, FixedCollidersNeverPairWithEachOther) {
    PhysicsWorld w;
    FixedCollider(w, Box({1, 1, 1}), {0, 0, 0}, true);
    // The boxes overlap by 0.8 and one is a trigger, so the lack of events can only come from
    // neither having a body.
    FixedCollider(w, Box({1, 1, 1}), {0.2f, 0, 0}, false);
    w.Step(kDt);
    EXPECT_EQ(0, w.EventCount());
}

// Parts of one body never pair; a part moved to another body (or left fixed) pairs with its old body
// from the next step, and pairs no more once it is back.
TEST(PhysicsWorld, PartsOfOneBodyNeverPairAndAReattachedPartDoes) {
    PhysicsWorld w;
    Mover a = Body(w, Sphere(0.5f), {0, 0, 0}, true, false, 0, true);
    PhysicsWorld::ColliderDesc d;
    d.shape = Sphere(0.5f);
    d.body = a.body;
    d.trigger = true;
    const Id part = w.AddCollider(d);
    PhysicsWorld::BodyDesc still;
    // The second body rests at the origin like the first, so the part keeps overlapping the first
    // sphere wherever it is attached. Only ownership decides whether they pair.
    still.kinematic = true;
    still.useGravity = false;
    const Id other = w.AddBody(still);
    struct Case {
        const char* step;
        Id body;
        bool paired;
    };
    // The order matters: the cases share one world, and each starts from the attachment the
    // previous one left.
    const Case cases[] = {{"both on one body", a.body, false},
                          {"moved to another body", other, true},
                          {"left fixed", PhysicsWorld::kNone, true},
                          {"back on the first body", a.body, false},
                          {"once more on another body", other, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        w.AttachCollider(part, c.body, {});
        // The events read below are those of the second step, so a pair formed by the reattachment
        // must also have lasted. An Exit does not count as paired.
        w.Step(kDt);
        w.Step(kDt);
        bool paired = false;
        for (const Seen& s : Events(w))
            paired = paired || (s.phase != Phase::Exit && std::min(part, a.collider) == s.a &&
                                std::max(part, a.collider) == s.b);
        EXPECT_EQ(paired, c.paired);
    }
}

TEST(PhysicsWorld, DynamicBodyFallsAndLandsWithCollisionEnter) {
    PhysicsWorld w;
    // The ground is 1 thick and centred at -0.5, which puts its top at y = 0; the ball of radius
    // 0.5 must come to rest at y = 0.5.
    Id ground = FixedCollider(w, Box({10, 1, 10}), {0, -0.5f, 0});
    Mover ball = Body(w, Sphere(0.5f), {0, 3, 0}, false, true);
    bool entered = false;
    for (int i = 0; i < 150; ++i) {
        w.Step(kDt);
        for (int k = 0; k < w.EventCount(); ++k) {
            const auto& e = w.EventAt(k);
            if (e.phase != Phase::Enter) continue;
            entered = true;
            EXPECT_FALSE(e.trigger);
            // Stops the test before front() is called on an empty list.
            ASSERT_FALSE(e.contacts.empty());
            // The normal points from b towards a.
            float up = e.a == ball.collider ? 1.0f : -1.0f;
            EXPECT_NEAR(up, e.contacts.front().normal.y, 1e-3f);
            EXPECT_TRUE((e.a == ground && e.b == ball.collider) || (e.b == ground && e.a == ball.collider));
        }
    }
    EXPECT_TRUE(entered);
    EXPECT_NEAR(0.5f, w.BodyPose(ball.body).position.y, 0.05f);
}

TEST(PhysicsWorld, FastBodiesDoNotSkipThinTriggers) {
    // 0.02 thick trigger, bodies moving 2.5 units per step: no pose of theirs ever overlaps it.
    struct Case {
        const char* name;
        bool kinematic;
    };
    for (Case c : {Case{"kinematic", true}, Case{"dynamic", false}}) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        // Step poses fall at z = 5 and 7.5, where the sphere reaches 5.2 and begins at 7.3. The
        // trigger spans 6.19 to 6.21, inside that gap, so only the path between poses can meet it.
        Id thin = FixedCollider(w, Box({4, 4, 0.02f}), {0, 0, 6.2f}, true);
        Mover m = Body(w, Sphere(0.2f), {0, 0, 0}, c.kinematic, false);
        // 125 * 0.02 gives the same 2.5 units per step as the kinematic case.
        if (!c.kinematic) w.SetVelocity(m.body, {0, 0, 125});
        int enters = 0, exits = 0;
        for (int i = 0; i < 8; ++i) {
            if (c.kinematic) w.MoveBodyPosition(m.body, w.BodyPose(m.body).position + Vector3{0, 0, 2.5f});
            w.Step(kDt);
            for (const Seen& s : Events(w)) {
                EXPECT_TRUE(s.a == thin || s.b == thin);
                enters += s.phase == Phase::Enter;
                exits += s.phase == Phase::Exit;
            }
        }
        // Eight steps cover 20 units, so the body really has gone past and the single Enter was
        // not bought by stopping it.
        EXPECT_GT(w.BodyPose(m.body).position.z, 10.0f);
        EXPECT_EQ(1, enters);
        EXPECT_EQ(1, exits);
    }
}

TEST(PhysicsWorld, LayerMatrixDefaultsAndRefreshesExistingPairs) {
    PhysicsWorld w;
    // Layers 0 and 12 ignore each other from the start, and the answer must be the same in either
    // order of arguments.
    EXPECT_TRUE(w.GetIgnoreLayerCollision(0, 12));
    EXPECT_TRUE(w.GetIgnoreLayerCollision(12, 0));
    EXPECT_FALSE(w.GetIgnoreLayerCollision(0, 0));
    EXPECT_FALSE(w.GetIgnoreLayerCollision(3, 12));

    FixedCollider(w, Box({2, 2, 2}), {0, 0, 0}, true, 12);
    Body(w, Sphere(0.5f), {0, 0, 0}, true, false, 0);
    w.Step(kDt);
    EXPECT_EQ(0, w.EventCount());

    w.IgnoreLayerCollision(0, 12, false); // the pair already overlaps in the broadphase
    w.Step(kDt);
    ASSERT_EQ(1, w.EventCount());
    EXPECT_EQ(Phase::Enter, w.EventAt(0).phase);

    // Written with the layers swapped, as the setting is symmetric. Ignoring a touching pair
    // reports an Exit, unlike removing or disabling one of its colliders.
    w.IgnoreLayerCollision(12, 0, true);
    w.Step(kDt);
    ASSERT_EQ(1, w.EventCount());
    EXPECT_EQ(Phase::Exit, w.EventAt(0).phase);
}

TEST(PhysicsWorld, TriggerFlagSwitchEndsOneKindAndStartsTheOther) {
    PhysicsWorld w;
    Id block = FixedCollider(w, Box({2, 2, 2}), {0, 0, 0}, false);
    // The block's top is at y = 1 and the sphere's lowest point at 0.4, so they overlap from the
    // start. Without gravity, only the contact can move the ball.
    Mover m = Body(w, Sphere(0.5f), {0, 0.9f, 0}, false, false);
    w.Step(kDt);
    ASSERT_EQ(1, w.EventCount());
    EXPECT_FALSE(w.EventAt(0).trigger);

    w.SetTrigger(block, true);
    // The solid contact may have pushed the ball out, so it is put back to make sure the trigger
    // overlaps it in the next step.
    w.SetBodyPose(m.body, {{0, 0.9f, 0}, Quaternion::Identity()});
    w.Step(kDt);
    auto seen = Events(w);
    // One step gives two events for the same pair: the solid contact ends first, then the trigger
    // contact begins.
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(Phase::Exit, seen[0].phase);
    EXPECT_FALSE(seen[0].trigger);
    EXPECT_EQ(Phase::Enter, seen[1].phase);
    EXPECT_TRUE(seen[1].trigger);
}

TEST(PhysicsWorld, RemovedColliderEndsItsPairsSilently) {
    PhysicsWorld w;
    Id trigger = FixedCollider(w, Box({2, 2, 2}), {0, 0, 0}, true);
    Body(w, Sphere(0.5f), {0, 0, 0}, true, false);
    w.Step(kDt);
    ASSERT_EQ(1, w.EventCount());
    w.RemoveCollider(trigger);
    EXPECT_FALSE(w.IsCollider(trigger));
    w.Step(kDt);
    // The removed trigger gives no Exit, though the body is still where it was.
    EXPECT_EQ(0, w.EventCount());
    // A new collider never inherits the old id.
    Id again = FixedCollider(w, Box({2, 2, 2}), {0, 0, 0}, true);
    EXPECT_NE(trigger, again);
    w.Step(kDt);
    ASSERT_EQ(1, w.EventCount());
    EXPECT_EQ(Phase::Enter, w.EventAt(0).phase);
}

TEST(PhysicsWorld, QueriesHonourMasksTriggersAndBufferSize) {
    PhysicsWorld w;
    Id near = FixedCollider(w, Box({1, 1, 1}), {0, 0, 5}, false, 8);
    Id trig = FixedCollider(w, Box({1, 1, 1}), {0, 0, 10}, true, 9);
    Id far = FixedCollider(w, Box({1, 1, 1}), {0, 0, 15}, false, 9);
    Id off = FixedCollider(w, Box({1, 1, 1}), {5, 0, 5}, false, 8);

    PhysicsWorld::Hit hit;
    // The ray meets near faces at 4.5, 9.5 and 14.5 in turn; the box called off stands 5 units to
    // the side and is missed.
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, QueryTriggerInteraction::UseGlobal, &hit));
    EXPECT_EQ(near, hit.collider);
    EXPECT_NEAR(4.5f, hit.distance, 1e-3f);
    EXPECT_NEAR(-1.0f, hit.normal.z, 1e-3f);
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 9, QueryTriggerInteraction::UseGlobal, &hit));
    EXPECT_EQ(trig, hit.collider);
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 9, QueryTriggerInteraction::Ignore, &hit));
    EXPECT_EQ(far, hit.collider);
    // The range of 4.0 ends before the first face at 4.5.
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, kAllLayers, QueryTriggerInteraction::UseGlobal, &hit));
    // The global switch decides for UseGlobal calls only: with it off, such a ray skips the
    // trigger, while an explicit Collide still reports it.
    w.SetQueriesHitTriggers(false);
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 9, QueryTriggerInteraction::UseGlobal, &hit));
    EXPECT_EQ(far, hit.collider);
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 9, QueryTriggerInteraction::Collide, &hit));
    EXPECT_EQ(trig, hit.collider);
    w.SetQueriesHitTriggers(true);

    std::vector<PhysicsWorld::Hit> all;
    w.RaycastAll({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, QueryTriggerInteraction::UseGlobal, all);
    ASSERT_EQ(3u, all.size());
    EXPECT_EQ(near, all[0].collider);
    EXPECT_EQ(trig, all[1].collider);
    EXPECT_EQ(far, all[2].collider);

    // Sphere casts: nearest first, never past the buffer, colliders it starts in at distance 0.
    PhysicsWorld::Hit buffer[2];
    int n = w.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, kAllLayers, QueryTriggerInteraction::UseGlobal,
                         buffer, 2);
    // Three colliders lie on the path but the buffer holds two. The first distance is the face at
    // 4.5 less the radius, 4.0.
    ASSERT_EQ(2, n);
    EXPECT_EQ(near, buffer[0].collider);
    EXPECT_NEAR(4.0f, buffer[0].distance, 0.05f);
    EXPECT_EQ(trig, buffer[1].collider);
    n = w.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, 1 << 9, QueryTriggerInteraction::Ignore, buffer, 2);
    ASSERT_EQ(1, n);
    EXPECT_EQ(far, buffer[0].collider);
    // The cast starts at the centre of the near box, so that box is reported without any travel.
    n = w.SphereCast({0, 0, 5}, 0.5f, {0, 0, 1}, 1, 1 << 8, QueryTriggerInteraction::UseGlobal, buffer, 2);
    ASSERT_EQ(1, n);
    EXPECT_EQ(near, buffer[0].collider);
    EXPECT_EQ(0.0f, buffer[0].distance);

    n = w.BoxCast({-5, 0, 5}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, Quaternion::Identity(), 20, kAllLayers,
                  QueryTriggerInteraction::UseGlobal, buffer, 2);
    // Moving along +x at z = 5, the box's leading face starts at -4.5. It reaches near's side at
    // -0.5 after 4 units and off's side at 4.5 after 9, which sets the order.
    ASSERT_EQ(2, n);
    EXPECT_EQ(near, buffer[0].collider);
    EXPECT_EQ(off, buffer[1].collider);

    Id ids[8];
    n = w.OverlapSphere({0, 0, 7.5f}, 3.0f, kAllLayers, QueryTriggerInteraction::UseGlobal, ids, 8);
    // The sphere covers z = 4.5 to 10.5, which reaches the first two boxes and stops short of the
    // third at 14.5.
    ASSERT_EQ(2, n);
    EXPECT_EQ(near, ids[0]);
    EXPECT_EQ(trig, ids[1]);
    n = w.OverlapSphere({0, 0, 7.5f}, 3.0f, kAllLayers, QueryTriggerInteraction::Ignore, ids, 8);
    ASSERT_EQ(1, n);
    // The long box spans x = -0.5 to 5.5 and so touches both, but the last argument caps the
    // result at one.
    n = w.OverlapBox({2.5f, 0, 5}, {3, 0.1f, 0.1f}, Quaternion::Identity(), 1 << 8,
                     QueryTriggerInteraction::UseGlobal, ids, 1);
    EXPECT_EQ(1, n); // both layer-8 boxes touch it, the buffer holds one
}

TEST(PhysicsWorld, QueriesFindCollidersOnBodiesByPart) {
    PhysicsWorld w;
    PhysicsWorld::BodyDesc b;
    b.useGravity = false;
    Id body = w.AddBody(b);
    // One descriptor serves both parts: body and shape carry over, and just the pose, relative to
    // the body, and the layer change between the two calls.
    PhysicsWorld::ColliderDesc d;
    d.body = body;
    d.shape = Box({1, 1, 1});
    d.pose.position = {0, 0, 3};
    d.layer = 4;
    Id front = w.AddCollider(d);
    d.pose.position = {0, 0, -3};
    d.layer = 5;
    Id back = w.AddCollider(d);

    PhysicsWorld::Hit hit;
    ASSERT_TRUE(w.Raycast({0, 0, 10}, {0, 0, -1}, 100, kAllLayers, QueryTriggerInteraction::UseGlobal, &hit));
    EXPECT_EQ(front, hit.collider);
    // The mask is tested for each part, not for the body as a whole, so the ray passes through the
    // front part on layer 4 and finds the one behind it.
    ASSERT_TRUE(w.Raycast({0, 0, 10}, {0, 0, -1}, 100, 1 << 5, QueryTriggerInteraction::UseGlobal, &hit));
    EXPECT_EQ(back, hit.collider);
    // The back part's facing side is at z = -2.5, which is 12.5 from the start at 10.
    EXPECT_NEAR(12.5f, hit.distance, 1e-3f);
}

TEST(PhysicsWorld, ConstraintsHoldFrozenAxes) {
    PhysicsWorld w;
    Mover m = Body(w, Sphere(0.5f), {1, 2, 3}, false, true);
    // Set before the velocities, so the frozen axes must hold against an upward speed of 5,
    // gravity and a spin.
    w.SetConstraints(m.body, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    w.SetVelocity(m.body, {1, 5, 0});
    w.SetAngularVelocity(m.body, {0, 3, 0});
    for (int i = 0; i < 10; ++i)
        w.Step(kDt);
    PhysicsPose p = w.BodyPose(m.body);
    EXPECT_FLOAT_EQ(2.0f, p.position.y);
    // The free axis still moves: 1 + 1 * 0.02 * 10 steps = 1.2.
    EXPECT_NEAR(1.2f, p.position.x, 1e-3f);
    EXPECT_TRUE(p.rotation == Quaternion::Identity());
    EXPECT_EQ(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation,
              w.Constraints(m.body));
}

TEST(PhysicsWorld, ForceModes) {
    struct Case {
        ForceMode mode;
        float expectedVelocity; // after one step, mass 2, vector (0,0,4)
    };
    // Force gives 4 / 2 * 0.02 = 0.04, Acceleration leaves out the mass for 0.08, Impulse leaves
    // out the time for 4 / 2 = 2, and VelocityChange leaves out both for 4.
    for (Case c : {Case{ForceMode::Force, 4.0f / 2.0f * kDt}, Case{ForceMode::Acceleration, 4.0f * kDt},
                   Case{ForceMode::Impulse, 2.0f}, Case{ForceMode::VelocityChange, 4.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PhysicsWorld w;
        Mover m = Body(w, Sphere(0.5f), {0, 0, 0}, false, false);
        // With a mass of 1, Force and Acceleration would give the same result, as would Impulse
        // and VelocityChange.
        w.SetMass(m.body, 2.0f);
        w.AddForce(m.body, {0, 0, 4}, c.mode);
        w.Step(kDt);
        EXPECT_NEAR(c.expectedVelocity, w.Velocity(m.body).z, 1e-4f);
        w.Step(kDt); // a force lasts one step
        // If the force were kept, the second step would double the Force result to 0.08.
        EXPECT_NEAR(c.expectedVelocity, w.Velocity(m.body).z, 1e-4f);
    }
}

TEST(PhysicsWorld, HingeKeepsTwoBodiesTogether) {
    PhysicsWorld w;
    // The upper box is kinematic, so it holds its place and the lower one hangs from it.
    Mover upper = Body(w, Box({0.2f, 1, 0.2f}), {0, 2, 0}, true, false);
    Mover lower = Body(w, Box({0.2f, 1, 0.2f}), {0, 1, 0}, false, true);
    PhysicsWorld::JointDesc j;
    j.kind = PhysicsWorld::JointKind::Hinge;
    j.bodyA = lower.body;
    j.bodyB = upper.body;
    // Given in the space of bodyA: half a unit above the lower box's centre at y = 1, which is y =
    // 1.5 in the world, where the two boxes meet.
    j.anchor = {0, 0.5f, 0};
    j.axis = {1, 0, 0};
    Id joint = w.AddJoint(j);
    ASSERT_TRUE(w.IsJoint(joint));
    // The push along z is at right angles to the hinge axis x, so the swing stays in the plane x =
    // 0.
    w.SetVelocity(lower.body, {0, 0, 3});
    for (int i = 0; i < 50; ++i)
        w.Step(kDt);
    // The lower piece swings about the anchor at (0, 1.5, 0) and stays one half-length from it.
    Vector3 p = w.BodyPose(lower.body).position;
    EXPECT_NEAR(0.5f, Vector3::Distance(p, {0, 1.5f, 0}), 0.05f);
    EXPECT_NEAR(0.0f, p.x, 0.01f);
    // Removing either end must take the joint with it, while the removed body's collider lives on
    // without a body.
    w.RemoveBody(upper.body);
    EXPECT_FALSE(w.IsJoint(joint));
    EXPECT_TRUE(w.IsCollider(upper.collider)); // left behind, fixed
}

namespace {

// True only if the expected collider is the nearest hit within 20 units along +z. It is false both
// on a miss and when something else is in front.
bool RayHits(const PhysicsWorld& w, Vector3 from, Id expected) {
    PhysicsWorld::Hit hit;
    return w.Raycast(from, {0, 0, 1}, 20, kAllLayers, QueryTriggerInteraction::Collide, &hit) &&
           hit.collider == expected;
}

// Looks at the latest step alone and accepts any phase, so a false result also means there was no
// Exit.
bool Involves(const PhysicsWorld& w, Id collider) {
    for (const Seen& s : Events(w))
        if (s.a == collider || s.b == collider) return true;
    return false;
}

} // namespace

TEST(PhysicsWorld, DisabledColliderLeavesContactsAndQueriesAtOnceAndComesBackWhereItIsPut) {
    // A fixed trigger, a fixed solid, and a trigger and a solid riding on a kinematic body, each first
    // touching a kinematic probe sphere at the origin.
    struct Case {
        const char* name;
        bool trigger;
        bool onBody;
    };
    for (const Case& k : {Case{"fixed trigger", true, false}, Case{"fixed solid", false, false},
                          Case{"trigger on a body", true, true}, Case{"solid on a body", false, true}}) {
        SCOPED_TRACE(k.name);
        PhysicsWorld w;
        // The probe is a trigger too, so it registers a contact with the solid boxes as well as
        // the trigger ones.
        Mover probe = Body(w, Sphere(0.5f), {0, 0, 0}, true, false, 0, true);
        PhysicsWorld::ColliderDesc d;
        d.shape = Box({1, 1, 1});
        d.trigger = k.trigger;
        if (k.onBody) {
            PhysicsWorld::BodyDesc b;
            b.useGravity = false;
            b.kinematic = true;
            d.body = w.AddBody(b);
            // A second solid keeps the body's compound from going empty.
            PhysicsWorld::ColliderDesc other = d;
            other.trigger = false;
            // Five units up, out of reach of the probe and of the casts below.
            other.pose.position = {0, 5, 0};
            w.AddCollider(other);
        }
        Id c = w.AddCollider(d);
        // Taken while the collider is enabled; disabled ones keep their id but are left out of the
        // count.
        const int count = w.ColliderCount();
        w.Step(kDt);
        ASSERT_TRUE(Involves(w, c));
        // At this offset the box face at z = -0.5 lies just in front of the probe's surface at
        // about -0.48, so the box is hit first. Once it is disabled, the same ray must find the
        // probe.
        ASSERT_TRUE(RayHits(w, {0.1f, 0.1f, -5}, c));
        PhysicsWorld::Hit hits[4];
        // Through a corner of the box, clear of the probe.
        const Vector3 corner{0.45f, 0.45f, -5};
        // The corner is about 0.64 from the z axis, beyond the probe's 0.5 plus the cast's 0.05,
        // so the box is the one hit.
        ASSERT_EQ(1, w.SphereCast(corner, 0.05f, {0, 0, 1}, 10, kAllLayers, QueryTriggerInteraction::Collide,
                                  hits, 4));

        w.DisableCollider(c);
        EXPECT_TRUE(w.IsCollider(c));
        EXPECT_FALSE(w.IsColliderEnabled(c));
        EXPECT_EQ(count - 1, w.ColliderCount());
        Id ids[4];
        int n = w.OverlapSphere({0, 0, 0}, 0.6f, kAllLayers, QueryTriggerInteraction::Collide, ids, 4);
        ASSERT_EQ(1, n); // only the probe, before any step
        EXPECT_EQ(probe.collider, ids[0]);
        EXPECT_TRUE(RayHits(w, {0.1f, 0.1f, -5}, probe.collider));
        EXPECT_EQ(0, w.SphereCast(corner, 0.05f, {0, 0, 1}, 10, kAllLayers, QueryTriggerInteraction::Collide,
                                  hits, 4));
        w.Step(kDt);
        EXPECT_FALSE(Involves(w, c));       // no exit: it simply went away
        w.IgnoreLayerCollision(3, 4, true); // re-enters every pair, but not a disabled collider
        w.Step(kDt);
        EXPECT_FALSE(Involves(w, c));
        EXPECT_FALSE(RayHits(w, {0.1f, 0.1f, -5}, c));

        // Back at a new place: found there at once, and no longer at the old one.
        d.pose.position = {10, 0, 0};
        // Enabling takes a full descriptor, so the collider comes back with the pose given here
        // and not the one it had when it was disabled.
        ASSERT_TRUE(w.EnableCollider(c, d));
        EXPECT_TRUE(w.IsColliderEnabled(c));
        EXPECT_EQ(count, w.ColliderCount());
        EXPECT_TRUE(RayHits(w, {10.2f, 0.2f, -5}, c));
        EXPECT_FALSE(RayHits(w, {0.1f, 0.1f, -5}, c));
        EXPECT_EQ(0, w.SphereCast(corner, 0.05f, {0, 0, 1}, 10, kAllLayers, QueryTriggerInteraction::Collide,
                                  hits, 4));
        // The bounds follow at once, before any step has run.
        EXPECT_NEAR(10.0f, w.ColliderBounds(c).center.x, 1e-4f);
        w.Step(kDt);
        EXPECT_FALSE(Involves(w, c));
        // And back onto the probe: a fresh enter.
        w.SetColliderPose(c, {});
        w.Step(kDt);
        // Checked first so that EventAt(0) is not read from an empty list.
        ASSERT_TRUE(Involves(w, c));
        EXPECT_EQ(Phase::Enter, w.EventAt(0).phase);
    }
}

TEST(PhysicsWorld, ColliderDisabledAndEnabledBeforeTheStepKeepsItsPairsUnlessItChanged) {
    PhysicsWorld w;
    Id trigger = FixedCollider(w, Box({2, 2, 2}), {0, 0, 0}, true);
    Mover probe = Body(w, Sphere(0.5f), {0, 0, 0}, true, false);
    // Matches what FixedCollider built above, so enabling with it counts as no change.
    PhysicsWorld::ColliderDesc d;
    d.shape = Box({2, 2, 2});
    d.trigger = true;
    w.Step(kDt);
    ASSERT_EQ(1, w.EventCount());
    ASSERT_EQ(Phase::Enter, w.EventAt(0).phase);

    // Unchanged: the pair goes on, no exit and no second enter.
    w.DisableCollider(trigger);
    ASSERT_TRUE(w.EnableCollider(trigger, d));
    w.Step(kDt);
    ASSERT_EQ(1, w.EventCount());
    // The world compares at the next step, so leaving and returning in between goes unnoticed.
    EXPECT_EQ(Phase::Stay, w.EventAt(0).phase);

    // Changed while in: it counts as having left and come back, so the pair starts over.
    w.DisableCollider(trigger);
    ASSERT_TRUE(w.EnableCollider(trigger, d));
    // The larger box still overlaps the probe, so the new Enter comes from the change and not from
    // a gap in contact. No Exit goes with it.
    w.SetColliderShape(trigger, Box({3, 3, 3}));
    w.Step(kDt);
    ASSERT_EQ(1, w.EventCount());
    EXPECT_EQ(Phase::Enter, w.EventAt(0).phase);

    // Moved away once back in (a pooled piece placed elsewhere): its old pair ends silently.
    w.DisableCollider(trigger);
    ASSERT_TRUE(w.EnableCollider(trigger, d));
    w.SetColliderPose(trigger, {{0, 0, 20}, Quaternion::Identity()});
    w.Step(kDt);
    // Twenty units away the pair is over. Moving an enabled collider away normally gives an Exit,
    // but the disabling earlier in the same interval suppresses it.
    EXPECT_EQ(0, w.EventCount());

    // Disabled over a step: the pair ended, so coming back is a new enter.
    w.SetColliderPose(trigger, {});
    w.Step(kDt);
    ASSERT_EQ(1, w.EventCount());
    w.DisableCollider(trigger);
    w.Step(kDt);
    // This step applies the disabling, so unlike the first case the pair can't be resumed
    // afterwards.
    EXPECT_EQ(0, w.EventCount());
    ASSERT_TRUE(w.EnableCollider(trigger, d));
    w.Step(kDt);
    ASSERT_EQ(1, w.EventCount());
    EXPECT_EQ(Phase::Enter, w.EventAt(0).phase);
    EXPECT_EQ(std::min(trigger, probe.collider), w.EventAt(0).a);
    EXPECT_EQ(std::max(trigger, probe.collider), w.EventAt(0).b);
}

TEST(PhysicsWorld, DisabledCollidersCanBeRemovedAndOutliveTheirBody) {
    PhysicsWorld w;
    Body(w, Sphere(0.5f), {0, 0, 0}, true, false);
    Id leaving = FixedCollider(w, Box({1, 1, 1}), {0, 0, 0}, true);
    Id parked = FixedCollider(w, Box({1, 1, 1}), {0, 0, 0}, true);
    w.Step(kDt);
    // Each trigger pairs with the sphere; the two triggers, both fixed, make no pair with each
    // other.
    ASSERT_EQ(2, w.EventCount());
    w.DisableCollider(parked);
    // After this step one collider has fully left. The other is disabled and removed with no step
    // in between, so both routes to removal are covered.
    w.Step(kDt);
    w.DisableCollider(leaving);
    w.RemoveCollider(leaving); // before its leaving was applied
    w.RemoveCollider(parked);
    EXPECT_FALSE(w.IsCollider(leaving));
    EXPECT_FALSE(w.IsCollider(parked));
    // Just the sphere's collider remains.
    EXPECT_EQ(1, w.ColliderCount());
    PhysicsWorld::ColliderDesc d;
    d.shape = Box({1, 1, 1});
    EXPECT_FALSE(w.EnableCollider(parked, d)); // gone: the caller adds it anew
    w.Step(kDt);
    EXPECT_EQ(0, w.EventCount());

    // A disabled collider of a body that goes away stays where the body left it, fixed.
    PhysicsWorld::BodyDesc b;
    b.pose.position = {5, 0, 0};
    b.useGravity = false;
    Id body = w.AddBody(b);
    d.body = body;
    d.pose.position = {0, 0, 3};
    // Its pose is relative to the body at x = 5, which puts it at (5, 0, 3) in the world.
    Id rider = w.AddCollider(d);
    w.DisableCollider(rider);
    w.RemoveBody(body);
    // RemoveBody must reach disabled colliders as well, or this one would keep the id of a body
    // that no longer exists.
    EXPECT_EQ(PhysicsWorld::kNone, w.ColliderBody(rider));
    EXPECT_NEAR(5.0f, w.ColliderBounds(rider).center.x, 1e-4f);
    EXPECT_NEAR(3.0f, w.ColliderBounds(rider).center.z, 1e-4f);
    d.body = PhysicsWorld::kNone;
    // With no body the pose is read as a world pose, so the same place is now written as (5, 0,
    // 3).
    d.pose.position = {5, 0, 3};
    ASSERT_TRUE(w.EnableCollider(rider, d));
    EXPECT_TRUE(RayHits(w, {5, 0, -5}, rider));
}

TEST(PhysicsWorld, ALevelsWorthOfPiecesPlacedAtOnceAreAllFoundAfterTheTreesAreRebuilt) {
    PhysicsWorld w;
    std::vector<Id> pieces;
    for (int i = 0; i < 150; ++i)
        pieces.push_back(FixedCollider(w, Box({1, 1, 1}), {0, 0, 2.0f * static_cast<float>(i)}, true));
    // The probe reaches z = -0.75 and the first piece begins at -0.5, so this first step starts
    // without contact.
    Mover probe = Body(w, Sphere(0.25f), {0, 0, -1}, true, false);
    w.Step(kDt);
    // Moved all together (the next level), then the probe walks the track: one enter per piece.
    for (int i = 0; i < 150; ++i)
        w.SetColliderPose(pieces[i], {{0, 0, 2.0f * static_cast<float>(i) + 1.0f}, Quaternion::Identity()});
    // One counter per piece, at the same index as its id in pieces.
    std::vector<int> enters(pieces.size(), 0);
    // The pieces are 1 deep with gaps of 1, and the probe is 0.5 wide, so it leaves one before it
    // meets the next. The last piece ends at 299.5, before the walk does. Steps of 0.25 are exact
    // in binary, so the sum does not drift.
    for (float z = -1; z < 302; z += 0.25f) {
        w.MoveBodyPosition(probe.body, {0, 0, z});
        w.Step(kDt);
        for (const Seen& s : Events(w)) {
            if (s.phase != Phase::Enter) continue;
            Id piece = s.a == probe.collider ? s.b : s.a;
            auto it = std::find(pieces.begin(), pieces.end(), piece);
            // An Enter for something other than a piece fails here, before the iterator is used as
            // an index.
            ASSERT_NE(pieces.end(), it);
            ++enters[it - pieces.begin()];
        }
    }
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(1, enters[i]);
        PhysicsWorld::Hit hit;
        // A ray straight down at the new centre shows that queries agree with the contacts about
        // where the piece now is.
        ASSERT_TRUE(w.Raycast({0, 5, 2.0f * static_cast<float>(i) + 1.0f}, {0, -1, 0}, 10, kAllLayers,
                              QueryTriggerInteraction::Collide, &hit));
        EXPECT_EQ(pieces[i], hit.collider);
    }
}

// Fixed pieces placed between two steps enter the Bullet world together at the next step or query:
// whatever happened to them before that (moved, removed, put on a body, switched off) is what the
// queries and the first step see.
TEST(PhysicsWorld, FixedPiecesPlacedBetweenStepsAreSeenAsTheirLastChangeLeftThem) {
    // Four pieces each get a different change before any step or query has run; the rest serve as
    // the control.
    PhysicsWorld w;
    std::vector<Id> pieces;
    auto z = [](int i) { return 2.0f * static_cast<float>(i); };
    for (int i = 0; i < 200; ++i)
        pieces.push_back(FixedCollider(w, Box({1, 1, 1}), {0, 0, z(i)}, true));
    // Held at y = 50, well out of reach of both the walking probe and the rays cast from y = 5.
    Mover carrier = Body(w, Sphere(0.1f), {0, 50, 0}, true, false);
    w.SetColliderPose(pieces[10], {{5, 0, z(10)}, Quaternion::Identity()});
    w.RemoveCollider(pieces[20]);
    w.AttachCollider(pieces[30], carrier.body, {});
    w.DisableCollider(pieces[40]);
    auto hitAt = [&](Vector3 from) {
        PhysicsWorld::Hit hit;
        // Casts 10 units down and returns kNone on a miss, so an expected absence can be compared
        // like an id.
        return w.Raycast(from, {0, -1, 0}, 10, kAllLayers, QueryTriggerInteraction::Collide, &hit)
                   ? hit.collider
                   : PhysicsWorld::kNone;
    };
    EXPECT_EQ(pieces[0], hitAt({0, 5, z(0)})) << "a query before any step sees the pieces";
    EXPECT_EQ(pieces[10], hitAt({5, 5, z(10)}));
    EXPECT_EQ(PhysicsWorld::kNone, hitAt({0, 5, z(10)}));
    EXPECT_EQ(PhysicsWorld::kNone, hitAt({0, 5, z(20)}));
    EXPECT_EQ(PhysicsWorld::kNone, hitAt({0, 5, z(30)}));
    EXPECT_EQ(PhysicsWorld::kNone, hitAt({0, 5, z(40)}));
    // More arrive after the query, before the first step; a probe then walks the track.
    for (int i = 200; i < 260; ++i)
        pieces.push_back(FixedCollider(w, Box({1, 1, 1}), {0, 0, z(i)}, true));
    Mover probe = Body(w, Sphere(0.25f), {0, 0, -1}, true, false);
    std::vector<int> enters(pieces.size(), 0);
    // The walk runs past the last piece, whose far face is at 2 * 259 + 0.5 = 518.5.
    for (float at = -1; at < z(260); at += 0.25f) {
        w.MoveBodyPosition(probe.body, {0, 0, at});
        w.Step(kDt);
        for (const Seen& s : Events(w)) {
            const Id piece = s.a == probe.collider ? s.b : s.a;
            auto it = std::find(pieces.begin(), pieces.end(), piece);
            if (s.phase == Phase::Enter && it != pieces.end()) ++enters[it - pieces.begin()];
        }
    }
    for (int i = 0; i < 260; ++i) {
        SCOPED_TRACE(i);
        // Piece 10 stands aside at x = 5, 20 is removed, 30 rides the carrier and 40 is still
        // disabled, so the probe must not enter these four.
        EXPECT_EQ(i == 10 || i == 20 || i == 30 || i == 40 ? 0 : 1, enters[i]);
    }
    // The box, with its top at 50.5, encloses the carrier's sphere of radius 0.1, so the ray from
    // 55 meets the piece first.
    EXPECT_EQ(pieces[30], hitAt({0, 55, 0})) << "the piece put on a body rides with it";
}

// Bullet's blocks come from the free lists: the pairs a body makes and drops as it passes a row of
// boxes reuse the blocks let go before (a second pass takes no new ones), and a world let go returns
// every block it held.
TEST(PhysicsWorld, BulletBlocksAreReusedAndAllReturnedWithTheWorld) {
    // A baseline is needed because the counters are not tied to this world and may already be
    // above zero.
    const bulletmemory::Counts before = bulletmemory::CountsNow();
    // Declared outside the inner block so that the numbers can still be compared after the world
    // is destroyed.
    std::size_t afterFirstPass = 0, afterSecondPass = 0;
    {
        PhysicsWorld w;
        for (int i = 0; i < 20; ++i)
            FixedCollider(w, Box({1, 1, 1}), {0, 0, 2.0f * static_cast<float>(i)});
        // Two solids make the body a compound, whose pairs with the boxes are made and dropped in turn.
        Mover runner = Body(w, Box({1, 1, 1}), {0, 0, -2}, true, false);
        PhysicsWorld::ColliderDesc second;
        second.shape = Box({0.5f, 0.5f, 0.5f});
        second.body = runner.body;
        // The second box spans y = 0.75 to 1.25 and passes above the row, whose tops are at 0.5.
        second.pose.position = {0, 1, 0};
        w.AddCollider(second);
        auto pass = [&] {
            // The runner goes from z = -2 to -2 + 0.42 * 100 = 40. Its rear face ends at 39.5,
            // past the last box's end at 38.5, so the pairs made on the way can be dropped again.
            for (int step = 0; step <= 100; ++step) {
                PhysicsPose pose;
                pose.position = {0, 0, -2.0f + 0.42f * static_cast<float>(step)};
                w.SetBodyPose(runner.body, pose);
                w.Step(kDt);
            }
        };
        pass();
        const bulletmemory::Counts first = bulletmemory::CountsNow();
        // Blocks in use plus blocks waiting is everything taken so far. Reuse only moves a block
        // from one figure to the other, so the sum grows only when a new block is taken.
        afterFirstPass = first.inUse + first.waiting;
        EXPECT_GT(first.waiting, 0u) << "the dropped pairs' blocks wait on the lists";
        // Starts again from the same first pose and repeats the same positions, so it needs no
        // more pairs at once than the first pass.
        pass();
        const bulletmemory::Counts again = bulletmemory::CountsNow();
        afterSecondPass = again.inUse + again.waiting;
    }
    EXPECT_EQ(afterSecondPass, afterFirstPass) << "the second pass took new blocks";
    // Compares just the blocks in use, since returned ones may stay waiting on the free lists
    // after the world is gone.
    EXPECT_EQ(bulletmemory::CountsNow().inUse, before.inUse);
}
