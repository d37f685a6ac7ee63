#pragma once
// Stand-in for the push-notification SDK: start with an app id, the external user id, the permission
// state and an awaited permission prompt, the subscription with its push user id, notification-opened
// and permission-changed events, and user tags. Settings: "push/permission" (the state at start),
// "push/prompt_answer", "push/prompt_seconds", "push/subscription_id_after_seconds",
// "push/subscription_user_id" (empty: a generated id).

#include "engine/sdk/SdkContext.h"

#include <map>
#include <optional>
#include <string>

namespace engine {

enum class PushPermission { NotDetermined = 0, Denied = 1, Authorized = 2, Provisional = 3, Ephemeral = 4 };
const char* PushPermissionName(PushPermission p);
bool IsAccepted(PushPermission p);

struct PushNotification {
    std::string title;
    std::string subtitle;
    std::string body;
    OrderedJson additionalData = OrderedJson::object();
};

struct PushSubscription {
    std::string userId;
    bool optedIn = false;
};

class PushSdk {
public:
    explicit PushSdk(SdkContext& context);

    /// An empty app id is refused (recorded, nothing started).
    void Start(const std::string& appId);
    bool IsStarted() const { return started_; }
    void SetExternalUserId(const std::string& id);
    const std::string& ExternalUserId() const { return externalUserId_; }
    void SetLaunchUrlsInApp(bool open);

    PushPermission Permission() const { return permission_; }
    /// Asks the player; the task completes with whether notifications were accepted.
    SdkTaskPtr<bool> RequestPermission();
    /// None before Start; the user id stays empty until the service has given one.
    std::optional<PushSubscription> Subscription() const;

    SdkEvent<const PushNotification&> OnNotificationOpened;
    /// (current, previous)
    SdkEvent<PushPermission, PushPermission> OnPermissionChanged;

    void SetTag(const std::string& key, const std::string& value);
    const std::map<std::string, std::string>& Tags() const { return tags_; }

    /// Steering for tests and the debug console.
    void SimulateNotificationOpened(const PushNotification& n);
    void SimulatePermissionChange(PushPermission next);

private:
    SdkContext& context_;
    bool started_ = false;
    std::string appId_;
    std::string externalUserId_;
    std::string pushUserId_;
    PushPermission permission_ = PushPermission::NotDetermined;
    std::map<std::string, std::string> tags_;
};

} // namespace engine
