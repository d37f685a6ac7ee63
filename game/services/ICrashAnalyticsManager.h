#pragma once
// The crash-log operations shared by the crash facade and its back-ends.

#include <exception>
#include <map>
#include <string>

namespace StudioZorvik::Analytics {

using CrashAttributes = std::map<std::string, std::string>;

class ICrashAnalyticsManager {
public:
    virtual ~ICrashAnalyticsManager() = default;
    virtual void SendLog(const std::string& message) = 0;
    virtual void SendCrashLog(const std::string& message, const std::exception& exception,
                              const CrashAttributes* attributes = nullptr) = 0;
};

} // namespace StudioZorvik::Analytics
