/*
 * Runs the push-notification client and, at the end, the start-up of the social SDK.
 * CreateAtStartup loads the settings and creates the manager; Awake subscribes to the push SDK and
 * starts it; Start launches the permission prompt and the search for the user id. SDK callbacks do
 * little themselves: they start routines that wait for the end of the frame and then send
 * publisher events through Send. The NOTIFICATION_EVENT_SENT preference links
 * ReportPermissionChange, which sets it, with CheckNotificationPermission, which acts only once it
 * is set.
 */
#include "game/services/OneSignalManager.h"

#include "game/core/PrefManager.h"
#include "game/framework/ZorvikLogger.h"
#include "game/services/ServicesSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"

#include <fmt/format.h>

namespace StudioZorvik {

namespace {

using engine::PushPermission;

// CheckNotificationPermission passes the player's level; the other callers here pass -1.
void Send(const std::string& name, int level,
          const std::optional<engine::PublisherParams>& params = std::nullopt) {
    if (engine::Sdk* sdk = ServicesSdk()) sdk->Publisher().CustomEvent(name, level, params);
}

engine::PushSdk* Push() {
    engine::Sdk* sdk = ServicesSdk();
    return sdk ? &sdk->Push() : nullptr;
}

} // namespace

// Gives no value when there is no SDK or no "push" section. A section that leaves out
// "push/active" counts as active.
std::optional<OneSignalSettings> OneSignalSettings::Load() {
    engine::Sdk* sdk = ServicesSdk();
    if (!sdk || !sdk->Settings().Has("push")) return std::nullopt;
    const engine::SdkSettings& s = sdk->Settings();
    OneSignalSettings settings;
    settings.isActive = s.Bool("push/active", true);
    settings.isChina = s.Bool("push/china", false);
    settings.globalId = s.String("push/global_app_id");
    settings.chinaId = s.String("push/china_app_id");
    return settings;
}

OneSignalManager* OneSignalManager::CreateAtStartup() {
    // Stored before the component is added, so that Awake finds the settings and does not load
    // them again.
    _settings = OneSignalSettings::Load();
    if (!_settings || !_settings->isActive) return nullptr;
    engine::SceneObject* object = engine::SceneObject::Create("OneSignalManager");
    engine::Object::DontDestroyOnLoad(object);
    return object->AddComponent<OneSignalManager>();
}

void OneSignalManager::Awake() {
    _instance = this;
    if (!_settings) _settings = OneSignalSettings::Load();
    std::string appId;
    if (_settings) appId = _settings->isChina ? _settings->chinaId : _settings->globalId;
    engine::PushSdk* push = Push();
    if (appId.empty() || !push) {
        engine::Log::Error("OneSignal App ID is missing! Enter App ID to OneSignalSettings.");
        return;
    }
    // The handlers hold a Ref and test it on each call, so an event that arrives after the manager
    // is gone is ignored.
    engine::Ref<OneSignalManager> self(this);
    _openedSubscription = push->OnNotificationOpened.Subscribe([self](const engine::PushNotification& n) {
        if (OneSignalManager* m = self.Get()) m->OnNotificationOpened(n);
    });
    _permissionSubscription =
        push->OnPermissionChanged.Subscribe([self](PushPermission current, PushPermission previous) {
            if (OneSignalManager* m = self.Get()) m->OnPermissionChanged(current, previous);
        });
    push->SetLaunchUrlsInApp(false);
    // Both subscriptions are in place before this call, so an event raised while the SDK starts is
    // not missed.
    push->Start(appId);
    if (engine::Sdk* sdk = ServicesSdk()) push->SetExternalUserId(sdk->Publisher().UserId());
}

// The two routines run independently: the search for the user id does not wait for the player's
// answer to the prompt.
void OneSignalManager::Start() {
    StartRoutine(PromptForPush());
    StartRoutine(SendPushId());
}

void OneSignalManager::OnDestroy() {
    if (engine::PushSdk* push = Push()) {
        // A subscription is unset when Awake returned early, hence the tests.
        if (_openedSubscription) push->OnNotificationOpened.Unsubscribe(_openedSubscription);
        if (_permissionSubscription) push->OnPermissionChanged.Unsubscribe(_permissionSubscription);
    }
    // Clears the shared reference only if it still points here, so destroying an old manager does
    // not unregister a newer one.
    if (_instance.Get() == this) _instance = nullptr;
}

engine::Routine OneSignalManager::PromptForPush() {
    engine::PushSdk* push = Push();
    if (!push) co_return;
    engine::SdkTaskPtr<bool> answer = push->RequestPermission();
    // The lambda holds its own copy of the task pointer. The result is read only after IsDone has
    // returned true.
    engine::WaitUntil answered([answer] { return answer->IsDone(); }); // named: g++ 12 and temporaries
    co_await answered;
    engine::Log::Info(fmt::format("PushPromptResponse: {}", answer->Result() ? "True" : "False"));
}

// Polls until the subscription has a user id, sends it once inside the event name and ends. If the
// subscription itself is missing, it ends without the error message.
engine::Routine OneSignalManager::SendPushId() {
    co_await engine::WaitForEndOfFrame{};
    engine::PushSdk* push = Push();
    if (!push) co_return;
    std::optional<engine::PushSubscription> state = push->Subscription();
    if (!state) co_return;
    float waited = 0;
    // Each round tests the state, fetches a new one and then waits. With 3 checks and a 2 second
    // wait, tests fall at about 0, 2 and 4 seconds and the error is logged at about 6. The round
    // count also bounds the loop, so rounding in the summed time cannot add a round.
    for (int check = 0; check < kSubscriptionChecks; ++check) {
        if (!state->userId.empty()) {
            engine::Log::Info("OneSignalUserID: " + state->userId);
            Send("onesig_" + state->userId, -1);
            co_return;
        }
        state = push->Subscription();
        if (!state) co_return;
        co_await engine::WaitForSeconds(kSubscriptionWait);
        waited += kSubscriptionWait;
        if (waited >= kSubscriptionChecks * kSubscriptionWait) break;
    }
    engine::Log::Error("Couldn't subscribe to One Signal SDK!!!");
}

void OneSignalManager::OnPermissionChanged(PushPermission current, PushPermission previous) {
    StartRoutine(ReportPermissionChange(current, previous));
}

// Takes both values by copy, because the routine outlives the callback that started it. From an
// accepted state it always reports a change. From Denied, the first report is sent as accepted or
// rejected and sets the preference; later ones are sent as changes. Any other previous state sends
// nothing. For example, Denied to accepted with the preference at 0 sends
// "push_notification_accepted", and a later return to Denied sends
// "push_notification_permission_changed".
engine::Routine OneSignalManager::ReportPermissionChange(PushPermission current, PushPermission previous) {
    co_await engine::WaitForEndOfFrame{};
    engine::PublisherParams params;
    params.strings.Set("current", engine::PushPermissionName(current));
    params.strings.Set("previous", engine::PushPermissionName(previous));
    if (engine::IsAccepted(previous)) {
        Send("push_notification_permission_changed", -1, params);
    } else if (previous == PushPermission::Denied) {
        if (engine::PlayerPrefs::GetInt(NOTIFICATION_EVENT_SENT, 0, -engine::PreferenceStore::kIntLimit,
                                        engine::PreferenceStore::kIntLimit) == 0) {
            if (engine::IsAccepted(current))
                Send("push_notification_accepted", -1);
            else if (current == PushPermission::Denied)
                Send("push_notification_rejected", -1);
            engine::PlayerPrefs::SetInt(NOTIFICATION_EVENT_SENT, 1);
        } else {
            Send("push_notification_permission_changed", -1, params);
        }
    }
}

void OneSignalManager::OnNotificationOpened(const engine::PushNotification& notification) {
    // Kept in a field because ReportTap reads it after this callback has returned.
    _tappedNotification = notification;
    StartRoutine(ReportTap());
}

engine::Routine OneSignalManager::ReportTap() {
    co_await engine::WaitForEndOfFrame{};
    if (!_tappedNotification) co_return;
    engine::PublisherParams params;
    params.strings.Set("header", _tappedNotification->title);
    params.strings.Set("subtitle", _tappedNotification->subtitle);
    params.strings.Set("text", _tappedNotification->body);
    Send("push_notification_tapped", -1, params);
}

// Sends the rejection again, this time with the player's level, on every call made while
// permission is denied and the first answer has already been reported.
void OneSignalManager::CheckNotificationPermission() {
    engine::PushSdk* push = Push();
    if (!push || !Instance()) {
        ZorvikLogger::ErrorLog("OneSignal: GetPermissionSubscriptionState");
        return;
    }
    if (push->Permission() == PushPermission::Denied &&
        engine::PlayerPrefs::GetInt(NOTIFICATION_EVENT_SENT, 0, -engine::PreferenceStore::kIntLimit,
                                    engine::PreferenceStore::kIntLimit) == 1) {
        Send("push_notification_rejected", PrefManager::GetLevel());
        ZorvikLogger::Log("NotificationConsentEvent : CheckNotificationPermission");
    }
}

// ---- social start-up

void FacebookManager::Awake() {
    engine::Sdk* sdk = ServicesSdk();
    if (!sdk || sdk->Social().IsInitialized()) return;
    engine::Ref<FacebookManager> self(this);
    // The log line below follows the request, not its completion; the outcome is handled in
    // OnInitComplete.
    sdk->Social().Init([self] {
        if (FacebookManager* m = self.Get()) m->OnInitComplete();
    });
    ZorvikLogger::Log("FacebookSDK : FB_Init()", LogEnvironment::Production);
}

void FacebookManager::OnInitComplete() {
    engine::Sdk* sdk = ServicesSdk();
    if (!sdk) return;
    engine::SocialSdk& social = sdk->Social();
    // The completion callback alone does not prove success, so the state is tested before the app
    // is activated.
    if (!social.IsInitialized()) {
        engine::Log::Info("Failed to Initialize the Facebook SDK");
        return;
    }
    social.ActivateApp();
    engine::Log::Info(fmt::format("OnInitCompleteCalled IsLoggedIn='{}' IsInitialized='{}'",
                                  social.IsLoggedIn() ? "True" : "False",
                                  social.IsInitialized() ? "True" : "False"));
    // Without a token the stored value is left as it was.
    if (std::optional<std::string> token = social.AccessToken()) _accessToken = *token;
}

} // namespace StudioZorvik
