/*
 * Declares the publisher channel behind the IAnalyticsManager interface, so callers can report
 * game events without touching the SDK. Each operation takes the level id first and returns
 * nothing, which means a caller is not told whether an event was sent. Details come either as
 * named arguments, for which the implementation picks the keys, or as an AnalyticsParameters map
 * whose keys the caller picks. Maps are converted by ToParams, so only the value kinds it supports
 * reach the SDK.
 */
#pragma once
// The publisher-SDK back-end: the game's main analytics channel. Turns nearly every operation into one
// call of the publisher SDK (level started / completed / failed, custom event, transaction). No state.

#include "game/services/IAnalyticsManager.h"

#include "engine/sdk/PublisherSdk.h"

namespace StudioZorvik::Analytics {

// Has no data members, so calls need no set-up or order among themselves. A new operation must be
// declared in IAnalyticsManager as well, or override will not compile.
class TembrixAnalyticsManager : public IAnalyticsManager {
public:
    /// The caller's map as the SDK's record: 32-bit ints, doubles and texts, in the map's order;
    /// every other kind (floats, booleans, 64-bit ints, enumeration values, empty values) is left out.
    static engine::PublisherParams ToParams(const AnalyticsParameters& map);

    // Takes no map: the one parameter, the design id, is read from ServicesGameLink at the time of
    // the call.
    void SendLevelStarted(int levelId) override;
    void SendLevelCompleted(int levelId, AnalyticsParameters& eventParameters) override;
    void SendLevelFailed(int levelId, AnalyticsParameters& eventParameters) override;
    // The three overloads produce the same event name for a given button and differ only in the
    // parameters sent with it.
    void SendButtonTapped(int levelId, const std::string& buttonType) override;
    void SendButtonTapped(int levelId, const std::string& buttonType, EventSource source) override;
    void SendButtonTapped(int levelId, const std::string& buttonType, AnalyticsParameters& eventParameters,
                          EventSource source) override;
    void SendPanelShown(int levelId, const std::string& panelType) override;
    void SendPanelShown(int levelId, const std::string& panelType,
                        AnalyticsParameters& eventParameters) override;
    // Reported as a "closed" event.
    void SendPanelHide(int levelId, const std::string& panelType) override;
    void SendPanelHide(int levelId, const std::string& panelType,
                       AnalyticsParameters& eventParameters) override;
    void SendPanelPopped(int levelId, const std::string& panelType) override;
    // changeAmount is the size of the change and finalAmount a separate value from the caller;
    // neither is computed or checked against the other.
    void SendTransaction(int levelId, const std::string& currencyType, int changeAmount, int finalAmount,
                         const std::string& source) override;
    void SendEvent(int levelId, const std::string& eventName, AnalyticsParameters& eventParameters) override;
    // This overload builds the event name from itemType; the next one expects a finished name.
    void SendShopEquipped(int levelId, ShopType itemType, const std::string& itemName,
                          EventInfoType source) override;
    void SendShopEquipped(int levelId, const std::string& eventName, const std::string& itemName,
                          EventSource source) override;
    void SendShopUnlockItem(int levelId, const std::string& eventName, const std::string& itemName,
                            EventSource source) override;
    // The source is lower-cased in this event, unlike in SendShopUnlockItem.
    void SendShopItemTypeStatus(int levelId, const std::string& itemType, int remainingItemCount,
                                EventSource source) override;
    void SendHighScore(int levelId) override;
    void SendLevelCompletedScore(int levelId, int score) override;
    void SendLevelCompletedDiamond(int levelId, int diamond) override;
    // The status itself names the event in all three overloads; the others add where it came from,
    // and the last also the caller's map.
    void SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus) override;
    void SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus, const std::string& source) override;
    void SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus,
                       AnalyticsParameters& eventParameters, const std::string& source) override;
    void SendLeaderboardPosition(int levelId, int position, int score) override;
    void SendLeaderboardClosed(int levelId, const std::string& leaderboardType) override;
    void SendLeaderboardNameEdit(int levelId, const std::string& operation) override;
    void SendDynamicRewardedMultiplier(int levelId, int multiplier) override;
    void SendLeaderboardId(int levelId, const std::string& id) override;
    // Expects the complete event name from the caller.
    void SendShopTabSwipe(int levelId, const std::string& eventName, EventSource source) override;
    void SendAppClosed(int levelId, AppClosedLocation location) override;
    void SendQualityDetection(int levelId, const std::string& quality) override;
    void SendHairLoss(int levelId, int cutCount, int hairLoss) override;
    // Obstacle type and position are free texts, sent without a change of case.
    void SendHairCut(int levelId, const std::string& obstacleType, const std::string& position,
                     int hairLoss) override;
    void SendAdTapped(int levelId, const std::string& adType) override;
    void SendBoosterActivated(int levelId, const std::string& boosterType) override;
    void SendBoosterUpgraded(int levelId, const std::string& boosterType, int boosterLevel) override;
    // The step is passed on as given, with no range check.
    void SendDailyMissionStepClaimed(int levelId, int step) override;
    void SendDailyMissionStepDone(int levelId, int step) override;
    void SendDailyMissionRewardClaimed(int levelId) override;
    void SendThemeUnlocked(int levelId, const std::string& eventTheme) override;
    void SendLimitedTimeOfferUnlocked(int levelId, AnalyticsParameters& eventParameters) override;
    void SendThemeSwitched(int levelId, const std::string& eventTheme) override;
    void SendItemOnLaneCollected(int levelId, const std::string& itemName) override;
    void SendItemOnLaneShown(int levelId, const std::string& itemName) override;
    void SendRewardedNotReady(int levelId) override;
    void SendAdIsNotReady(int levelId, AnalyticsParameters& eventParameters) override;
    void SendAdNotShown(int levelId, AnalyticsParameters& eventParameters) override;
    // eventName is only the part after the "battle_pass_" prefix; including the prefix would
    // double it. The same holds for "idle_level_" and "bonus_level_" in the next two.
    void SendBattlePassEvent(int levelId, const std::string& eventName,
                             AnalyticsParameters& eventParameters) override;
    void SendIdleLevelEvent(int levelId, const std::string& eventName,
                            AnalyticsParameters& eventParameters) override;
    void SendBonusLevelEvent(int levelId, const std::string& eventName,
                             AnalyticsParameters& eventParameters) override;
};

} // namespace StudioZorvik::Analytics
