/*
 * Gates crash reporting behind a remote switch: Initialize makes the back-end, and the two send
 * methods forward to it when it exists.
 */
#include "game/services/CrashAnalyticsManager.h"

#include "game/core/RemoteStore.h"

#include "engine/core/SceneObject.h"

namespace StudioZorvik::Analytics {

void CrashAnalyticsManager::Initialize() {
    // Guards against a second child object. If the switch was off, the pointer is still null and
    // another call reads the switch again.
    if (_firebaseCrashAnalyticsManager) return; // started already
    _isFirebaseCrashAnalyticsEnabled = RemoteStore::GetBool("is_firebase_enabled", true);
    if (!_isFirebaseCrashAnalyticsEnabled) return;
    engine::SceneObject* child =
        engine::SceneObject::Create("FirebaseCrashAnalyticsManager", GetSceneObject()->GetTransform());
    _firebaseCrashAnalyticsManager = child->AddComponent<FirebaseCrashAnalyticsManager>();
    _firebaseCrashAnalyticsManager->Initialize();
}

void CrashAnalyticsManager::SendLog(const std::string& message) {
    if (_firebaseCrashAnalyticsManager) _firebaseCrashAnalyticsManager->SendLog(message);
}

void CrashAnalyticsManager::SendCrashLog(const std::string& message, const std::exception& exception,
                                         const CrashAttributes*) {
    // The attributes parameter is unnamed because this back-end call takes just the message and
    // the exception.
    if (_firebaseCrashAnalyticsManager) _firebaseCrashAnalyticsManager->SendCrashLog(message, exception);
}

} // namespace StudioZorvik::Analytics
