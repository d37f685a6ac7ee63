/*
 * Checks the helpers that pick colliders by their distance from a point, filter them by tag and
 * switch whole lists on or off. The fixture keeps an engine alive for each test, and its At method
 * makes the tagged sphere colliders that the lists are built from. The expected picks depend on
 * list order for ties, and on seeding the shared random generator again for the random ones.
 */
#include "game/framework/ColliderExt.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace StudioZorvik;
using engine::Collider;
using engine::Vector3;

namespace {
struct ColliderExtFixture : ::testing::Test {
    engine::Engine eng;
    void SetUp() override { engine::Log::SetStderr(false); }
    Collider* At(Vector3 p, const std::string& tag = "Untagged") {
        auto* o = engine::SceneObject::Create("c");
        o->SetTag(tag);
        o->GetTransform()->SetPosition(p);
        return o->AddComponent<engine::SphereCollider>();
    }
};
} // namespace

// The three tie colliders all lie 5 from the origin, with near at 1 and mid at 3. The furthest is
// therefore tieA only because it is listed first; the two-element lists below turn the order round
// to show that position in the list decides.
TEST_F(ColliderExtFixture, ClosestAndFurthestTakeTheEarliestOnTies) {
    Collider* tieA = At({0, 0, 5});
    Collider* near = At({1, 0, 0}, "Enemy");
    Collider* tieB = At({5, 0, 0});
    Collider* mid = At({0, 3, 0}, "Enemy");
    Collider* tieC = At({0, -5, 0});
    const std::vector<Collider*> all{tieA, near, tieB, mid, tieC};

    EXPECT_EQ(ColliderExt::GetClosestCollider(all, Vector3::Zero()), near);
    EXPECT_EQ(ColliderExt::GetFurthestCollider(all, Vector3::Zero()), tieA);
    EXPECT_EQ(ColliderExt::GetClosestCollider(std::vector<Collider*>{tieB, tieA}, Vector3::Zero()), tieB);
    EXPECT_EQ(ColliderExt::GetFurthestCollider(std::vector<Collider*>{tieC, tieB}, Vector3::Zero()), tieC);
    EXPECT_EQ(ColliderExt::GetClosestCollider(all, {1, 0, 0}, "Enemy"), near);
    // From (0, 4, 0) mid is 1 away and near about 4.1, so the pick changes with the point although
    // the tag is the same.
    EXPECT_EQ(ColliderExt::GetClosestCollider(all, {0, 4, 0}, "Enemy"), mid);
    EXPECT_EQ(ColliderExt::GetClosestCollider(all, Vector3::Zero(), "Player"), nullptr);
    EXPECT_EQ(ColliderExt::GetClosestCollider(std::vector<Collider*>{}, Vector3::Zero()), nullptr);
    EXPECT_EQ(ColliderExt::GetFurthestCollider(std::vector<Collider*>{}, Vector3::Zero()), nullptr);
    EXPECT_EQ(ColliderExt::FilterCollider(all, "Enemy"), (std::vector<Collider*>{near, mid}));
}

// The colliders lie 9, 1 and 4 away and are listed unsorted, so an index taken from the unsorted
// list would give the wrong one.
TEST_F(ColliderExtFixture, RandomPicksAmongTheSortedColliders) {
    Collider* far = At({0, 0, 9});
    Collider* near = At({0, 0, 1});
    Collider* mid = At({0, 0, 4});
    const std::vector<Collider*> all{far, near, mid};
    const std::vector<Collider*> ascending{near, mid, far};

    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        // Draws the number that the helper will draw, which works because the same seed is set
        // again before each call. An index of 1 gives mid from both helpers; an index of 5 is past
        // the three colliders, and the result falls back to the very closest or furthest.
        const int index = engine::Random::Range(0, 10);
        engine::Random::InitState(seed);
        Collider* close = ColliderExt::GetRandomCloseCollider(all, Vector3::Zero(), 10);
        EXPECT_EQ(close, index < 3 ? ascending[index] : near);

        engine::Random::InitState(seed);
        Collider* furthest = ColliderExt::GetRandomFurthestCollider(all, Vector3::Zero(), 10);
        EXPECT_EQ(furthest, index < 3 ? ascending[2 - index] : far);

        // With a limit of 1 the only index is 0, so no seed is needed to know the result.
        EXPECT_EQ(ColliderExt::GetRandomCloseCollider(all, Vector3::Zero(), 1), near);
    }
    EXPECT_EQ(ColliderExt::GetRandomCloseCollider(std::vector<Collider*>{}, Vector3::Zero(), 3), nullptr);
}

TEST_F(ColliderExtFixture, SwitchingInBulk) {
    const std::vector<Collider*> all{At({}), At({1, 0, 0})};
    ColliderExt::DisableAllColliders(all);
    EXPECT_FALSE(all[0]->Enabled());
    EXPECT_FALSE(all[1]->Enabled());
    ColliderExt::EnableAllColliders(all);
    EXPECT_TRUE(all[1]->Enabled());
    ColliderExt::isTriggerAllColliders(all, true);
    EXPECT_TRUE(all[0]->IsTrigger());
    EXPECT_TRUE(all[1]->IsTrigger());
}
