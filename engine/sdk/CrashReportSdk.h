#pragma once
// Stand-in for the crash-report SDK: log lines, kept and written to its events file.

#include "engine/sdk/SdkContext.h"

#include <string>
#include <vector>

namespace engine {

class CrashReportSdk {
public:
    explicit CrashReportSdk(SdkContext& context) : context_(context) {}
    void Log(const std::string& message) {
        messages_.push_back(message);
        context_.recorder.Record("crash_report", "log", {{"message", message}});
    }
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    SdkContext& context_;
    std::vector<std::string> messages_;
};

} // namespace engine
