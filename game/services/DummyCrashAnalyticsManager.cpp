/*
 * Writes crash-log calls to the engine log as single text lines that start with ServiceName.
 */
#include "game/services/DummyCrashAnalyticsManager.h"

#include "engine/core/Log.h"

namespace StudioZorvik::Analytics {

void DummyCrashAnalyticsManager::SendLog(const std::string& message) {
    engine::Log::Info(ServiceName + "-> SendLog : message - " + message);
}

// The attributes pointer is unnamed and never read, so passing null changes nothing.
void DummyCrashAnalyticsManager::SendCrashLog(const std::string& message, const std::exception& exception,
                                              const CrashAttributes*) {
    engine::Log::Info(ServiceName + "-> SendCrashLog : message - " + message + " exception - " +
                      exception.what());
}

} // namespace StudioZorvik::Analytics
