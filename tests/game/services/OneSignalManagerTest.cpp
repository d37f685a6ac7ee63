/*
 * Checks how push permission and the push id turn into publisher events, and which billboards stay
 * visible once a level has a finish line. The push tests create the manager as at startup, let
 * simulated time pass with Step and then read the recorded custom events. Settings, stored flags
 * and platform facts are read by the managers as they start or check, so each test sets them
 * first.
 */
#include "game/services/OneSignalManager.h"

#include "game/core/PrefManager.h"
#include "game/services/AnzuManager.h"

#include "ServicesFixture.h"

#include "engine/platform/Platform.h"
#include "engine/sdk/Billboard.h"

using namespace StudioZorvik;
using namespace StudioZorvik::Analytics;
using engine::PushPermission;
using servicestest::ServicesFixture;

namespace {

class OneSignalManagerTest : public ServicesFixture {
protected:
    // Gives the publisher's custom events in order as name@level, so one text comparison covers
    // both. The level must be present as a number in each event.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& c : Calls("publisher", "custom_event"))
            out.push_back(c.args["name"].get<std::string>() + "@" +
                          std::to_string(c.args["level"].get<int>()));
        return out;
    }
};

// The cases form a chain in which each starts from the permission the one before left. The second
// refusal is reported as a change because the permission was accepted in between, while the first
// refusal sends nothing.
TEST_F(OneSignalManagerTest, PermissionChangesAreReportedOnce) {
    OneSignalManager* push = OneSignalManager::CreateAtStartup();
    ASSERT_NE(push, nullptr);
    EXPECT_TRUE(sdk->Push().IsStarted());
    Step(0.1f);
    sdk->Recorder().Clear();
    struct Case {
        PushPermission to;
        std::vector<std::string> events;
    };
    // NotDetermined -> Denied (nothing), Denied -> Authorized (first answer), -> Denied (changed),
    // Denied -> Authorized again (changed).
    for (const Case& c : {Case{PushPermission::Denied, {}},
                          Case{PushPermission::Authorized, {"push_notification_accepted@-1"}},
                          Case{PushPermission::Denied, {"push_notification_permission_changed@-1"}},
                          Case{PushPermission::Authorized, {"push_notification_permission_changed@-1"}}}) {
        sdk->Recorder().Clear();
        sdk->Push().SimulatePermissionChange(c.to);
        // The event is looked for only after a short step, which gives the manager time to run
        // between the change and the check.
        Step(0.04f);
        EXPECT_EQ(Events(), c.events) << engine::PushPermissionName(c.to);
    }
}

TEST_F(OneSignalManagerTest, RefusedPermissionIsReportedAtEveryStartOnceAnswered) {
    OneSignalManager::CreateAtStartup();
    Step(1.1f); // the prompt is answered
    sdk->Push().SimulatePermissionChange(PushPermission::Denied);
    // With the flag at 0 the refusal is not reported, although the permission is already denied.
    // Setting it to 1 is the only difference before the second check, which then reports it with
    // the stored level 6.
    engine::PlayerPrefs::SetInt(OneSignalManager::NOTIFICATION_EVENT_SENT, 0);
    PrefManager::SetLevel(6);
    sdk->Recorder().Clear();
    OneSignalManager::CheckNotificationPermission();
    EXPECT_TRUE(Events().empty());
    engine::PlayerPrefs::SetInt(OneSignalManager::NOTIFICATION_EVENT_SENT, 1);
    OneSignalManager::CheckNotificationPermission();
    EXPECT_EQ(Events(), std::vector<std::string>{"push_notification_rejected@6"});
}

// The two waits fall on either side of the limit. An id after 1 second gives onesig_abc and no
// error, one after 100 seconds gives the error and no event.
TEST_F(OneSignalManagerTest, PushIdIsSentOrGivenUpAfterFifteenSeconds) {
    for (double idAfter : {1.0, 100.0}) {
        Restart();
        sdk->Settings().Set("push/subscription_id_after_seconds", idAfter);
        sdk->Settings().Set("push/subscription_user_id", "abc");
        OneSignalManager* push = OneSignalManager::CreateAtStartup();
        // Cleared for each case, so an error or event from the start or the case before is not
        // counted.
        log.Clear();
        sdk->Recorder().Clear();
        // One second past the fifteen, so that giving up has happened by the time of the checks.
        Step(16.0f);
        bool sent = false;
        for (const auto& e : Events())
            sent |= e == "onesig_abc@-1";
        EXPECT_EQ(sent, idAfter < 15) << idAfter;
        EXPECT_EQ(log.Contains(engine::LogChannel::Error, "Couldn't subscribe to One Signal SDK!!!"),
                  idAfter >= 15);
        (void)push;
    }
}

