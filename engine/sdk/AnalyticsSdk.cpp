/*
 * Turns analytics calls into recorder entries and keeps two flags, for data collection and
 * initialisation. The three LogEvent forms share one call name and differ in the shape of their
 * parameters. The dependency check is the asynchronous part: it returns a task at once, and the
 * scheduler completes it later.
 */
#include "engine/sdk/AnalyticsSdk.h"

namespace engine {

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

void AnalyticsSdk::LogEvent(const std::string& name) {
    context_.recorder.Record("analytics", "log_event", {{"name", name}});
}

// The single parameter is recorded as an object keyed by its name, whereas the list overload
// records an array.
void AnalyticsSdk::LogEvent(const std::string& name, const std::string& parameter, std::int64_t value) {
    context_.recorder.Record("analytics", "log_event",
                             {{"name", name}, {"parameters", {{parameter, value}}}});
}

void AnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    OrderedJson list = OrderedJson::array();
    for (const AnalyticsParameter& p : parameters) {
        OrderedJson value;
        // The visit assigns the type the variant holds, so an integer stays an integer in the
        // JSON. Each parameter becomes a [name, value] pair, which preserves order and repeated
        // names.
        std::visit([&](const auto& v) { value = v; }, p.value);
        list.push_back({p.name, value});
    }
    context_.recorder.Record("analytics", "log_event", {{"name", name}, {"parameters", list}});
}

void AnalyticsSdk::SetCollectionEnabled(bool enabled) {
    collection_ = enabled;
    context_.recorder.Record("analytics", "set_collection_enabled", {{"enabled", enabled}});
}

SdkTaskPtr<DependencyStatus> AnalyticsSdk::CheckAndFixDependencies() {
    context_.recorder.Record("analytics", "check_dependencies");
    auto task = std::make_shared<SdkTask<DependencyStatus>>();
    std::string name = context_.settings.String("analytics/dependency_status", "Available");
    // Stays in force when the configured text matches none of the names below.
    DependencyStatus status = DependencyStatus::UnavailableOther;
    for (auto s : {DependencyStatus::Available, DependencyStatus::UnavailableDisabled,
                   DependencyStatus::UnavailableInvalid, DependencyStatus::UnavailableMissing,
                   DependencyStatus::UnavailableOther})
        if (name == DependencyStatusName(s)) status = s;
    // The lambda shares ownership of the task, so it survives until completion even if the caller
    // drops the result. The status was fixed when the check was requested; later setting changes
    // do not affect it.
    context_.scheduler.After(context_.settings.Double("analytics/dependency_check_seconds", 0.2),
                             [task, status] { task->Complete(status); });
    return task;
}

void AnalyticsSdk::InitializeDefaultApp() {
    initialized_ = true;
    context_.recorder.Record("analytics", "initialize_default_app");
}

} // namespace engine
