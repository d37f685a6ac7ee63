/*
 * Plays the push service locally: calls go to the shared recorder, while answers that would come
 * from a server or a player are scheduled on the context's clock, with delays and values taken
 * from the settings. Start leads to a push user id and RequestPermission to a permission change,
 * and Subscription combines both results into one snapshot. The prompt and a manual change both go
 * through SimulatePermissionChange, so they record and raise the same event. Scheduled callbacks
 * hold a plain pointer to this object, which must outlive them.
 */
#include "engine/sdk/PushSdk.h"

#include "engine/core/Log.h"

#include <openssl/rand.h>

namespace engine {

namespace {
constexpr const char* kSdk = "push";

PushPermission ParsePermission(const std::string& s) {
    // Matching against PushPermissionName makes the spelling exact and case-sensitive: "Denied" is
    // found, "denied" ends in the warning.
    for (auto p : {PushPermission::NotDetermined, PushPermission::Denied, PushPermission::Authorized,
                   PushPermission::Provisional, PushPermission::Ephemeral})
        if (s == PushPermissionName(p)) return p;
    Log::Warningf("Push: unknown permission \"{}\" in the settings; NotDetermined", s);
    return PushPermission::NotDetermined;
}

// Sixteen random bytes become 32 lowercase hex digits, high half first, so the byte 0xa7 gives
// "a7".
std::string RandomId() {
    unsigned char b[16];
    RAND_bytes(b, sizeof b);
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned char c : b) {
        s.push_back(hex[c >> 4]);
        s.push_back(hex[c & 0x0f]);
    }
    return s;
}
} // namespace

const char* PushPermissionName(PushPermission p) {
    switch (p) {
    case PushPermission::NotDetermined:
        return "NotDetermined";
    case PushPermission::Denied:
        return "Denied";
    case PushPermission::Authorized:
        return "Authorized";
    case PushPermission::Provisional:
        return "Provisional";
    case PushPermission::Ephemeral:
        return "Ephemeral";
    }
    return "NotDetermined";
}

bool IsAccepted(PushPermission p) {
    return p == PushPermission::Authorized || p == PushPermission::Provisional ||
           p == PushPermission::Ephemeral;
}

PushSdk::PushSdk(SdkContext& context)
    : context_(context),
      permission_(ParsePermission(context.settings.String("push/permission", "NotDetermined"))) {}

void PushSdk::Start(const std::string& appId) {
    context_.recorder.Record(kSdk, "start", {{"app_id", appId}});
    // Recording comes before this check, so refused and repeated starts still show up; a repeated
    // start keeps the first app id.
    if (appId.empty() || started_) return;
    started_ = true;
    appId_ = appId;
    context_.scheduler.After(context_.settings.Double("push/subscription_id_after_seconds", 1.0), [this] {
        std::string id = context_.settings.String("push/subscription_user_id");
        pushUserId_ = id.empty() ? RandomId() : id;
        context_.recorder.Record(kSdk, "subscribed", {{"push_user_id", pushUserId_}});
    });
}

void PushSdk::SetExternalUserId(const std::string& id) {
    externalUserId_ = id;
    context_.recorder.Record(kSdk, "set_external_user_id", {{"id", id}});
}

void PushSdk::SetLaunchUrlsInApp(bool open) {
    context_.recorder.Record(kSdk, "set_launch_urls_in_app", {{"open", open}});
}

SdkTaskPtr<bool> PushSdk::RequestPermission() {
    context_.recorder.Record(kSdk, "request_permission", {{"state", PushPermissionName(permission_)}});
    auto task = std::make_shared<SdkTask<bool>>();
    // A state that is already decided brings no prompt. Its answer still goes through the
    // scheduler, so the caller holds the task before it completes.
    if (permission_ != PushPermission::NotDetermined) {
        bool accepted = IsAccepted(permission_);
        context_.scheduler.After(0, [task, accepted] { task->Complete(accepted); });
        return task;
    }
    context_.scheduler.After(context_.settings.Double("push/prompt_seconds", 1.0), [this, task] {
        bool accepted = context_.settings.Bool("push/prompt_answer", true);
        context_.recorder.Record(kSdk, "prompt_answered", {{"accepted", accepted}});
        // Comes before completing the task, so whoever waits on it already finds the new
        // permission in place.
        SimulatePermissionChange(accepted ? PushPermission::Authorized : PushPermission::Denied);
        task->Complete(accepted);
    });
    return task;
}

std::optional<PushSubscription> PushSdk::Subscription() const {
    if (!started_) return std::nullopt;
    return PushSubscription{pushUserId_, IsAccepted(permission_)};
}

void PushSdk::SetTag(const std::string& key, const std::string& value) {
    tags_[key] = value;
    context_.recorder.Record(kSdk, "set_tag", {{"key", key}, {"value", value}});
}

void PushSdk::SimulateNotificationOpened(const PushNotification& n) {
    context_.recorder.Record(kSdk, "notification_opened",
                             {{"title", n.title}, {"subtitle", n.subtitle}, {"body", n.body}});
    OnNotificationOpened.Raise(n);
}

void PushSdk::SimulatePermissionChange(PushPermission next) {
    PushPermission previous = permission_;
    if (next == previous) return;
    // Stored before the event is raised, so a handler that reads Permission() sees the new state.
    permission_ = next;
    context_.recorder.Record(
        kSdk, "permission_changed",
        {{"current", PushPermissionName(next)}, {"previous", PushPermissionName(previous)}});
    OnPermissionChanged.Raise(next, previous);
}

} // namespace engine
