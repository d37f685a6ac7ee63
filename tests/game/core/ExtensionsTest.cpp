/*
 * Checks that an animator's parameters go back to the defaults of its controller, and that remote
 * values fall back to the publisher's configuration when the store has no source. The second test
 * goes from no SDK system, through a system without the key, to a good and then a bad value for
 * it.
 */
#include "CoreDataFixture.h"

#include "game/core/Extensions.h"
#include "game/core/RemoteValues.h"
#include "support/TempFolder.h"

#include "engine/render/Animator.h"
#include "engine/sdk/Sdk.h"

using namespace StudioZorvik;
using coredata::CoreDataTest;

TEST_F(CoreDataTest, ResetParametersRestoresDefaultsAndLeavesTriggers) {
    auto controller = std::make_shared<engine::RuntimeAnimatorController>("Player");
    controller->AddClip({"idle", 1.0f, true, {}}).AddState("Idle", "idle").SetDefaultState("Idle");
    // Each default differs from the value set further down, so a parameter that was not reset
    // shows up. "Running" is given no default and is expected back as false.
    controller->AddBool("Running")
        .AddBool("Swing", true)
        .AddFloat("WalkSpeedMultiplier", 1.5f)
        .AddInt("Pose", 2);
    controller->AddTrigger("Dance");
    auto* animator = engine::SceneObject::Create("Player")->AddComponent<engine::Animator>();
    animator->SetController(controller);

    animator->SetBool("Running", true);
    animator->SetBool("Swing", false);
    animator->SetFloat("WalkSpeedMultiplier", 3.0f);
    animator->SetInteger("Pose", 7);
    animator->SetTrigger("Dance");
    Extensions::ResetParameters(animator);
    EXPECT_FALSE(animator->GetBool("Running"));
    EXPECT_TRUE(animator->GetBool("Swing"));
    EXPECT_FLOAT_EQ(animator->GetFloat("WalkSpeedMultiplier"), 1.5f);
    EXPECT_EQ(animator->GetInteger("Pose"), 2);
    EXPECT_TRUE(animator->GetBool("Dance")); // a set trigger stays set

    // A null animator is accepted; the call only has to return.
    Extensions::ResetParameters(nullptr);
}

TEST_F(CoreDataTest, WithoutASourceOfItsOwnTheStoreReadsThePublisherConfiguration) {
    // With the source cleared and no SDK system added, the read ends at the default of 10.
    RemoteStore::SetSource({});
    EXPECT_EQ(RemoteValues::FeverModeTime(), 10); // no SDK stand-ins in this engine

    testsupport::TempFolder folder;
    engine::SdkOptions options;
    options.userDataDir = folder.Path() + "/data";
    options.configDir = folder.Path() + "/config";
    auto* system =
        static_cast<engine::SdkSystem*>(engine_->AddSystem(std::make_unique<engine::SdkSystem>(options)));
    // The system is there now, but its configuration lacks the key, so the default still holds.
    EXPECT_EQ(RemoteValues::FeverModeTime(), 10);
    system->Get().Publisher().RemoteConfig().Set("fever_mode_time", "8");
    EXPECT_EQ(RemoteValues::FeverModeTime(), 8);
    // "8.5" is not a whole number. It is not cut to 8 but dropped, and the default of 10 comes
    // back.
    system->Get().Publisher().RemoteConfig().Set("fever_mode_time", "8.5");
    EXPECT_EQ(RemoteValues::FeverModeTime(), 10);
}
