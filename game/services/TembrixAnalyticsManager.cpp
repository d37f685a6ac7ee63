/*
 * Builds an event name and, where there is data, a parameter record for each operation, then hands
 * them to the publisher SDK. Level start, completion, failure and transactions use the SDK's
 * dedicated calls; the rest go through Custom. Callers' maps pass through ToParams, while fixed
 * fields are set directly or with Strings. The SDK is looked up again for each send, and without
 * one the event is dropped, not queued. Event names and parameter keys are what the receiving side
 * sees, so changing a literal here starts a different event or field.
 */
#include "game/services/TembrixAnalyticsManager.h"

#include "game/services/ServicesGameLink.h"
#include "game/services/ServicesSdk.h"

#include <optional>

namespace StudioZorvik::Analytics {

namespace {

using engine::PublisherParams;

// Leaving params out passes nullopt, which is not the same as a record without entries: an
// operation given an empty map still sends a record.
void Custom(const std::string& name, int level, const std::optional<PublisherParams>& params = std::nullopt) {
    if (engine::Sdk* sdk = ServicesSdk()) sdk->Publisher().CustomEvent(name, level, params);
}

// Builds a record of texts only; callers that also need integers add them to the returned record,
// as SendBoosterUpgraded does.
PublisherParams Strings(std::initializer_list<std::pair<const char*, std::string>> values) {
    PublisherParams p;
    for (const auto& [k, v] : values)
        p.strings.Set(k, v);
    return p;
}

// Adds the source to the converted record, so the caller's map does not gain a came_from entry.
// The text is used as given; lower-casing is up to the caller.
PublisherParams WithCameFrom(const AnalyticsParameters& map, std::string cameFrom) {
    PublisherParams p = TembrixAnalyticsManager::ToParams(map);
    p.strings.Set("came_from", std::move(cameFrom));
    return p;
}

} // namespace

// Sorts the entries by stored type into three groups. For example score = 12, ratio = 0.5, id =
// "a" and won = true give one integer, one double and one text, and won is dropped without a
// message.
PublisherParams TembrixAnalyticsManager::ToParams(const AnalyticsParameters& map) {
    PublisherParams p;
    for (const auto& [key, value] : map) {
        // The stored type decides, not the value: 3.0 held as a double goes to the doubles,
        // although it is a whole number.
        if (const int* i = value.As<int>())
            p.ints.Set(key, *i);
        else if (const double* d = value.As<double>())
            p.doubles.Set(key, *d);
        else if (const std::string* s = value.As<std::string>())
            p.strings.Set(key, *s);
    }
    return p;
}

// Two level numbers go out: levelId as the call's level and the design id as text. With levelId 12
// and design id 7 the SDK gets 12 and LevelID "level_7"; if the design id hook is unset the text
// is "level_0".
void TembrixAnalyticsManager::SendLevelStarted(int levelId) {
    if (engine::Sdk* sdk = ServicesSdk())
        sdk->Publisher().LevelStarted(
            levelId,
            Strings({{"LevelID", "level_" + std::to_string(ServicesGameLink::LevelDesignIdOrZero())}}));
}

// The map is only read here, although the signature takes it by non-const reference.
void TembrixAnalyticsManager::SendLevelCompleted(int levelId, AnalyticsParameters& eventParameters) {
    if (engine::Sdk* sdk = ServicesSdk()) sdk->Publisher().LevelCompleted(levelId, ToParams(eventParameters));
}

// Mirrors SendLevelCompleted, with the same conversion of the map; only the SDK call tells the two
// outcomes apart.
void TembrixAnalyticsManager::SendLevelFailed(int levelId, AnalyticsParameters& eventParameters) {
    if (engine::Sdk* sdk = ServicesSdk()) sdk->Publisher().LevelFailed(levelId, ToParams(eventParameters));
}

// Only the case of the type is changed: "Shop" becomes "shop_tapped", and "Daily Gift" becomes
// "daily gift_tapped" with its space kept.
void TembrixAnalyticsManager::SendButtonTapped(int levelId, const std::string& buttonType) {
    Custom(Lower(buttonType) + "_tapped", levelId);
}

// Sends the same event name as the form without a source. The source name keeps the case EnumNames
// gives it.
void TembrixAnalyticsManager::SendButtonTapped(int levelId, const std::string& buttonType,
                                               EventSource source) {
    Custom(Lower(buttonType) + "_tapped", levelId,
           Strings({{"k1", "v1"}, {"k2", "v2"}, {"came_from", EnumNames::ToString(source)}}));
}

// Here the caller's entries replace the fixed k1 and k2 pairs, and came_from is added after them.
void TembrixAnalyticsManager::SendButtonTapped(int levelId, const std::string& buttonType,
                                               AnalyticsParameters& eventParameters, EventSource source) {
    Custom(Lower(buttonType) + "_tapped", levelId,
           WithCameFrom(eventParameters, EnumNames::ToString(source)));
}

// Panel events share one naming scheme, the lower-case type and a suffix: "Shop" gives
// "shop_shown" here, and "shop_closed" and "shop_popped" in the methods below.
void TembrixAnalyticsManager::SendPanelShown(int levelId, const std::string& panelType) {
    Custom(Lower(panelType) + "_shown", levelId);
}

void TembrixAnalyticsManager::SendPanelShown(int levelId, const std::string& panelType,
                                             AnalyticsParameters& eventParameters) {
    Custom(Lower(panelType) + "_shown", levelId, ToParams(eventParameters));
}

// The suffix is "_closed", not "_hide", so search the analytics for that word.
void TembrixAnalyticsManager::SendPanelHide(int levelId, const std::string& panelType) {
    Custom(Lower(panelType) + "_closed", levelId);
}

void TembrixAnalyticsManager::SendPanelHide(int levelId, const std::string& panelType,
                                            AnalyticsParameters& eventParameters) {
    Custom(Lower(panelType) + "_closed", levelId, ToParams(eventParameters));
}

void TembrixAnalyticsManager::SendPanelPopped(int levelId, const std::string& panelType) {
    Custom(Lower(panelType) + "_popped", levelId);
}

// The SDK call takes the currency before the level, the reverse of this method's order. Both
// amounts pass unchanged; currency and source are lower-cased, so "Gold" and "gold" count as one
// currency.
void TembrixAnalyticsManager::SendTransaction(int levelId, const std::string& currencyType, int changeAmount,
                                              int finalAmount, const std::string& source) {
    if (engine::Sdk* sdk = ServicesSdk())
        sdk->Publisher().Transaction(Lower(currencyType), levelId, changeAmount, finalAmount, Lower(source));
}

// The name is sent exactly as given, without lower-casing or a prefix, so callers must keep its
// spelling consistent.
void TembrixAnalyticsManager::SendEvent(int levelId, const std::string& eventName,
                                        AnalyticsParameters& eventParameters) {
    Custom(eventName, levelId, ToParams(eventParameters));
}

// Builds the event name from the item type and lower-cases the source; the item name keeps its
// case.
void TembrixAnalyticsManager::SendShopEquipped(int levelId, ShopType itemType, const std::string& itemName,
                                               EventInfoType source) {
    Custom("shop_" + Lower(EnumNames::ToString(itemType)) + "_equipped", levelId,
           Strings({{"item", itemName}, {"k2", "v2"}, {"came_from", Lower(EnumNames::ToString(source))}}));
}

// Takes the whole event name from the caller instead of building it, and leaves the source's case
// as it is.
void TembrixAnalyticsManager::SendShopEquipped(int levelId, const std::string& eventName,
                                               const std::string& itemName, EventSource source) {
    Custom(eventName, levelId,
           Strings({{"item", itemName}, {"k2", "v2"}, {"came_from", EnumNames::ToString(source)}}));
}

// The record has the same fields as the equip event above, so only eventName tells an unlock from
// an equip.
void TembrixAnalyticsManager::SendShopUnlockItem(int levelId, const std::string& eventName,
                                                 const std::string& itemName, EventSource source) {
    Custom(eventName, levelId,
           Strings({{"item", itemName}, {"k2", "v2"}, {"came_from", EnumNames::ToString(source)}}));
}

// An itemType of "Skin" gives "shop_skin_status". A count of 0 is sent like any other number.
void TembrixAnalyticsManager::SendShopItemTypeStatus(int levelId, const std::string& itemType,
                                                     int remainingItemCount, EventSource source) {
    PublisherParams p;
    p.ints.Set("remaining_item", remainingItemCount);
    p.strings.Set("came_from", Lower(EnumNames::ToString(source)));
    Custom("shop_" + Lower(itemType) + "_status", levelId, p);
}

void TembrixAnalyticsManager::SendHighScore(int levelId) {
    Custom("high_score_reached", levelId);
}

// The score travels as a parameter of its own event, separate from the level-completed call.
void TembrixAnalyticsManager::SendLevelCompletedScore(int levelId, int score) {
    PublisherParams p;
    p.ints.Set("score", score);
    Custom("level_completed_score", levelId, p);
}

void TembrixAnalyticsManager::SendLevelCompletedDiamond(int levelId, int diamond) {
    PublisherParams p;
    p.ints.Set("diamond", diamond);
    Custom("level_completed_diamond", levelId, p);
}

// The text EnumNames returns for the status is the whole event name, so changing that text renames
// the event.
void TembrixAnalyticsManager::SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus) {
    Custom(EnumNames::ToString(eventStatus), levelId);
}

