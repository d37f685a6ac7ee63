/*
 * Builds an event name and a small JSON object for a reported operation and hands both to
 * AppEvent, the one place here that reaches the social SDK. Maps supplied by callers go through
 * ToJson first, while fixed parameters are written in place. Level completions, watched ads and
 * play time must also match a value in AnalyticsMilestones, otherwise nothing is sent. The class
 * holds no fields; watched-ad counts are read from PrefManager at the moment of the report.
 */
#include "game/services/FacebookAnalyticsManager.h"

#include "game/core/PrefManager.h"
#include "game/services/AnalyticsMilestones.h"
#include "game/services/ServicesGameLink.h"
#include "game/services/ServicesSdk.h"

namespace StudioZorvik::Analytics {

namespace {

using engine::OrderedJson;
namespace M = AnalyticsMilestones;

// Looks the SDK up on every call and drops the event when there is none, so the methods below need
// no check of their own. The default argument is an empty JSON object rather than a JSON null.
void AppEvent(const std::string& name, const OrderedJson& parameters = OrderedJson::object()) {
    if (engine::Sdk* sdk = ServicesSdk()) sdk->Social().LogAppEvent(name, std::nullopt, parameters);
}

// Shared by the three button overloads so that their names agree: "shop" at level 3 gives
// "shop_tapped_lvl_3".
std::string Tapped(const std::string& buttonType, int levelId) {
    return Lower(buttonType) + "_tapped_lvl_" + std::to_string(levelId);
}

} // namespace

OrderedJson FacebookAnalyticsManager::ToJson(const AnalyticsParameters& map) {
    // Starting from an explicit object makes an empty map come out as an empty object, not as
    // null.
    OrderedJson out = OrderedJson::object();
    for (const auto& entry : map) {
        // A named reference, not a structured binding: clang 14 cannot capture those in a lambda.
        const auto& key = entry.first;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // An empty value returns before out[key] is touched, because indexing would create
                // the key. The branches are chosen at compile time, so the plain assignment at the
                // end is not compiled for the empty type or the enumeration type.
                if constexpr (std::is_same_v<V, std::monostate>)
                    return;
                else if constexpr (std::is_same_v<V, AnalyticsEnumValue>)
                    out[key] = v.name;
                else
                    out[key] = v;
            },
            entry.second.Get());
    }
    return out;
}

// Sends two numbers: the level passed in and the design id that ServicesGameLink reports at the
// time of the call.
void FacebookAnalyticsManager::SendLevelStarted(int levelId) {
    AppEvent("started_level", {{"level", levelId}, {"level_id", ServicesGameLink::LevelDesignIdOrZero()}});
}

void FacebookAnalyticsManager::SendLevelCompleted(int levelId, AnalyticsParameters& eventParameters) {
    // The test comes before the map is touched, so at a level outside the milestone set the
    // caller's entries stay as they were.
    if (!M::Contains(M::kLevelCompleted, levelId)) return;
    eventParameters.Clear();
    eventParameters.Set("Level", levelId);
    // The number follows the word without a space: level 10, if it is a milestone, gives
    // "Completed Level10".
    AppEvent("Completed Level" + std::to_string(levelId), ToJson(eventParameters));
}

// The level argument is not used; a level reaches the event only if the caller put one in the map.
void FacebookAnalyticsManager::SendLevelFailed(int, AnalyticsParameters& eventParameters) {
    AppEvent("fail_lvl", ToJson(eventParameters));
}

void FacebookAnalyticsManager::SendButtonTapped(int levelId, const std::string& buttonType) {
    std::string name = Tapped(buttonType, levelId);
    AppEvent(name, {{"button_tapped", name}});
}

void FacebookAnalyticsManager::SendButtonTapped(int levelId, const std::string& buttonType,
                                                EventSource source) {
    std::string name = Tapped(buttonType, levelId);
    AppEvent(name, {{"button_tapped", name}, {"came_from", EnumNames::ToString(source)}});
}

// Lays the caller's entries over the two standard ones. With "shop" at level 3 and a map holding
// "came_from" and "price", the event keeps button_tapped "shop_tapped_lvl_3", takes came_from from
// the map and gains price.
void FacebookAnalyticsManager::SendButtonTapped(int levelId, const std::string& buttonType,
                                                AnalyticsParameters& eventParameters, EventSource source) {
    std::string name = Tapped(buttonType, levelId);
    OrderedJson parameters = {{"button_tapped", name}, {"came_from", EnumNames::ToString(source)}};
    OrderedJson callers = ToJson(eventParameters);
    for (auto& [key, value] : callers.items())
        parameters[key] = value; // the caller's entry of the same key wins
    AppEvent(name, parameters);
}

