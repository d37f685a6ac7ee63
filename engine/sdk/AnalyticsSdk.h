#pragma once
// Stand-in for the analytics SDK (and its crash-report sibling's set-up): events by name, with one
// integer parameter or a list of text, 64-bit integer or double parameters; the standard level-start
// event and parameter names; the data-collection switch; the asynchronous dependency check.

#include "engine/sdk/SdkContext.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus s);

class AnalyticsSdk {
public:
    static constexpr const char* kEventLevelStart = "level_start";
    static constexpr const char* kParameterLevel = "level";
    static constexpr const char* kParameterAdSource = "ad_source";

    explicit AnalyticsSdk(SdkContext& context) : context_(context) {}

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::string& parameter, std::int64_t value);
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

    void SetCollectionEnabled(bool enabled);
    bool IsCollectionEnabled() const { return collection_; }
    /// Answers after "analytics/dependency_check_seconds" with "analytics/dependency_status".
    SdkTaskPtr<DependencyStatus> CheckAndFixDependencies();
    /// Fetching the default app initialises the SDK.
    void InitializeDefaultApp();
    bool IsInitialized() const { return initialized_; }

private:
    SdkContext& context_;
    bool collection_ = false;
    bool initialized_ = false;
};

} // namespace engine
