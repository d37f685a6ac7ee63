#pragma once
// The crash-report SDK's back-end, on its own child object of the crash facade. Starting it checks the
// SDK's dependencies (asynchronously) and switches the analytics SDK's data collection on.

#include "game/services/ICrashAnalyticsManager.h"

#include "engine/core/Component.h"

namespace StudioZorvik::Analytics {

class FirebaseCrashAnalyticsManager : public engine::Component, public ICrashAnalyticsManager {
public:
    void Initialize();
    void SendLog(const std::string& message) override;
    /// Sends the message, a space and the exception's text; attributes are not sent.
    void SendCrashLog(const std::string& message, const std::exception& exception,
                      const CrashAttributes* attributes = nullptr) override;
};

} // namespace StudioZorvik::Analytics
