// The shipped hair sets swing: once the run prepares the hair's spring bones, every shown strand is a
// spring chain, the hair trails behind a sideways move of the runner and settles back when it stops,
// and the finish ladder's hair contacts push the bones out.

#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairController.h"
#include "game/scene/GameComponents.h"

#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/SpringManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace StudioZorvik;
using engine::Vector3;

/// The deepest shown bone of a strand.
engine::Transform* Tip(HairController* strand) {
    engine::Transform* t = strand->bonesParent.Get();
    while (t && t->ChildCount() > 0 && t->GetChild(0)->GetSceneObject()->ActiveSelf())
        t = t->GetChild(0);
    return t;
}

class HairSpringTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        RegisterGameComponents();
        eng_ = std::make_unique<engine::Engine>();
        eng_->System<engine::PhysicsSystem>();
        runner_ = engine::SceneObject::Create("Runner");
        engine::SceneObject* hairObject =
            eng_->System<engine::TemplateLibrary>()->Instantiate("StraightHair", runner_->GetTransform());
        ASSERT_NE(hairObject, nullptr);
        hair_ = hairObject->GetComponent<HairBaseController>();
        ASSERT_NE(hair_, nullptr);
        Step(2);
        // A longer strand than the template's three bones, so the tail has room to swing.
        for (int i = 0; i < 8; ++i)
            hair_->AddHairBone(false);
        Step(25);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            eng_->Step(0.02f);
    }
    std::unique_ptr<engine::Engine> eng_;
    engine::SceneObject* runner_ = nullptr;
    HairBaseController* hair_ = nullptr;
};

TEST_F(HairSpringTest, TheRunsSpringKitMakesEveryShownStrandAChainThatTrailsASidewaysMove) {
    engine::SpringManager* spring = hair_->SpringBones();
    ASSERT_NE(spring, nullptr);
    EXPECT_TRUE(spring->Chains().empty()) << "the template leaves the chains to the run";
    HairController* strand = hair_->hairControllers.front();
    // Where the tail hangs relative to the runner while the runner stands still and nothing swings.
    const Vector3 restOffset = Tip(strand)->Position() - runner_->GetTransform()->Position();

    hair_->PrepareSpringKit();
    Step(10);
    ASSERT_TRUE(spring->IsActiveAndEnabled());
    EXPECT_EQ(spring->Chains().size(), hair_->hairControllers.size()) << "one chain per shown strand";
    Step(40);
    const Vector3 settled = Tip(strand)->Position() - runner_->GetTransform()->Position();
    EXPECT_LT(settled.y, restOffset.y) << "the simulated hair hangs under its own weight";
    EXPECT_NEAR(settled.x, restOffset.x, 0.05f) << "straight down behind the runner, not to a side";

    // The runner steps quickly to the right: the tail lags to the left of where the pose puts it.
    for (int i = 0; i < 10; ++i) {
        runner_->GetTransform()->SetPosition(runner_->GetTransform()->Position() + Vector3(0.08f, 0, 0));
        Step(1);
    }
    const float lag = (Tip(strand)->Position() - runner_->GetTransform()->Position()).x - settled.x;
    EXPECT_LT(lag, -0.05f) << "the hair swings behind the move";

    // Stopped, it swings back toward its pose.
    Step(100);
    const Vector3 after = Tip(strand)->Position() - runner_->GetTransform()->Position();
    EXPECT_LT(std::fabs(after.x - settled.x), std::fabs(lag));
}

TEST_F(HairSpringTest, AHairContactInTheWayPushesTheBonesOut) {
    hair_->PrepareSpringKit();
    Step(50);
    engine::SpringManager* spring = hair_->SpringBones();
    HairController* strand = hair_->hairControllers.front();
    engine::Transform* tip = Tip(strand);
    const Vector3 free = tip->Position();
    // A contact right where the tail hangs.
    engine::SceneObject* contact = engine::SceneObject::Create("Contact");
    contact->GetTransform()->SetPosition(free + Vector3(0, 0, 0.02f));
    auto* sphere = contact->AddComponent<engine::SpringCollider>(0.15f);
    spring->AddCollider(sphere);
    Step(20);
    const float reach = sphere->WorldRadius();
    for (const auto& chain : spring->Bones()) {
        for (const engine::SpringBone& b : chain) {
            if (b.transform && b.transform->GetSceneObject()->ActiveInHierarchy()) {
                EXPECT_GE(Vector3::Distance(b.position, sphere->WorldCenter()), reach - 1e-3f);
            }
        }
    }
}

} // namespace
