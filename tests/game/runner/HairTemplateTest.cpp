// The hair templates as data: every hair style loads without errors into a hair set whose strands have
// the bones the game looks up, an authored length of three bones and followers tagged "HairBone".

#include "game/runner/player/BoneFollower.h"
#include "game/runner/player/BoosterManager.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/HairBoneController.h"
#include "game/runner/player/HairColorSpray.h"
#include "game/runner/player/HairController.h"
#include "game/runner/player/HairTree.h"
#include "game/scene/GameComponents.h"

#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

namespace {

using namespace StudioZorvik;

// Checks that each style gives what growing and cutting rely on: bone and follower lists of equal
// length, at least 26 entries, and a cursor that leaves three bones shown.
TEST(HairTemplateTest, EveryHairStyleIsAGrowableHairSet) {
    engine::Log::SetStderr(false);
    RegisterGameComponents();
    for (const char* style : {"StraightHair", "BraidHair", "WavyHair", "CurlyHair", "PonyTailHair",
                              "RabbitHair", "StraightHairOptimized"}) {
        // A new engine for each style, so neither objects nor the set's static instance carry over
        // from the style before.
        engine::Engine eng;
        eng.System<engine::PhysicsSystem>();
        // Opened before the template is instantiated, so errors raised while loading it are
        // caught.
        engine::LogCapture log;
        engine::SceneObject* hairObject = eng.System<engine::TemplateLibrary>()->Instantiate(style);
        ASSERT_NE(hairObject, nullptr) << style;
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty())
            << style << ": " << log.Lines(engine::LogChannel::Error).front();
        auto* hair = hairObject->GetComponent<HairBaseController>();
        ASSERT_NE(hair, nullptr) << style;
        EXPECT_EQ(HairBaseController::instance, hair);
        ASSERT_FALSE(hair->hairControllers.empty()) << style;
        EXPECT_EQ(hair->hairRenderers.size(), hair->hairControllers.size()) << "one renderer per strand";
        EXPECT_NE(hair->SpringBones(), nullptr);
        for (HairController* strand : hair->hairControllers) {
            EXPECT_GE(strand->bones.size(), 26u) << style;
            EXPECT_EQ(strand->bones.size(), strand->bonesFollowers.size());
            // Last index 2 means that bones 0, 1 and 2 show.
            EXPECT_EQ(strand->GetLastBoneIndex().lastBoneIndex, 2) << style;
            for (const char* name : {"Bone098", "Bone100", "Bone101", "Bone103", "Bone106", "Bone108"})
                EXPECT_NE(HairTree::FindDeep(strand->GetTransform(), name), nullptr) << name;
            engine::SceneObject* follower = strand->bonesFollowers[1].Get();
            EXPECT_EQ(follower->Tag(), "HairBone");
            EXPECT_NE(follower->GetComponent<engine::BoxCollider>(), nullptr);
            // A reference left on the template's own strand would send a cut on this copy to the
            // wrong hair, so the link must lead to the copy.
            EXPECT_EQ(follower->GetComponent<HairBoneController>()->hairController, strand)
                << "the copy's followers point at the copy's strand";
        }
        // One addition moves the last index from 2 to 3. The follower of bone 3 is switched on
        // only in an engine step, so one step comes before the check.
        hair->AddHairBone(false);
        eng.Step(0.02f);
        EXPECT_EQ(hair->hairControllers[0]->GetLastBoneIndex().lastBoneIndex, 3);
        EXPECT_TRUE(hair->hairControllers[0]->bonesFollowers[3]->ActiveInHierarchy()) << "the mirror follows";
    }
}

// Loads the pickup, the boosters and the four cut pieces into one engine under a single log
// capture. The check at the end therefore covers errors from every template loaded here.
TEST(HairTemplateTest, PickupAndBoosterTemplatesCarryTheirTagsAndParts) {
    engine::Log::SetStderr(false);
    RegisterGameComponents();
    engine::Engine eng;
    engine::LogCapture log;
    auto* library = eng.System<engine::TemplateLibrary>();
    engine::SceneObject* pickup = library->Instantiate("HairAdder");
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->Tag(), "HairAdder");
    auto* spray = pickup->GetComponent<HairColorSpray>();
    ASSERT_NE(spray, nullptr);
    // The pickup's component holds references to its collider and renderer, which must be filled
    // in by the template itself.
    EXPECT_NE(spray->Collider, nullptr);
    EXPECT_EQ(spray->Renderers.size(), 1u);
    for (const char* name :
         {"MagnetBooster", "x2Booster", "CutHairStraight", "CutHairBraid", "CutHairCurly", "CutHairWavy"})
        EXPECT_NE(library->Instantiate(name), nullptr) << name;
    // Loads a second copy of the booster, since the loop above kept no pointer to the first.
    EXPECT_EQ(library->Instantiate("x2Booster")->GetComponent<BoosterSystem::BoosterGO>()->BoosterType,
              BoosterSystem::BoosterType::x2);
    EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty());
}

} // namespace
