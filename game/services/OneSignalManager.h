#pragma once
// Push-notification start-up.

namespace StudioZorvik {

class OneSignalManager {
public:
    OneSignalManager() = delete;
    /// When push permission is denied and "notification_event_sent" is 1, sends "push_notification_rejected".
    static void CheckNotificationPermission();
};

} // namespace StudioZorvik
