#pragma once
// The attribution back-end: milestone events under fixed tokens (levels 10 to 50 started, the tenth
// interstitial, the fifth rewarded video, twenty minutes of play) and, for a set of operations, events
// whose token is a composed name carrying its numbers, with one callback parameter. The milestone
// tokens are configuration shared with the attribution service: "attribution/tokens/<milestone>" in
// the SDK settings.

#include "game/services/IAnalyticsManager.h"

#include <string>

namespace StudioZorvik::Analytics {

class AdjustAnalyticsManager : public IAnalyticsManager {
public:
    /// The configured token of a milestone ("level_10_started", "interstitial_10_watched",
    /// "rewarded_5_watched", "play_20_minutes"); empty, with an error line, when it is not configured.
    static std::string MilestoneToken(const std::string& milestone);

    void SendLevelStarted(int levelId) override;
    void SendLevelCompleted(int levelId, AnalyticsParameters& eventParameters) override;
    void SendLevelFailed(int levelId, AnalyticsParameters& eventParameters) override;
    void SendButtonTapped(int levelId, const std::string& buttonType) override;
    void SendButtonTapped(int levelId, const std::string& buttonType, EventSource source) override;
    void SendButtonTapped(int levelId, const std::string& buttonType, AnalyticsParameters& eventParameters,
                          EventSource source) override;
    void SendTransaction(int levelId, const std::string& currencyType, int changeAmount, int finalAmount,
                         const std::string& source) override;
    void SendEvent(int levelId, const std::string& eventName, AnalyticsParameters& eventParameters) override;
    void SendShopEquipped(int levelId, ShopType itemType, const std::string& itemName,
                          EventInfoType source) override;
    void SendShopEquipped(int levelId, const std::string& eventName, const std::string& itemName,
                          EventSource source) override;
    void SendShopUnlockItem(int levelId, const std::string& eventName, const std::string& itemName,
                            EventSource source) override;
    void SendShopItemTypeStatus(int levelId, const std::string& itemType, int remainingItemCount,
                                EventSource source) override;
    void SendHighScore(int levelId) override;
    void SendLevelCompletedScore(int levelId, int score) override;
    void SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus) override;
    void SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus, const std::string& source) override;
    void SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus,
                       AnalyticsParameters& eventParameters, const std::string& source) override;
    void SendTimeSpentInApp(int levelId, int time) override;

private:
    static void WatchedAdMilestone(AdvertisementEventStatus eventStatus);
};

} // namespace StudioZorvik::Analytics
