#include "engine/render/SpringManager.h"

#include "engine/core/Core.h"
#include "engine/render/SpringBoneSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>

using namespace engine;

namespace {

// A hair strand: a root with four bones in a row along +X, 0.25 apart.
class SpringManagerTest : public ::testing::Test {
protected:
    SpringManagerTest() {
        Log::SetStderr(false);
        hair = SceneObject::Create("Hair");
        root = SceneObject::Create("Bones", hair->GetTransform())->GetTransform();
        Transform* parent = root;
        for (int i = 0; i < 4; ++i) {
            Transform* bone = SceneObject::Create("Bone" + std::to_string(i), parent)->GetTransform();
            bone->SetLocalPosition({0.25f, 0, 0});
            parent = bone;
        }
        tip = parent;
        springs = hair->AddComponent<SpringManager>();
        SpringChain chain;
        chain.root = root;
        chain.poseStiffness = AnimationCurve::Constant(0, 1, 1);
        springs->AddChain(chain);

        stiff = std::make_shared<SpringParameters>();
        stiff->name = "normal";
        stiff->stiffness = 0.9f;
        stiff->drag = 0.3f;
        limp = std::make_shared<SpringParameters>();
        limp->name = "fever";
        limp->stiffness = 0.0f;
        limp->drag = 0.2f;
        limp->gravity = {0, -20, 0};
        springs->SetSharedParameters(stiff);
    }
    ~SpringManagerTest() override { Log::SetStderr(true); }

    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f)
            eng.Step(0.02f);
    }

    Engine eng;
    SceneObject* hair = nullptr;
    Transform* root = nullptr;
    Transform* tip = nullptr;
    SpringManager* springs = nullptr;
    std::shared_ptr<SpringParameters> stiff;
    std::shared_ptr<SpringParameters> limp;
};

TEST_F(SpringManagerTest, ALimpChainSettlesHangingUnderGravity) {
    springs->SetSharedParameters(limp);
    Run(4.0f);
    Vector3 tipPos = tip->Position();
    // One metre of strand hangs straight down from the root, and has come to rest.
    EXPECT_NEAR(tipPos.x, 0.0f, 0.05f);
    EXPECT_NEAR(tipPos.y, -1.0f, 0.05f);
    Run(0.1f);
    EXPECT_LT(Vector3::Distance(tip->Position(), tipPos), 0.01f);
    // Bone lengths are kept.
    EXPECT_NEAR(Vector3::Distance(tip->Position(), tip->Parent()->Position()), 0.25f, 1e-3f);
}

TEST_F(SpringManagerTest, SwappedParameterSetChangesTheMotionAndRestoringItBringsThePoseBack) {
    Run(2.0f);
    const float stiffSag = -tip->Position().y;
    EXPECT_LT(stiffSag, 0.2f); // a stiff strand keeps near its pose

    auto original = springs->SharedParameters();
    springs->SetSharedParameters(limp);
    EXPECT_EQ(springs->SharedParameters(), limp);
    Run(2.0f);
    EXPECT_GT(-tip->Position().y, 0.8f);

    springs->SetSharedParameters(original);
    Run(3.0f);
    EXPECT_EQ(springs->SharedParameters(), stiff);
    EXPECT_NEAR(-tip->Position().y, stiffSag, 0.02f);
}

TEST_F(SpringManagerTest, DisabledSpringsHoldStillAndCollidersPushBones) {
    springs->SetSharedParameters(limp);
    springs->SetEnabled(false);
    EXPECT_EQ(eng.GetSystem<SpringBoneSystem>()->Count(), 0);
    Run(1.0f);
    EXPECT_EQ(tip->Position(), Vector3(1, 0, 0));

    // A sphere right under the strand's middle holds it up.
    SceneObject* ball = SceneObject::Create("HairContact");
    ball->GetTransform()->SetPosition({0.5f, -0.45f, 0});
    auto* collider = ball->AddComponent<SpringCollider>(0.4f);
    springs->SetColliders({collider});
    springs->SetEnabled(true);
    Run(3.0f);
    for (Transform* t = tip; t != root; t = t->Parent())
        EXPECT_GE(Vector3::Distance(t->Position(), collider->WorldCenter()), 0.4f + limp->radius - 1e-3f);

    // An effector only reaches chains that react to effectors; its radius can change while running.
    auto* hand = SceneObject::Create("Hand")->AddComponent<SpringEffector>(0.1f);
    springs->SetEffectors({hand});
    hand->SetRadius(0.3f);
    EXPECT_EQ(springs->Effectors(), std::vector<SpringEffector*>{hand});
}