// Packs the whole transaction into the name, which is also the value stored under the currency
// key. For "coin", level 3, change 50, final 150 and source "shop" the name is
// "coin_lvl_3_amount_50_final_150_src_shop"; a change of -50 gives "amount_-50".
void FacebookAnalyticsManager::SendTransaction(int levelId, const std::string& currencyType, int changeAmount,
                                               int finalAmount, const std::string& source) {
    std::string currency = Lower(currencyType);
    std::string name = currency + "_lvl_" + std::to_string(levelId) + "_amount_" +
                       std::to_string(changeAmount) + "_final_" + std::to_string(finalAmount) + "_src_" +
                       Lower(source);
    AppEvent(name, {{currency, name}});
}

// The caller's map is ignored, so the level is the only parameter sent.
void FacebookAnalyticsManager::SendEvent(int levelId, const std::string& eventName, AnalyticsParameters&) {
    AppEvent(eventName, {{"level", levelId}});
}

// This overload derives the event name from the item type and passes the item name through Lower;
// the next one sends the caller's event name and item name unchanged.
void FacebookAnalyticsManager::SendShopEquipped(int levelId, ShopType itemType, const std::string& itemName,
                                                EventInfoType) {
    AppEvent("shop_" + Lower(EnumNames::ToString(itemType)) + "_equipped",
             {{"level", levelId}, {"item_name", Lower(itemName)}});
}

void FacebookAnalyticsManager::SendShopEquipped(int levelId, const std::string& eventName,
                                                const std::string& itemName, EventSource) {
    AppEvent(eventName, {{"level", levelId}, {"item_name", itemName}});
}

void FacebookAnalyticsManager::SendShopUnlockItem(int levelId, const std::string& eventName,
                                                  const std::string& itemName, EventSource) {
    AppEvent(eventName, {{"level", levelId}, {"item_name", itemName}});
}

void FacebookAnalyticsManager::SendShopItemTypeStatus(int levelId, const std::string& itemType,
                                                      int remainingItemCount, EventSource source) {
    AppEvent("shop_" + Lower(itemType) + "_status", {{"level", levelId},
                                                     {"remaining_item_count", remainingItemCount},
                                                     {"came_from", Lower(EnumNames::ToString(source))}});
}

// The full name is repeated as the parameter value, as in the two score events below; level 7
// gives "h_score_lvl7".
void FacebookAnalyticsManager::SendHighScore(int levelId) {
    std::string name = "h_score_lvl" + std::to_string(levelId);
    AppEvent(name, {{"h_score_reached", name}});
}

void FacebookAnalyticsManager::SendLevelCompletedScore(int levelId, int score) {
    std::string name = "level_completed_level_" + std::to_string(levelId) + "_score_" + std::to_string(score);
    AppEvent(name, {{"level_completed_score", name}});
}

void FacebookAnalyticsManager::SendLevelCompletedDiamond(int levelId, int diamond) {
    std::string name =
        "level_completed_level_" + std::to_string(levelId) + "_diamond_" + std::to_string(diamond);
    AppEvent(name, {{"level_completed_diamond", name}});
}

// Reports any status under its enumeration name. The overloads that also take a source send
// milestones only, so which overload is called decides which events appear.
void FacebookAnalyticsManager::SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus) {
    AppEvent(EnumNames::ToString(eventStatus), {{"level", levelId}});
}

void FacebookAnalyticsManager::SendAdsStatus(int, AdvertisementEventStatus eventStatus, const std::string&) {
    WatchedAdMilestone(eventStatus);
}

void FacebookAnalyticsManager::SendAdsStatus(int, AdvertisementEventStatus eventStatus, AnalyticsParameters&,
                                             const std::string&) {
    WatchedAdMilestone(eventStatus);
}

// The counters are only read here, so a finished ad is included only if its counter was raised
// before the report. The match is exact: a count of 10 sends "Watched10Fullscreen" or
// "Watched10Rewarded" only if 10 is in that ad type's set. Other statuses send nothing.
void FacebookAnalyticsManager::WatchedAdMilestone(AdvertisementEventStatus eventStatus) {
    if (eventStatus == AdvertisementEventStatus::int_ad_completed) {
        int count = PrefManager::TotalWatchedInterCount();
        if (M::Contains(M::kInterstitialsWatched, count))
            AppEvent("Watched" + std::to_string(count) + "Fullscreen");
    } else if (eventStatus == AdvertisementEventStatus::rw_ad_completed) {
        int count = PrefManager::TotalWatchedRwCount();
        if (M::Contains(M::kRewardedWatched, count)) AppEvent("Watched" + std::to_string(count) + "Rewarded");
    }
}

// Needs an exact match, so the caller has to report each milestone value itself; a jump past one
// sends nothing for it.
void FacebookAnalyticsManager::SendTimeSpentInApp(int, int time) {
    if (M::Contains(M::kMinutesOfPlay, time)) AppEvent("Time Spent in App " + std::to_string(time));
}

} // namespace StudioZorvik::Analytics