// The source is lower-cased here, while the form below that also takes a map sends it as given.
void TembrixAnalyticsManager::SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus,
                                            const std::string& source) {
    Custom(EnumNames::ToString(eventStatus), levelId, Strings({{"came_from", Lower(source)}}));
}

void TembrixAnalyticsManager::SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus,
                                            AnalyticsParameters& eventParameters, const std::string& source) {
    Custom(EnumNames::ToString(eventStatus), levelId, WithCameFrom(eventParameters, source));
}

// The score is sent under the key "total_hair_score", not "score" as in SendLevelCompletedScore.
void TembrixAnalyticsManager::SendLeaderboardPosition(int levelId, int position, int score) {
    PublisherParams p;
    p.ints.Set("position", position);
    p.ints.Set("total_hair_score", score);
    Custom("leaderboard_position", levelId, p);
}

// The type leads the name: "Weekly" gives "weekly_leaderboard_closed".
void TembrixAnalyticsManager::SendLeaderboardClosed(int levelId, const std::string& leaderboardType) {
    Custom(Lower(leaderboardType) + "_leaderboard_closed", levelId);
}

// The operation ends the name, so each operation is an event of its own: "Save" gives
// "name_edit_save".
void TembrixAnalyticsManager::SendLeaderboardNameEdit(int levelId, const std::string& operation) {
    Custom("name_edit_" + Lower(operation), levelId);
}

