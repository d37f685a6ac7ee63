/*
 * Casts rays, spheres and boxes through the static Physics calls and checks which colliders come
 * back, in what order and at what distance. Three of the tests share one row of boxes along +z,
 * built by Track after the Engine exists, and the last builds its own scaled capsule. None of them
 * steps the engine, so the queries must see objects as soon as they are created. Expected
 * distances follow from the box faces, less the radius or half-size of the swept shape.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <array>

using namespace engine;
using namespace physicstest;

namespace {

// Road pieces on layers 8 and 9 along +z, a prop on layer 3 and a trigger on layer 9.
struct Track {
    // Near faces lie at the centre minus half the depth: road8 at z = 3.5, gate9 at 5.95, road9 at
    // 7.5 and prop3 at 11.5. The gate is declared last but stands second in the row, so a result
    // in creation order would fail the checks.
    SceneObject* road8;
    SceneObject* road9;
    SceneObject* prop3;
    SceneObject* gate9;
    Track()
        : road8(BoxAt("road8", {0, 0, 4}, {2, 2, 1}, false, 8)),
          road9(BoxAt("road9", {0, 0, 8}, {2, 2, 1}, false, 9)),
          prop3(BoxAt("prop3", {0, 0, 12}, {2, 2, 1}, false, 3)),
          gate9(BoxAt("gate9", {0, 0, 6}, {2, 2, 0.1f}, true, 9)) {}
    static Collider* Of(SceneObject* o) { return o->GetComponent<Collider>(); }
};

} // namespace

TEST(PhysicsQueries, RaycastsHonourMaskTriggersAndDistance) {
    Engine eng;
    Track t;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit)); // direction need not be unit length
    EXPECT_EQ(Track::Of(t.road8), hit.collider);
    EXPECT_NEAR(3.5f, hit.distance, 1e-3f);
    EXPECT_EQ((Vector3{0, 0, 3.5f}), hit.point);
    EXPECT_EQ(t.road8, hit.GetSceneObject());

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 3));
    EXPECT_EQ(Track::Of(t.prop3), hit.collider);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 9));
    EXPECT_EQ(Track::Of(t.gate9), hit.collider);
    // The same mask now passes over the gate at 5.95 and goes on to the solid road9 at 7.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 9, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(Track::Of(t.road9), hit.collider);
    // The range of 3.0 ends half a unit before the first face at 3.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})); // no direction, no hit

    // This switch is global and affects calls that name no trigger rule, so it is set back before
    // the next query counts the gate again.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(3u, Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size());
    Physics::SetQueriesHitTriggers(true);
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(4u, all.size());
    EXPECT_EQ(Track::Of(t.road8), all[0].collider);
    EXPECT_EQ(Track::Of(t.gate9), all[1].collider);
    EXPECT_EQ(Track::Of(t.road9), all[2].collider);
    EXPECT_EQ(Track::Of(t.prop3), all[3].collider);

    // Four colliders lie on the ray but the array holds two, so the count is capped at 2 and the
    // nearest two are kept.
    std::array<RaycastHit, 2> two;
    EXPECT_EQ(2, Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, two));
    EXPECT_EQ(Track::Of(t.gate9), two[1].collider);
}

TEST(PhysicsQueries, SphereCastIntoAFixedBufferWithAMask) {
    Engine eng;
    Track t;
    // The camera's cast: eight records, layers 8 and 9 only.
    std::array<RaycastHit, 8> hits;
    const int roads = (1 << 8) | (1 << 9);
    int n = Physics::SphereCastNonAlloc({0, 0, 0}, 1.0f, {0, 0, 1}, hits, 20, roads);
    // The mask leaves out prop3. The sphere touches a face one radius early: road8 at 3.5 - 1 =
    // 2.5, the gate at 4.95 and road9 at 6.5.
    ASSERT_EQ(3, n);
    EXPECT_EQ(Track::Of(t.road8), hits[0].collider);
    EXPECT_NEAR(2.5f, hits[0].distance, 0.05f);
    EXPECT_EQ(Track::Of(t.gate9), hits[1].collider);
    EXPECT_EQ(Track::Of(t.road9), hits[2].collider);

    // A buffer smaller than the hits keeps the nearest and leaves the rest of memory alone.
    std::array<RaycastHit, 3> small;
    // A distance no cast would give marks the record just outside the two-element span, so a write
    // past the span would show.
    small[2].distance = -7.0f;
    EXPECT_EQ(2,
              Physics::SphereCastNonAlloc({0, 0, 0}, 1.0f, {0, 0, 1}, std::span(small).first(2), 20, roads));
    EXPECT_EQ(Track::Of(t.gate9), small[1].collider);
    EXPECT_EQ(-7.0f, small[2].distance);

    // First contact comes at 2.5, beyond the range of 2.0.
    EXPECT_EQ(0, Physics::SphereCastNonAlloc({0, 0, 0}, 1.0f, {0, 0, 1}, hits, 2.0f, roads)); // too short
    n = Physics::SphereCastNonAlloc({0, 0, 0}, 1.0f, {0, 0, 1}, hits, 20, roads,
                                    QueryTriggerInteraction::Ignore);
    EXPECT_EQ(2, n);

    // Starting inside a collider reports it at distance 0.
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 4}, 0.2f, {0, 0, 1}, hit, 1, 1 << 8));
    EXPECT_EQ(Track::Of(t.road8), hit.collider);
    EXPECT_EQ(0.0f, hit.distance);

    EXPECT_EQ(4u, Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20).size());
}

TEST(PhysicsQueries, OverlapsAndBoxCasts) {
    Engine eng;
    Track t;
    auto around = Physics::OverlapSphere({0, 0, 6}, 2.6f);
    // The sphere spans z = 3.4 to 8.6, which takes in road8, the gate and road9 but stops short of
    // prop3 at 11.5.
    ASSERT_EQ(3u, around.size());
    around = Physics::OverlapSphere({0, 0, 6}, 2.6f, 1 << 8);
    ASSERT_EQ(1u, around.size());
    EXPECT_EQ(Track::Of(t.road8), around[0]);
    EXPECT_EQ(2u,
              Physics::OverlapSphere({0, 0, 6}, 2.6f, kAllLayers, QueryTriggerInteraction::Ignore).size());

    std::array<Collider*, 1> one{};
    // Three colliders overlap, yet the return value is the number written, not the number found.
    EXPECT_EQ(1, Physics::OverlapSphereNonAlloc({0, 0, 6}, 2.6f, one));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 12}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({0, 5, 12}, 0.1f));

    // A turned box reaches what an upright one misses.
    Vector3 half{3, 0.1f, 0.1f};
    // Upright, the box covers only z = 9.9 to 10.1, inside the gap between road9 (ends at 8.5) and
    // prop3 (starts at 11.5). Turned by 90 degrees its long side spans z = 7 to 13 and meets both.
    EXPECT_EQ(0u, Physics::OverlapBox({0, 0, 10}, half).size());
    EXPECT_EQ(2u, Physics::OverlapBox({0, 0, 10}, half, Quaternion::Euler(0, 90, 0), kAllLayers,
                                      QueryTriggerInteraction::Ignore)
                      .size());

    RaycastHit hit;
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Quaternion::Identity(), 20,
                                 1 << 9, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(Track::Of(t.road9), hit.collider);
    // The leading face starts at 0.5 and road9 begins at 7.5, so the box travels 7.0.
    EXPECT_NEAR(7.0f, hit.distance, 0.05f);
    EXPECT_EQ(4u, Physics::BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}).size());
    std::array<RaycastHit, 2> two;
    EXPECT_EQ(2, Physics::BoxCastNonAlloc({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, two));
}

TEST(PhysicsQueries, ScaledAndOffsetShapes) {
    Engine eng;
    auto* o = SceneObject::Create("pillar");
    o->GetTransform()->SetPosition({0, 0, 10});
    o->GetTransform()->SetLocalScale({2, 2, 2});
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4.0f);
    capsule->SetDirection(0); // lying along x
    capsule->SetCenter({0, 1, 0});
    RaycastHit hit;
    // Centre at y = 2 after scale; radius 1; reaches x = +-4 (the caps start at +-3).
    ASSERT_TRUE(Physics::Raycast({2.5f, 2, 0}, {0, 0, 1}, hit));
    // x = 2.5 is on the straight part, where the surface is one radius in front of the axis: 10 -
    // 1 = 9.
    EXPECT_NEAR(9.0f, hit.distance, 0.05f);
    EXPECT_FALSE(Physics::Raycast({4.5f, 2, 0}, {0, 0, 1}));
    // The capsule's lowest point is y = 2 - 1 = 1, so a ray at 0.5 passes beneath it.
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}));
    Bounds b = capsule->GetBounds();
    // Half the scaled height, 4 * 2 / 2 = 4, already includes the round caps.
    EXPECT_NEAR(4.0f, b.extents.x, 0.05f);
    EXPECT_NEAR(1.0f, b.extents.y, 0.05f);
    capsule->SetDirection(5); // refused
    EXPECT_EQ(0, capsule->Direction());
}