TEST_F(SpringManagerTest, AScaledBoxHoldsALimpStrandOnItsTopFace) {
    springs->SetSharedParameters(limp);
    // A floor under the strand: a unit box scaled into a wide slab whose top is at y = -0.3.
    SceneObject* floor = SceneObject::Create("Road");
    floor->GetTransform()->SetPosition({0.5f, -0.8f, 0});
    floor->GetTransform()->SetLocalScale({4, 1, 4});
    auto* box = floor->AddComponent<SpringCollider>();
    box->SetSize({1, 1, 1});
    ASSERT_TRUE(box->IsBox());
    springs->SetColliders({box});
    Run(3.0f);
    for (Transform* t = tip; t != root; t = t->Parent()) {
        EXPECT_GE(t->Position().y, -0.3f + limp->radius - 2e-3f) << t->GetSceneObject()->Name();
        EXPECT_LT(t->Position().y, -0.3f + limp->radius + 0.05f) << "it rests on the face, not above it";
    }

    // Outside the box nothing moves; a point just inside the thin side goes out across that side.
    Vector3 away(5, 5, 5);
    EXPECT_FALSE(box->PushOut(away, 0.05f, Mathf::Infinity));
    EXPECT_EQ(away, Vector3(5, 5, 5));
    Vector3 side(0.5f + 1.95f, -0.9f, 0);
    EXPECT_TRUE(box->PushOut(side, 0.05f, Mathf::Infinity));
    EXPECT_NEAR(side.x, 0.5f + 2.0f + 0.05f, 1e-4f);
    EXPECT_NEAR(side.y, -0.9f, 1e-4f);
    // The push per step can be limited.
    Vector3 limited(0.5f + 1.95f, -0.9f, 0);
    box->PushOut(limited, 0.05f, 0.02f);
    EXPECT_NEAR(limited.x, 0.5f + 1.97f, 1e-4f);
}

TEST_F(SpringManagerTest, ABoxUnderATurnedStretchedParentCatchesEveryPointInsideItAndNoneOutside) {
    // A rotated, unevenly scaled parent skews the box; its quick far-away look must never let a point
    // inside go, and the box's move later must be seen.
    SceneObject* holder = SceneObject::Create("Holder");
    holder->GetTransform()->SetPosition({1, 2, 3});
    holder->GetTransform()->SetRotation(Quaternion::Euler({0, 0, 35}));
    holder->GetTransform()->SetLocalScale({3, 0.5f, 1.5f});
    SceneObject* road = SceneObject::Create("Road", holder->GetTransform());
    road->GetTransform()->SetLocalRotation(Quaternion::Euler({20, 40, 0}));
    auto* box = road->AddComponent<SpringCollider>();
    box->SetSize({1, 2, 0.5f});
    box->SetCenter({0.2f, 0, 0});
    float radius = 0.05f;
    auto insideExactly = [&](Vector3 world) {
        const Vector3 s = road->GetTransform()->LossyScale();
        const Vector3 p = road->GetTransform()->InverseTransformPoint(world) - box->Center();
        const Vector3 half = box->Size() / 2;
        return std::fabs(p.x) < half.x + radius / std::fabs(s.x) &&
               std::fabs(p.y) < half.y + radius / std::fabs(s.y) &&
               std::fabs(p.z) < half.z + radius / std::fabs(s.z);
    };
    // Between rounds: the box moves; then, the pose unchanged, its centre and size change; then
    // the bones asking are thicker.
    const std::function<void()> changes[] = {
        [&] {
            holder->GetTransform()->SetPosition({1.5f, 2.5f, 3});
        },
        [&] {
            box->SetCenter({-1.5f, 1, 0.5f});
            box->SetSize({2, 1, 1});
        },
        [&] { radius = 0.4f; },
        [] {},
    };
    int inside = 0, outside = 0;
    for (const auto& change : changes) {
        for (float x = -4; x <= 6; x += 0.25f)
            for (float y = -2; y <= 6; y += 0.25f)
                for (float z = 0; z <= 6; z += 0.5f) {
                    Vector3 p(x, y, z);
                    const bool expected = insideExactly(p);
                    EXPECT_EQ(box->PushOut(p, radius, Mathf::Infinity), expected)
                        << x << " " << y << " " << z;
                    (expected ? inside : outside) += 1;
                }
        change();
    }
    EXPECT_GT(inside, 20);
    EXPECT_GT(outside, 1000);
}

TEST_F(SpringManagerTest, AMovingRootCarriesItsChainAndASharpStartIsFeltOnlyUpToTheChainsMostAcceleration) {
    auto hanging = std::make_shared<SpringParameters>();
    hanging->stiffness = 0.01f;
    hanging->drag = 0.3f;
    springs->SetSharedParameters(hanging);
    std::vector<SpringChain> chains = springs->Chains();
    chains.front().maxFeltAcceleration = 8;
    springs->SetChains(chains);
    Run(4.0f);
    auto offset = [&] { return tip->Position() - root->Position(); };
    const Vector3 rest = offset();
    ASSERT_LT(rest.y, -0.9f) << "the strand hangs under its root";
    // The root jumps to 20 units a second along +Z in one step and keeps going.
    auto runFor = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) {
            hair->GetTransform()->SetPosition(hair->GetTransform()->Position() + Vector3(0, 0, 0.4f));
            eng.Step(0.02f);
        }
    };
    float highest = rest.y;
    for (int i = 0; i < 50; ++i) {
        runFor(0.02f);
        highest = std::max(highest, offset().y);
        EXPECT_LT(offset().z, rest.z + 0.01f) << "the strand trails the start, step " << i;
    }
    EXPECT_LT(highest, -0.75f) << "a start felt at 0.8 g tips the strand back, never flat";
    EXPECT_LT(offset().z, rest.z - 0.1f) << "the start is felt";
    runFor(5.0f);
    EXPECT_LT(Vector3::Distance(offset(), rest), 0.05f)
        << "a steady run leaves the strand as it hangs at rest";

    // Put back far behind while it runs, it comes along as it hangs.
    hair->GetTransform()->SetPosition(hair->GetTransform()->Position() + Vector3(0, 0, -150));
    for (int i = 0; i < 20; ++i) {
        runFor(0.02f);
        EXPECT_LT(Vector3::Distance(offset(), rest), 0.05f) << "step " << i << " after the placement";
    }
}

} // namespace
