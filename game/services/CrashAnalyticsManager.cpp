#include "game/services/CrashAnalyticsManager.h"

#include "game/core/RemoteValues.h"

#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"

namespace StudioZorvik::Analytics {

CrashAnalyticsManager::~CrashAnalyticsManager() {
    if (listener_ != 0) engine::Log::RemoveListener(listener_);
}

void CrashAnalyticsManager::Initialize() {
    if (listener_ != 0 || !RemoteValues::IsFirebaseEnabled()) return;
    listener_ = engine::Log::AddListener([](const engine::LogLine& line) {
        if (line.channel != engine::LogChannel::Error) return;
        if (engine::Sdk* sdk = engine::SdkSystem::Find()) sdk->CrashReport().Log(line.text);
    });
}

} // namespace StudioZorvik::Analytics