// The event name is the same for every multiplier; the value is found only in
// "dynamic_reward_position".
void TembrixAnalyticsManager::SendDynamicRewardedMultiplier(int levelId, int multiplier) {
    PublisherParams p;
    p.ints.Set("dynamic_reward_position", multiplier);
    Custom("dynamic_claimx3_button_tapped", levelId, p);
}

void TembrixAnalyticsManager::SendLeaderboardId(int levelId, const std::string& id) {
    Custom("leaderboard_id", levelId, Strings({{"id", id}}));
}

void TembrixAnalyticsManager::SendShopTabSwipe(int levelId, const std::string& eventName,
                                               EventSource source) {
    Custom(eventName, levelId,
           Strings({{"k1", "v1"}, {"k2", "v2"}, {"came_from", EnumNames::ToString(source)}}));
}

// The level goes out twice, as the call's level and as a "level" parameter; SendQualityDetection
// does the same.
void TembrixAnalyticsManager::SendAppClosed(int levelId, AppClosedLocation location) {
    PublisherParams p;
    p.ints.Set("level", levelId);
    p.strings.Set("where", Lower(EnumNames::ToString(location)));
    Custom("app_closed", levelId, p);
}

void TembrixAnalyticsManager::SendQualityDetection(int levelId, const std::string& quality) {
    PublisherParams p;
    p.ints.Set("level", levelId);
    p.strings.Set("quality", quality);
    Custom("quality_detection", levelId, p);
}

// Carries a cut count beside the loss, while SendHairCut below describes a single obstacle type
// and position; both use the key "hair_loss".
void TembrixAnalyticsManager::SendHairLoss(int levelId, int cutCount, int hairLoss) {
    PublisherParams p;
    p.ints.Set("cut_count", cutCount);
    p.ints.Set("hair_loss", hairLoss);
    Custom("hair_loss", levelId, p);
}

void TembrixAnalyticsManager::SendHairCut(int levelId, const std::string& obstacleType,
                                          const std::string& position, int hairLoss) {
    PublisherParams p;
    p.ints.Set("hair_loss", hairLoss);
    p.strings.Set("obstacle_type", obstacleType);
    p.strings.Set("position", position);
    Custom("hair_cut", levelId, p);
}

