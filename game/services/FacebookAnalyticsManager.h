#pragma once
// The social-SDK back-end: one app event per reported operation, numbers often inside the event name,
// level completions, watched ads and play time only at milestone counts. At a level-completed milestone
// it empties and refills the facade's shared map, so the back-ends after it see only "Level".

#include "game/services/IAnalyticsManager.h"

#include "engine/net/JsonRecord.h"

namespace StudioZorvik::Analytics {

class FacebookAnalyticsManager : public IAnalyticsManager {
public:
    /// The caller's map as the SDK's parameters: numbers as numbers, texts and enumeration names as
    /// texts, booleans as booleans; empty values are left out.
    static engine::OrderedJson ToJson(const AnalyticsParameters& map);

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
    void SendLevelCompletedDiamond(int levelId, int diamond) override;
    void SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus) override;
    void SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus, const std::string& source) override;
    void SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus,
                       AnalyticsParameters& eventParameters, const std::string& source) override;
    void SendTimeSpentInApp(int levelId, int time) override;

private:
    static void WatchedAdMilestone(AdvertisementEventStatus eventStatus);
};

} // namespace StudioZorvik::Analytics
