#pragma once
// The analytics-SDK back-end: the SDK's standard level-start event, level-completed, watched-ad and
// play-time milestones, the completed-rewarded event, and two ad-impression events with the revenue
// for every impression report of the ads-mediation SDK.

#include "game/services/IAnalyticsManager.h"

#include "engine/sdk/AdNetwork.h"

namespace StudioZorvik::Analytics {

class FirebaseAnalyticsManager : public IAnalyticsManager {
public:
    /// Subscribes the impression handler to the running SDK stand-ins' ad network (for as long as
    /// they live).
    FirebaseAnalyticsManager();

    /// Logs "ad_impression" then "custom_ad_impression" with the report's network, instance, format
    /// and revenue x 0.8 (single-precision 0.8 widened); a report without revenue counts as 0.
    static void OnImpression(const engine::ImpressionData& impression);

    void SendLevelStarted(int levelId) override;
    void SendLevelCompleted(int levelId, AnalyticsParameters& eventParameters) override;
    void SendButtonTapped(int levelId, const std::string& buttonType) override;
    void SendEvent(int levelId, const std::string& eventName, AnalyticsParameters& eventParameters) override;
    void SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus, const std::string& source) override;
    void SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus,
                       AnalyticsParameters& eventParameters, const std::string& source) override;
    void SendTimeSpentInApp(int levelId, int time) override;

private:
    static void AdStatus(AdvertisementEventStatus eventStatus, const std::string& adSource);
};

} // namespace StudioZorvik::Analytics
