/*
 * Turns the game's analytics calls into attribution events with at most one callback parameter.
 * Milestones look up a configured token by name, while most other calls compose a name from their
 * values and use it as both token and parameter key. Both paths end in Track, which sends the
 * event or drops it when there is no SDK or no token. The class keeps no state: ad milestones
 * depend on totals held by PrefManager, which must be raised before the ad is reported. Parameter
 * maps passed by callers are not sent.
 */
#include "game/services/AdjustAnalyticsManager.h"

#include "game/core/PrefManager.h"
#include "game/services/ServicesGameLink.h"
#include "game/services/ServicesSdk.h"

#include "engine/core/Log.h"

namespace StudioZorvik::Analytics {

namespace {

// An empty token ends here without a log line, so callers can pass on the result of MilestoneToken
// unchecked. An empty key sends the event without a parameter.
void Track(const std::string& token, const std::string& key = {}, const std::string& value = {}) {
    engine::Sdk* sdk = ServicesSdk();
    if (!sdk || token.empty()) return;
    engine::AttributionEvent event(token);
    if (!key.empty()) event.AddCallbackParameter(key, value);
    sdk->Attribution().TrackEvent(event);
}

/// An event whose token is the composed name, repeated as the key of its one callback parameter.
void TrackNamed(const std::string& name, const std::string& value) {
    Track(name, name, value);
}

// "Shop" on level 7 gives "shop_tapped_lvl_7". The overloads share this stem, so it stays the same
// with or without a source.
std::string Tapped(const std::string& buttonType, int levelId) {
    return Lower(buttonType) + "_tapped_lvl_" + std::to_string(levelId);
}

} // namespace

// A missing SDK returns empty without an error line, since no settings can be read; only a missing
// entry is logged.
std::string AdjustAnalyticsManager::MilestoneToken(const std::string& milestone) {
    engine::Sdk* sdk = ServicesSdk();
    if (!sdk) return {};
    std::string token = sdk->Settings().String("attribution/tokens/" + milestone);
    if (token.empty())
        engine::Log::Errorf("Attribution: no token configured for the milestone {}", milestone);
    return token;
}

void AdjustAnalyticsManager::SendLevelStarted(int levelId) {
    // Levels 10, 20, 30, 40 and 50 pass; 15 fails on the remainder and 60 on the range. This event
    // comes on top of the composed one below.
    if (levelId >= 10 && levelId <= 50 && levelId % 10 == 0)
        Track(MilestoneToken("level_" + std::to_string(levelId) + "_started"));
    std::string designId = std::to_string(ServicesGameLink::LevelDesignIdOrZero());
    // Level 10 with design id 204 sends "started_level_10_levelid_204" with the value "204".
    TrackNamed("started_level_" + std::to_string(levelId) + "_levelid_" + designId, designId);
}

void AdjustAnalyticsManager::SendLevelCompleted(int levelId, AnalyticsParameters&) {
    std::string designId = std::to_string(ServicesGameLink::LevelDesignIdOrZero());
    // The value is the design id, not the level, which can be read only from the name.
    TrackNamed("completed_level_" + std::to_string(levelId) + "_levelid_" + designId, designId);
}

void AdjustAnalyticsManager::SendLevelFailed(int levelId, AnalyticsParameters&) {
    std::string designId = std::to_string(ServicesGameLink::LevelDesignIdOrZero());
    // The name is the token, so its short forms "lvl" and "lvlid" are part of the event's
    // identity; another spelling would be another event.
    TrackNamed("fail_lvl_" + std::to_string(levelId) + "_lvlid_" + designId, designId);
}

void AdjustAnalyticsManager::SendButtonTapped(int levelId, const std::string& buttonType) {
    TrackNamed(Tapped(buttonType, levelId), std::to_string(levelId));
}

void AdjustAnalyticsManager::SendButtonTapped(int levelId, const std::string& buttonType,
                                              EventSource source) {
    // The source keeps the letter case of its enum name, while the button type is lowered.
    TrackNamed(Tapped(buttonType, levelId) + "_source_" + EnumNames::ToString(source),
               std::to_string(levelId));
}

void AdjustAnalyticsManager::SendButtonTapped(int levelId, const std::string& buttonType,
                                              AnalyticsParameters&, EventSource source) {
    // Drops the map and sends the same token as the overload without it.
    SendButtonTapped(levelId, buttonType, source);
}

void AdjustAnalyticsManager::SendTransaction(int levelId, const std::string& currencyType, int changeAmount,
                                             int finalAmount, const std::string& source) {
    // "Coin" on level 12 with change -50, final 150 and source "Shop" gives
    // "coin_lvl_12_amount_-50_final_150_src_shop".
    TrackNamed(Lower(currencyType) + "_lvl_" + std::to_string(levelId) + "_amount_" +
                   std::to_string(changeAmount) + "_final_" + std::to_string(finalAmount) + "_src_" +
                   Lower(source),
               std::to_string(levelId));
}

void AdjustAnalyticsManager::SendEvent(int levelId, const std::string& eventName, AnalyticsParameters&) {
    // The caller's name is the token as it stands, and the key is the fixed word "level" instead
    // of the name.
    Track(eventName, "level", std::to_string(levelId));
}

void AdjustAnalyticsManager::SendShopEquipped(int levelId, ShopType itemType, const std::string& itemName,
                                              EventInfoType) {
    // No "_" stands between "lvl" and the number: level 7 and item "RedHat" end in
    // "_equipped_lvl7_itemname_redhat".
    TrackNamed("shop_" + Lower(EnumNames::ToString(itemType)) + "_equipped_lvl" + std::to_string(levelId) +
                   "_itemname_" + Lower(itemName),
               std::to_string(levelId));
}

void AdjustAnalyticsManager::SendShopEquipped(int levelId, const std::string& eventName, const std::string&,
                                              EventSource) {
    // The caller supplies the finished name here; item name and source are not added to it.
    TrackNamed(eventName, std::to_string(levelId));
}

void AdjustAnalyticsManager::SendShopUnlockItem(int levelId, const std::string& eventName, const std::string&,
                                                EventSource) {
    TrackNamed(eventName, std::to_string(levelId));
}

void AdjustAnalyticsManager::SendShopItemTypeStatus(int levelId, const std::string& itemType,
                                                    int remainingItemCount, EventSource source) {
    // With 3 items left on level 9 the middle part reads "_status_lvl_9_remainitem_3_src_".
    TrackNamed("shop_" + Lower(itemType) + "_status_lvl_" + std::to_string(levelId) + "_remainitem_" +
                   std::to_string(remainingItemCount) + "_src_" + Lower(EnumNames::ToString(source)),
               std::to_string(levelId));
}

void AdjustAnalyticsManager::SendHighScore(int levelId) {
    TrackNamed("h_score_lvl" + std::to_string(levelId), std::to_string(levelId));
}

void AdjustAnalyticsManager::SendLevelCompletedScore(int levelId, int score) {
    TrackNamed("level_completed_level_" + std::to_string(levelId) + "_score_" + std::to_string(score),
               std::to_string(levelId));
}

void AdjustAnalyticsManager::SendAdsStatus(int, AdvertisementEventStatus eventStatus) {
    // Only the status matters to this back-end, so the three overloads drop the rest and meet in
    // one check.
    WatchedAdMilestone(eventStatus);
}

void AdjustAnalyticsManager::SendAdsStatus(int, AdvertisementEventStatus eventStatus, const std::string&) {
    WatchedAdMilestone(eventStatus);
}

void AdjustAnalyticsManager::SendAdsStatus(int, AdvertisementEventStatus eventStatus, AnalyticsParameters&,
                                           const std::string&) {
    WatchedAdMilestone(eventStatus);
}

void AdjustAnalyticsManager::WatchedAdMilestone(AdvertisementEventStatus eventStatus) {
    // AdvertisementManager raises the interstitial total before it reports the completion, so the
    // tenth ad finds 10 in its own report. The total then moves past 10, and the equality no
    // longer holds.
    if (eventStatus == AdvertisementEventStatus::int_ad_completed &&
        PrefManager::TotalWatchedInterCount() == 10)
        Track(MilestoneToken("interstitial_10_watched"));
    else if (eventStatus == AdvertisementEventStatus::rw_ad_completed &&
             PrefManager::TotalWatchedRwCount() == 5)
        Track(MilestoneToken("rewarded_5_watched"));
}

void AdjustAnalyticsManager::SendTimeSpentInApp(int levelId, int time) {
    // Tests for equality, so a caller that steps over 20 sends nothing and one that repeats 20
    // sends it again. The key is "Level" with a capital, unlike the key in SendEvent.
    if (time == 20) Track(MilestoneToken("play_20_minutes"), "Level", std::to_string(levelId));
}

} // namespace StudioZorvik::Analytics
