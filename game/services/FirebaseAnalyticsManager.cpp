/*
 * Forwards gameplay operations and ad revenue reports to the analytics SDK. Operations arrive
 * through the overridden methods, while impressions arrive through a subscription made in the
 * constructor and handled by a static method. Both paths fetch the SDK through Analytics() on each
 * call and do nothing when it is absent. The two ad-status overloads differ only in where they
 * find the ad source and meet in AdStatus.
 */
#include "game/services/FirebaseAnalyticsManager.h"

#include "game/core/PrefManager.h"
#include "game/services/AnalyticsMilestones.h"
#include "game/services/ServicesSdk.h"

namespace StudioZorvik::Analytics {

namespace {

namespace M = AnalyticsMilestones;
using engine::AnalyticsParameter;
using engine::AnalyticsSdk;

// Returns null when no SDK is running; callers test the pointer before use and do not keep it
// between calls.
engine::AnalyticsSdk* Analytics() {
    engine::Sdk* sdk = ServicesSdk();
    return sdk ? &sdk->Analytics() : nullptr;
}

void LogName(const std::string& name) {
    if (AnalyticsSdk* a = Analytics()) a->LogEvent(name);
}

} // namespace

// The SDK has to exist before construction, since the subscription is attempted only here. The
// handler captures nothing and calls a static method, so it does not depend on this object's
// lifetime. Each constructed instance adds a subscription of its own, and with two of them every
// impression would be logged twice.
FirebaseAnalyticsManager::FirebaseAnalyticsManager() {
    if (engine::Sdk* sdk = ServicesSdk())
        sdk->Ads().OnImpression.Subscribe([](const engine::ImpressionData& d) { OnImpression(d); });
}

void FirebaseAnalyticsManager::OnImpression(const engine::ImpressionData& impression) {
    AnalyticsSdk* a = Analytics();
    if (!a) return;
    // Widening the single-precision constant gives 0.800000011920929, so a revenue of 0.5 is sent
    // as about 0.400000006. A plain double 0.8 would slightly change the reported values.
    const double factor = static_cast<double>(0.8f);
    std::vector<AnalyticsParameter> parameters{
        {"ad_platform", std::string("ironSource")},
        {"ad_source", impression.adNetwork},
        {"ad_unit_name", impression.instanceName},
        {"ad_format", impression.adUnit},
        {"value", impression.revenue.value_or(0.0) * factor},
        {"currency", std::string("USD")},
    };
    a->LogEvent("ad_impression", parameters);
    a->LogEvent("custom_ad_impression", parameters);
}

void FirebaseAnalyticsManager::SendLevelStarted(int levelId) {
    if (AnalyticsSdk* a = Analytics())
        a->LogEvent(AnalyticsSdk::kEventLevelStart, AnalyticsSdk::kParameterLevel,
                    static_cast<std::int64_t>(levelId));
}

// Uses only the level argument, so it does not matter whether an earlier back-end has emptied the
// shared map.
void FirebaseAnalyticsManager::SendLevelCompleted(int levelId, AnalyticsParameters&) {
    if (M::Contains(M::kLevelCompleted, levelId)) LogName("level_complete_" + std::to_string(levelId));
}

void FirebaseAnalyticsManager::SendButtonTapped(int levelId, const std::string& buttonType) {
    if (AnalyticsSdk* a = Analytics()) a->LogEvent(buttonType + "_tapped", "level", levelId);
}

void FirebaseAnalyticsManager::SendEvent(int levelId, const std::string& eventName, AnalyticsParameters&) {
    if (AnalyticsSdk* a = Analytics()) a->LogEvent(eventName, "level", levelId);
}

void FirebaseAnalyticsManager::SendAdsStatus(int, AdvertisementEventStatus eventStatus,
                                             const std::string& source) {
    AdStatus(eventStatus, source);
}

// The separate string argument is not used by this overload.
void FirebaseAnalyticsManager::SendAdsStatus(int, AdvertisementEventStatus eventStatus,
                                             AnalyticsParameters& eventParameters, const std::string&) {
    // The ad source is the map's "source" entry; a map without one gives an empty source.
    const AnalyticsValue* source = eventParameters.Find("source");
    AdStatus(eventStatus, source ? source->ToText() : std::string());
}

// A completed rewarded ad is logged each time with its source, and once more as a milestone when
// the stored count is in the set. A completed interstitial is logged at milestones only, without
// its source. Other statuses are ignored.
void FirebaseAnalyticsManager::AdStatus(AdvertisementEventStatus eventStatus, const std::string& adSource) {
    AnalyticsSdk* a = Analytics();
    if (!a) return;
    if (eventStatus == AdvertisementEventStatus::rw_ad_completed) {
        a->LogEvent("rw_ad_completed",
                    std::vector<AnalyticsParameter>{{AnalyticsSdk::kParameterAdSource, adSource}});
        int count = PrefManager::TotalWatchedRwCount();
        if (M::Contains(M::kRewardedWatched, count))
            a->LogEvent("Watched" + std::to_string(count) + "Rewarded");
    } else if (eventStatus == AdvertisementEventStatus::int_ad_completed) {
        int count = PrefManager::TotalWatchedInterCount();
        if (M::Contains(M::kInterstitialsWatched, count))
            a->LogEvent("Watched" + std::to_string(count) + "Fullscreen");
    }
}

void FirebaseAnalyticsManager::SendTimeSpentInApp(int, int time) {
    if (M::Contains(M::kMinutesOfPlay, time)) LogName("Time Spent in App " + std::to_string(time));
}

} // namespace StudioZorvik::Analytics