// "Rewarded" gives "rewarded_ad_tapped".
void TembrixAnalyticsManager::SendAdTapped(int levelId, const std::string& adType) {
    Custom(Lower(adType) + "_ad_tapped", levelId);
}

void TembrixAnalyticsManager::SendBoosterActivated(int levelId, const std::string& boosterType) {
    Custom("booster_activated", levelId, Strings({{"booster_type", boosterType}}));
}

// Starts from a text record and adds the integer to it, so both values arrive in one event.
void TembrixAnalyticsManager::SendBoosterUpgraded(int levelId, const std::string& boosterType,
                                                  int boosterLevel) {
    PublisherParams p = Strings({{"booster_type", boosterType}});
    p.ints.Set("booster_level", boosterLevel);
    Custom("booster_upgraded", levelId, p);
}

// The step is a parameter, so all steps share one event name; the claimed and done events differ
// only in that name.
void TembrixAnalyticsManager::SendDailyMissionStepClaimed(int levelId, int step) {
    PublisherParams p;
    p.ints.Set("step", step);
    Custom("daily_mission_step_claimed", levelId, p);
}

void TembrixAnalyticsManager::SendDailyMissionStepDone(int levelId, int step) {
    PublisherParams p;
    p.ints.Set("step", step);
    Custom("daily_mission_step_done", levelId, p);
}

void TembrixAnalyticsManager::SendDailyMissionRewardClaimed(int levelId) {
    Custom("daily_mission_reward_claimed", levelId);
}

// Uses the same "event_theme" key as SendThemeSwitched, so unlocks and switches can be matched by
// theme.
void TembrixAnalyticsManager::SendThemeUnlocked(int levelId, const std::string& eventTheme) {
    Custom("event_theme_unlocked", levelId, Strings({{"event_theme", eventTheme}}));
}

void TembrixAnalyticsManager::SendLimitedTimeOfferUnlocked(int levelId,
                                                           AnalyticsParameters& eventParameters) {
    Custom("limited_time_offer_unlocked", levelId, ToParams(eventParameters));
}

void TembrixAnalyticsManager::SendThemeSwitched(int levelId, const std::string& eventTheme) {
    Custom("event_theme_switched", levelId, Strings({{"event_theme", eventTheme}}));
}

// The item name is sent under the key "id", here and in SendItemOnLaneShown.
void TembrixAnalyticsManager::SendItemOnLaneCollected(int levelId, const std::string& itemName) {
    Custom("item_on_lane_collected", levelId, Strings({{"id", itemName}}));
}

void TembrixAnalyticsManager::SendItemOnLaneShown(int levelId, const std::string& itemName) {
    Custom("item_on_lane_show", levelId, Strings({{"id", itemName}}));
}

// Carries no parameters; the more general SendAdIsNotReady below takes the details from the
// caller's map.
void TembrixAnalyticsManager::SendRewardedNotReady(int levelId) {
    Custom("rw_ad_is_not_ready", levelId);
}

void TembrixAnalyticsManager::SendAdIsNotReady(int levelId, AnalyticsParameters& eventParameters) {
    Custom("ad_is_not_ready", levelId, ToParams(eventParameters));
}

void TembrixAnalyticsManager::SendAdNotShown(int levelId, AnalyticsParameters& eventParameters) {
    Custom("ad_not_shown", levelId, ToParams(eventParameters));
}

// Only the prefix is added and the case is kept: "Claimed" gives "battle_pass_Claimed". The idle
// and bonus level events below work the same way.
void TembrixAnalyticsManager::SendBattlePassEvent(int levelId, const std::string& eventName,
                                                  AnalyticsParameters& eventParameters) {
    Custom("battle_pass_" + eventName, levelId, ToParams(eventParameters));
}

void TembrixAnalyticsManager::SendIdleLevelEvent(int levelId, const std::string& eventName,
                                                 AnalyticsParameters& eventParameters) {
    Custom("idle_level_" + eventName, levelId, ToParams(eventParameters));
}

void TembrixAnalyticsManager::SendBonusLevelEvent(int levelId, const std::string& eventName,
                                                  AnalyticsParameters& eventParameters) {
    Custom("bonus_level_" + eventName, levelId, ToParams(eventParameters));
}

} // namespace StudioZorvik::Analytics