TEST_F(OneSignalManagerTest, SwitchedOffOrWithoutAppIdNothingStarts) {
    sdk->Settings().Set("push/active", false);
    // Switched off, no manager is made at all. The switch then goes back on, so that the next
    // check depends on the app id alone.
    EXPECT_EQ(OneSignalManager::CreateAtStartup(), nullptr);
    sdk->Settings().Set("push/active", true);
    sdk->Settings().Set("push/global_app_id", "");
    OneSignalManager::CreateAtStartup();
    EXPECT_FALSE(sdk->Push().IsStarted());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "OneSignal App ID is missing!"));
}

TEST_F(OneSignalManagerTest, BillboardsShowOnlyBeforeTheFinishLine) {
    Remote("is_anzu_active_vqm", "true");
    // Copies the current facts and changes only the platform name, so that the manager picks the
    // root set in AnzuParentIOS.
    engine::Platform::SetFacts([] {
        engine::PlatformFacts f = engine::Platform::Facts();
        f.platformName = "IPhonePlayer";
        return f;
    }());
    auto* root = engine::SceneObject::CreateTemplate("AnzuRoot");
    root->AddComponent<engine::BillboardRoot>();
    auto* holder = root->AddComponent<AnzuBilboardsHolder>();
    // Against a finish at 50 only front, at 10, is shown. The board called level stands exactly at
    // the line and is hidden, beyond is past it, and front_right is hidden for its name although
    // it stands at 5.
    for (auto [name, z] : {std::pair{"front", 10.0f}, std::pair{"level", 50.0f}, std::pair{"beyond", 80.0f},
                           std::pair{"front_right", 5.0f}}) {
        auto* board = engine::SceneObject::Create(name, root->GetTransform());
        board->GetTransform()->SetPosition({0, 0, z});
        engine::SceneObject::Create("creative", board->GetTransform())
            ->AddComponent<engine::BillboardCreative>();
        holder->Bilboards.push_back(board->GetTransform());
    }
    // Empty stands for a level without a finish. The function below captures it by reference, so a
    // later assignment is seen without installing the function again.
    std::optional<float> finish;
    ServicesGameLink::FinishLineZ = [&] { return finish; };
    auto* anzuObject = engine::SceneObject::Create("anzu");
    engine::SceneObject* holderObject = nullptr;
    {
        auto* manager = anzuObject->AddComponent<AnzuManager>(); // Awake runs with no template yet
        // The template has to be in place before Initialize, which makes the root from it.
        manager->AnzuParentIOS = root;
        manager->Initialize();
        ASSERT_TRUE(manager->IsInitialized());
        // Kept outside the block because the clip check further down still needs it.
        holderObject = manager->Root();
        manager->OnLevelCreated(1); // no finish: left as they were
        for (auto& b : manager->Holder()->Bilboards)
            EXPECT_TRUE(b.Get()->GetSceneObject()->ActiveSelf());
        finish = 50.0f;
        manager->OnLevelCreated(1);
        std::vector<bool> shown;
        for (auto& b : manager->Holder()->Bilboards)
            shown.push_back(b.Get()->GetSceneObject()->ActiveSelf());
        EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false}));
    }
    // The clips start about a second after the billboards do, so the check has to wait a little
    // longer than that.
    Step(1.1f);
    // Inactive children are included in the search and then filtered by their state in the
    // hierarchy, so creatives under hidden boards are passed over.
    for (auto* creative :
         holderObject->GetTransform()->GetSceneObject()->GetComponentsInChildren<engine::BillboardCreative>(
             true))
        if (creative->GetSceneObject()->ActiveInHierarchy()) {
            EXPECT_TRUE(creative->IsPlaying());
        }
    // The facts are global, so the changed platform name would otherwise reach later tests.
    engine::Platform::ResetFacts();
}

} // namespace
