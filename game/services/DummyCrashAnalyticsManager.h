#pragma once
// A crash-log back-end that only writes to the engine log (for tools; the game does not make one).

#include "game/services/ICrashAnalyticsManager.h"

namespace StudioZorvik::Analytics {

class DummyCrashAnalyticsManager : public ICrashAnalyticsManager {
public:
    explicit DummyCrashAnalyticsManager(std::string serviceName) : ServiceName(std::move(serviceName)) {}
    const std::string ServiceName;

    void SendLog(const std::string& message) override;
    void SendCrashLog(const std::string& message, const std::exception& exception,
                      const CrashAttributes* attributes = nullptr) override;
};

} // namespace StudioZorvik::Analytics
