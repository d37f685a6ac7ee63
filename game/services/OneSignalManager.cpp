#include "game/services/OneSignalManager.h"

#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"
#include "engine/store/PlayerPrefs.h"

namespace StudioZorvik {

void OneSignalManager::CheckNotificationPermission() {
    engine::Sdk* sdk = engine::SdkSystem::Find();
    if (sdk == nullptr) return;
    if (sdk->Push().Permission() != engine::PushPermission::Denied) return;
    if (engine::PlayerPrefs::GetInt("notification_event_sent", 0) == 1)
        sdk->Publisher().CustomEvent("push_notification_rejected", 0);
}

} // namespace StudioZorvik
