#include "engine/sdk/PushSdk.h"

#include "SdkFixture.h"

using namespace engine;

using PushSdkTest = testsupport::SdkFixture;

TEST_F(PushSdkTest, PromptAnswerChangesThePermissionOnce) {
    for (bool answer : {true, false}) {
        // A folder for each answer keeps the two rounds' files apart.
        options.userDataDir = root / (answer ? "yes" : "no");
        std::filesystem::create_directories(options.userDataDir);
        WriteFile(options.userDataDir / SdkSettings::kUserFileName,
                  std::string(R"({"push":{"prompt_answer":)") + (answer ? "true" : "false") + "}}");
        PushSdk& push = Make().Push();
        std::vector<std::string> changes;
        push.OnPermissionChanged.Subscribe([&](PushPermission now, PushPermission before) {
            changes.push_back(std::string(PushPermissionName(before)) + "->" + PushPermissionName(now));
        });
        push.Start(sdk->Settings().String("push/global_app_id"));
        auto task = push.RequestPermission();
        EXPECT_FALSE(task->IsDone());
        // 55 frames of 0.02 s, enough for the prompt to be answered with the default settings.
        Advance(1.1);
        ASSERT_TRUE(task->IsDone());
        EXPECT_EQ(task->Result(), answer);
        EXPECT_EQ(changes,
                  std::vector<std::string>{answer ? "NotDetermined->Authorized" : "NotDetermined->Denied"});
        // Asking again answers from the state, without a change.
        auto again = push.RequestPermission();
        // One frame is enough now: the permission is decided, so no prompt delay applies.
        Advance(0.02);
        EXPECT_EQ(again->Result(), answer);
        EXPECT_EQ(changes.size(), 1u);
    }
}

TEST_F(PushSdkTest, SubscriptionGetsItsUserIdAfterStart) {
    PushSdk& push = Make().Push();
    EXPECT_FALSE(push.Subscription());
    // An empty app id does not start the SDK, so the call with "app-id" below is the one that
    // does.
    push.Start("");
    EXPECT_FALSE(push.IsStarted());
    sdk->Settings().Set("push/subscription_user_id", "push-123");
    push.Start("app-id");
    push.SetExternalUserId("user-9");
    // The subscription exists straight after Start; its user id stays empty until the delay has
    // run.
    ASSERT_TRUE(push.Subscription());
    EXPECT_EQ(push.Subscription()->userId, "");
    Advance(1.1);
    EXPECT_EQ(push.Subscription()->userId, "push-123");
    EXPECT_EQ(push.ExternalUserId(), "user-9");

    // This Make() destroys the Sdk that push refers to. The id is now due after 1000 s, far beyond
    // the 15 s stepped below.
    Make().Settings().Set("push/subscription_id_after_seconds", 1000.0);
    PushSdk& slow = sdk->Push();
    slow.Start("app-id");
    Advance(15);
    EXPECT_EQ(slow.Subscription()->userId, ""); // never given: the caller gives up on its own
}

TEST_F(PushSdkTest, EventsTagsAndSettingsState) {
    WriteFile(options.userDataDir / SdkSettings::kUserFileName, R"({"push":{"permission":"Denied"}})");
    PushSdk& push = Make().Push();
    EXPECT_EQ(push.Permission(), PushPermission::Denied);
    std::vector<std::string> opened;
    int id =
        push.OnNotificationOpened.Subscribe([&](const PushNotification& n) { opened.push_back(n.title); });
    push.SimulateNotificationOpened({"Daily", "missions", "New missions!", {}});
    push.OnNotificationOpened.Unsubscribe(id);
    push.SimulateNotificationOpened({"Later", "", "", {}});
    EXPECT_EQ(opened, std::vector<std::string>{"Daily"});
    // The second value replaces the first in Tags(), yet the recorder counts both calls.
    push.SetTag("daily_mission_state", "missions_remaining");
    push.SetTag("daily_mission_state", "missions_completed");
    EXPECT_EQ(push.Tags().at("daily_mission_state"), "missions_completed");
    EXPECT_EQ(sdk->Recorder().Count("push", "set_tag"), 2);
    EXPECT_TRUE(IsAccepted(PushPermission::Provisional));
    EXPECT_FALSE(IsAccepted(PushPermission::Denied));
}
