#pragma once
// OneSignalManager: the glue to the push-notification SDK. Made before the first scene loads (only
// while the push settings switch it on) on an object "OneSignalManager" that survives scene loads. It
// starts the SDK with the build's app id, links the device to the publisher's user id, asks the player
// for permission and reports the answer, later permission changes, taps on notifications and the
// device's push id to the publisher's analytics.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/sdk/PushSdk.h"

#include <optional>
#include <string>
#include <vector>

namespace StudioZorvik {

/// The push settings ("push/..." in the SDK settings): on or off, China build, the two app ids.
struct OneSignalSettings {
    bool isActive = true;
    bool isChina = false;
    std::string globalId;
    std::string chinaId;

    /// None when the SDK settings are not there.
    static std::optional<OneSignalSettings> Load();
};

class OneSignalManager : public engine::Component {
public:
    static OneSignalManager* Instance() { return _instance.Get(); }
    static inline const std::string NOTIFICATION_EVENT_SENT = "notification_event_sent";
    static constexpr int kSubscriptionChecks = 60;
    static constexpr float kSubscriptionWait = 0.25f;

    /// Loads the settings and, when push is on, makes the push glue. Returns it (null when off).
    static OneSignalManager* CreateAtStartup();
    /// Called by the game manager at its creation: while the permission is refused and the first
    /// answer was reported already, reports the refusal again with the current level.
    static void CheckNotificationPermission();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    const std::optional<engine::PushNotification>& TappedNotification() const { return _tappedNotification; }

private:
    void OnNotificationOpened(const engine::PushNotification& notification);
    void OnPermissionChanged(engine::PushPermission current, engine::PushPermission previous);
    engine::Routine PromptForPush();
    engine::Routine SendPushId();
    engine::Routine ReportPermissionChange(engine::PushPermission current, engine::PushPermission previous);
    engine::Routine ReportTap();

    static inline engine::Ref<OneSignalManager> _instance;
    static inline std::optional<OneSignalSettings> _settings;
    std::optional<engine::PushNotification> _tappedNotification;
    int _openedSubscription = 0;
    int _permissionSubscription = 0;
};

/// Starts the social-network SDK once and reports app activation.
class FacebookManager : public engine::Component {
public:
    void Awake() override;
    const std::string& AccessToken() const { return _accessToken; }

private:
    void OnInitComplete();
    std::string _accessToken;
};

/// A scene component without behaviour, kept for the scenes that hold one.
class CrossPromoEditorControl : public engine::Component {};

} // namespace StudioZorvik
