#pragma once
// The debug-console back-end: sends nothing anywhere and writes every operation it receives as one log
// line ("AnalyticsManager-> SendLevelStarted : levelId - 12"), so a developer can watch the analytics
// stream. Tests attach it to the facade and read its lines.

#include "game/framework/ZorvikLogger.h"
#include "game/services/IAnalyticsManager.h"

#include <string>

namespace StudioZorvik::Analytics {

class DummyAnalyticsManager : public IAnalyticsManager {
public:
    DummyAnalyticsManager(std::string serviceName, StudioZorvik::LogEnvironment logEnvironment)
        : ServiceName(std::move(serviceName)), Environment(logEnvironment) {}

    const std::string ServiceName;
    const StudioZorvik::LogEnvironment Environment;

#define ZORVIK_ANALYTICS_OP(name, params, args) void name params override;
#include "game/services/AnalyticsOperations.inc"
#undef ZORVIK_ANALYTICS_OP

private:
    class Line;
    void Write(const std::string& text) const;
};

} // namespace StudioZorvik::Analytics
