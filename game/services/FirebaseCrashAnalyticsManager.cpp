/*
 * Passes log and crash messages to the crash-report SDK, and in Initialize prepares the analytics
 * SDK. Without a running SDK the messages are dropped.
 */
#include "game/services/FirebaseCrashAnalyticsManager.h"

#include "game/framework/ZorvikLogger.h"
#include "game/services/ServicesSdk.h"

#include "engine/core/Log.h"

namespace StudioZorvik::Analytics {

void FirebaseCrashAnalyticsManager::Initialize() {
    if (engine::Sdk* sdk = ServicesSdk()) {
        // The continuation captures this raw pointer and not the component, so the component may
        // go away first, but the SDK must outlive the check.
        engine::AnalyticsSdk* analytics = &sdk->Analytics();
        // The check may finish on another thread: the continuation touches only the SDK and the log.
        analytics->CheckAndFixDependencies()->Then([analytics](const engine::DependencyStatus& status) {
            // Collection is switched on before the status is looked at, so it is on even when the
            // check fails; only the default app depends on success.
            analytics->SetCollectionEnabled(true);
            if (status == engine::DependencyStatus::Available)
                analytics->InitializeDefaultApp();
            else
                engine::Log::Errorf("Could not resolve all Firebase dependencies: {}",
                                    engine::DependencyStatusName(status));
        });
    }
    // Written even without an SDK, and possibly before the check has finished.
    ZorvikLogger::Log("FirebaseCrashlytics: Init()", LogEnvironment::Development, LogType::Log);
}

void FirebaseCrashAnalyticsManager::SendLog(const std::string& message) {
    if (engine::Sdk* sdk = ServicesSdk()) sdk->CrashReport().Log(message);
}

void FirebaseCrashAnalyticsManager::SendCrashLog(const std::string& message, const std::exception& exception,
                                                 const CrashAttributes*) {
    if (engine::Sdk* sdk = ServicesSdk()) sdk->CrashReport().Log(message + " " + exception.what());
}

} // namespace StudioZorvik::Analytics
