// The names and parameters each back-end composes, observed through the SDK stand-ins' recorder.
#include "game/core/PrefManager.h"
#include "game/services/FirebaseAnalyticsManager.h"

#include "ServicesFixture.h"

#include <functional>

using namespace StudioZorvik;
using namespace StudioZorvik::Analytics;
using engine::OrderedJson;
using servicestest::ServicesFixture;

namespace {

// Runs one operation on the facade at a time and reads back what a single SDK was sent, so one
// call can be checked against several back-ends in turn.
class AnalyticsBackEndsTest : public ServicesFixture {
protected:
    /// The recorded calls of one SDK after the operation.
    std::vector<engine::SdkCall> After(const std::function<void(AnalyticsManager&)>& op,
                                       std::string_view sdkName) {
        // The facade is fetched before the recorder is cleared because making it can already
        // report, as its play-time record does. Fetched after the clear, those calls would be
        // counted as the operation's own.
        auto* a = Analytics();
        sdk->Recorder().Clear();
        op(*a);
        return Calls(sdkName);
    }
};

// One operation and what one SDK must record for it. An empty name list is a real expectation:
// that SDK must stay silent.
struct NameCase {
    const char* what;
    std::function<void(AnalyticsManager&)> op;
    const char* sdk;
    std::vector<std::string> names; // event names (or tokens), in order
    // Null means the parameters are not compared. Since they are read from the last call, they can
    // be checked only where at least one name is expected.
    OrderedJson params = nullptr;   // the last call's parameters, when given
};

// A token wins over a name, and a call that carries neither is known by its method. The
// publisher's level start is such a call, recorded as level_started with no name argument.
std::string NameOf(const engine::SdkCall& c) {
    if (c.args.contains("token")) return c.args["token"];
    if (c.args.contains("name")) return c.args["name"];
    return c.call;
}

// The SDKs record their parameters under different keys, so the first key found decides. The
// shapes differ too: the publisher's are split into strings, ints and doubles, while the
// attribution cases expect a list of key and value pairs.
OrderedJson ParamsOf(const engine::SdkCall& c) {
    if (c.args.contains("params")) return c.args["params"];
    if (c.args.contains("callback_parameters")) return c.args["callback_parameters"];
    // With no such key this gives null, which cannot equal a case's expected parameters, so a call
    // sent without them fails the comparison.
    return c.args.value("parameters", OrderedJson());
}

// All cases run in one fixture with no restart between them, so a preference changed by one
// operation is still changed for the cases below it.
TEST_F(AnalyticsBackEndsTest, ComposedNamesAndParameters) {
    // The design id 4 differs from the level numbers of the level cases, so a mix-up of the two
    // shows: level 11 must give started_level_11_levelid_4, and a failed level 3 must give
    // fail_lvl_3_lvlid_4.
    ServicesGameLink::LevelDesignId = [] { return 4; };
    // Each back-end has its own naming rules, so the same call is expected in several forms. The
    // tapped suffix is added without looking for one already there. For a button the publisher
    // lower-cases the name, the analytics back-end keeps its case, and the social and attribution
    // ones add the level. Milestones are exact values: social reports level 150 but not 130, and
    // analytics reports level 20 but not 21.
    const std::vector<NameCase> cases = {
        {"publisher tapped",
         [](auto& a) { a.SendButtonTapped(7, "claim_button"); },
         "publisher",
         {"claim_button_tapped"}},
        {"publisher tapped keeps the suffix twice",
         [](auto& a) { a.SendButtonTapped(7, "RW_offer_buton_tapped"); },
         "publisher",
         {"rw_offer_buton_tapped_tapped"}},
        {"publisher leaderboard closed",
         [](auto& a) { a.SendLeaderboardClosed(1, "mini"); },
         "publisher",
         {"mini_leaderboard_closed"}},
        {"publisher ad tapped", [](auto& a) { a.SendAdTapped(1, "int"); }, "publisher", {"int_ad_tapped"}},
        {"publisher shop equipped",
         [](auto& a) {
             // The shop type is lower-cased into the event name while the item keeps its case. The
             // k2 entry is expected although the call does not pass it, and level 2 is not among
             // the parameters.
             a.SendShopEquipped(2, ShopType::HairStyle, "StraightHair", EventInfoType::claim_button);
         },
         "publisher",
         {"shop_hairstyle_equipped"},
         OrderedJson{{"strings", {{"item", "StraightHair"}, {"k2", "v2"}, {"came_from", "claim_button"}}},
                     {"ints", OrderedJson::object()},
                     {"doubles", OrderedJson::object()}}},
        {"publisher ads status lower-cases the source",
         [](auto& a) { a.SendAdsStatus(2, AdvertisementEventStatus::rw_ad_failed, "ShopADButton"); },
         "publisher",
         {"rw_ad_failed"},
         OrderedJson{{"strings", {{"came_from", "shopadbutton"}}},
                     {"ints", OrderedJson::object()},
                     {"doubles", OrderedJson::object()}}},
        {"publisher ads status with a map keeps the source",
         [](auto& a) {
             // The overload with a map merges the source into the caller's entries: n is an int
             // and goes to the ints, the source goes to the strings under came_from. Unlike the
             // overload without a map, it does not lower-case the source.
             a.SendAdsStatus(2, AdvertisementEventStatus::special_events_rw, AnalyticsParameters{{"n", 1}},
                             "ShopADButton");
         },
         "publisher",
         {"special_events_rw"},
         OrderedJson{{"strings", {{"came_from", "ShopADButton"}}},
                     {"ints", {{"n", 1}}},
                     {"doubles", OrderedJson::object()}}},
        {"publisher map keeps ints, doubles and texts only",
         [](auto& a) {
             // Values are sorted by their exact type. Of these six the int, the double and the
             // text arrive, while the float, the enum and the bool are dropped. The float 1.5 is
             // not widened, so a fraction meant for the publisher has to be passed as a double.
             a.SendEvent(
                 3, "hair_progression",
                 AnalyticsParameters{
                     {"i", 5}, {"d", 2.5}, {"s", "x"}, {"f", 1.5f}, {"e", ShopType::Player}, {"b", true}});
         },
         "publisher",
         {"hair_progression"},
         OrderedJson{{"strings", {{"s", "x"}}}, {"ints", {{"i", 5}}}, {"doubles", {{"d", 2.5}}}}},
        {"publisher battle pass keeps the case",
         [](auto& a) { a.SendBattlePassEvent(1, "Tier_unlocked", AnalyticsParameters{}); },
         "publisher",
         {"battle_pass_Tier_unlocked"}},
        {"publisher time spent sends nothing", [](auto& a) { a.SendTimeSpentInApp(1, 5); }, "publisher", {}},
        {"publisher app closed",
         [](auto& a) { a.SendAppClosed(4, AppClosedLocation::Undefined); },
         "publisher",
         {"app_closed"},
         OrderedJson{{"strings", {{"where", "undefined"}}},
                     {"ints", {{"level", 4}}},
                     {"doubles", OrderedJson::object()}}},
        {"social tapped",
         [](auto& a) { a.SendButtonTapped(7, "claim_button"); },
         "social",
         {"claim_button_tapped_lvl_7"},
         OrderedJson{{"button_tapped", "claim_button_tapped_lvl_7"}}},
        {"social caller's came_from wins",
         [](auto& a) {
             // The map and the source argument both offer a came_from. The map's entry stays, so
             // menu does not appear in the expected parameters.
             a.SendButtonTapped(7, "x", AnalyticsParameters{{"came_from", "mine"}}, EventSource::menu);
         },
         "social",
         {"x_tapped_lvl_7"},
         OrderedJson{{"button_tapped", "x_tapped_lvl_7"}, {"came_from", "mine"}}},
        {"social transaction",
         [](auto& a) { a.SendTransaction(12, "diamond", -300, 450, "booster_upgrade"); },
         "social",
         {"diamond_lvl_12_amount_-300_final_450_src_booster_upgrade"},
         OrderedJson{{"diamond", "diamond_lvl_12_amount_-300_final_450_src_booster_upgrade"}}},
        {"social level 150 completed",
         [](auto& a) { a.SendLevelCompleted(150, AnalyticsParameters{}); },
         "social",
         {"Completed Level150"},
         OrderedJson{{"Level", 150}}},
        {"social level 130 not a milestone",
         [](auto& a) { a.SendLevelCompleted(130, AnalyticsParameters{}); },
         "social",
         {}},
        {"social minute 21 not a milestone", [](auto& a) { a.SendTimeSpentInApp(1, 21); }, "social", {}},
        {"attribution level 11 without milestone",
         [](auto& a) { a.SendLevelStarted(11); },
         "attribution",
         {"started_level_11_levelid_4"},
         OrderedJson::array({OrderedJson::array({"started_level_11_levelid_4", "4"})})},
        {"attribution level failed",
         [](auto& a) { a.SendLevelFailed(3, AnalyticsParameters{}); },
         "attribution",
         {"fail_lvl_3_lvlid_4"}},
        {"attribution shop equipped",
         [](auto& a) { a.SendShopEquipped(9, ShopType::Player, "Player30", EventInfoType::chest); },
         "attribution",
         {"shop_player_equipped_lvl9_itemname_player30"},
         OrderedJson::array({OrderedJson::array({"shop_player_equipped_lvl9_itemname_player30", "9"})})},
        {"attribution source keeps its case",
         [](auto& a) { a.SendButtonTapped(5, "claim_button", EventSource::Undefined); },
         "attribution",
         {"claim_button_tapped_lvl_5_source_Undefined"}},
        {"attribution event uses a plain level key",
         [](auto& a) { a.SendEvent(6, "rw_bonus_level_play_tapped", AnalyticsParameters{}); },
         "attribution",
         {"rw_bonus_level_play_tapped"},
         OrderedJson::array({OrderedJson::array({"level", "6"})})},
        {"attribution diamond sends nothing",
         [](auto& a) { a.SendLevelCompletedDiamond(3, 40); },
         "attribution",
         {}},
        {"analytics tapped keeps the case",
         [](auto& a) { a.SendButtonTapped(2, "Claim_Button"); },
         "analytics",
         {"Claim_Button_tapped"},
         OrderedJson{{"level", 2}}},
        {"analytics level 20 completed",
         [](auto& a) { a.SendLevelCompleted(20, AnalyticsParameters{}); },
         "analytics",
         {"level_complete_20"}},
        {"analytics level 21 completed",
         [](auto& a) { a.SendLevelCompleted(21, AnalyticsParameters{}); },
         "analytics",
         {}},
        {"analytics failed rewarded sends nothing",
         [](auto& a) { a.SendAdsStatus(1, AdvertisementEventStatus::rw_ad_failed, "x"); },
         "analytics",
         {}},
        {"analytics minute 15",
         [](auto& a) { a.SendTimeSpentInApp(1, 15); },
         "analytics",
         {"Time Spent in App 15"}},
    };
    // Failures here do not end the loop, so one run lists every broken case.
    for (const NameCase& c : cases) {
        // Only the calls of the named SDK are kept. A case that expects nothing says nothing about
        // the other back-ends, which may well send something for the same operation.
        std::vector<engine::SdkCall> calls = After(c.op, c.sdk);
        std::vector<std::string> names;
        for (const auto& call : calls)
            names.push_back(NameOf(call));
        // The whole list is compared, so an extra call, a missing one or a changed order fails as
        // well as a wrong name.
        EXPECT_EQ(names, c.names) << c.what;
        // Taking back() of an empty list is undefined. A call that is missing has already failed
        // on the names above, so skipping it here hides nothing.
        if (!c.params.is_null() && !calls.empty()) {
            EXPECT_EQ(ParamsOf(calls.back()), c.params) << c.what;
        }
    }
}

// The number of watched ads is not an argument of the call: the back-ends take it from the
// preferences, so each case stores the totals first and then sends a status.
TEST_F(AnalyticsBackEndsTest, WatchedAdMilestonesReadTheStoredTotals) {
    struct Case {
        AdvertisementEventStatus status;
        int inter, rewarded;
        std::vector<std::string> social, attribution, analytics;
    };
    using S = AdvertisementEventStatus;
    // Social and analytics report a total of 3 fullscreen ads, while attribution stays silent
    // until 10, and for rewarded ads until 5. Analytics also sends rw_ad_completed at each
    // completed rewarded ad, ahead of a milestone: total 4 gives that event alone, total 5 gives
    // it and Watched5Rewarded. The impression row stores two milestone totals to show that only a
    // completed ad triggers them.
    const std::vector<Case> cases = {
        {S::int_ad_completed, 3, 0, {"Watched3Fullscreen"}, {}, {"Watched3Fullscreen"}},
        {S::int_ad_completed, 4, 0, {}, {}, {}},
        {S::int_ad_completed, 10, 0, {"Watched10Fullscreen"}, {"nb5ygt"}, {"Watched10Fullscreen"}},
        {S::rw_ad_completed, 0, 2, {"Watched2Rewarded"}, {}, {"rw_ad_completed", "Watched2Rewarded"}},
        {S::rw_ad_completed, 0, 4, {}, {}, {"rw_ad_completed"}},
        {S::rw_ad_completed, 0, 5, {"Watched5Rewarded"}, {"fz6kvr"}, {"rw_ad_completed", "Watched5Rewarded"}},
        {S::int_ad_impression, 10, 5, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Both totals are written for each case, so none is left over from the row before.
        PrefManager::SetTotalWatchedInterCount(c.inter);
        PrefManager::SetTotalWatchedRwCount(c.rewarded);
        for (const char* backEnd : {"social", "attribution", "analytics"}) {
            // The status is sent three times per row, once for each back-end, against the same
            // totals. The rows can hold only while sending leaves the totals alone: a count raised
            // from 10 to 11 would lose the milestone for the next back-end.
            auto calls = After([&](auto& a) { a.SendAdsStatus(1, c.status, "skip_level_button"); }, backEnd);
            std::vector<std::string> names;
            for (const auto& call : calls)
                names.push_back(NameOf(call));
            const auto& expected = std::string(backEnd) == "social"        ? c.social
                                   : std::string(backEnd) == "attribution" ? c.attribution
                                                                           : c.analytics;
            EXPECT_EQ(names, expected)
                << backEnd << " " << EnumNames::ToString(c.status) << " " << c.inter << "/" << c.rewarded;
        }
    }
    // The completed-rewarded event names the placement as its ad source.
    PrefManager::SetTotalWatchedRwCount(4);
    auto calls =
        After([](auto& a) { a.SendAdsStatus(1, AdvertisementEventStatus::rw_ad_completed, "fever_button"); },
              "analytics");
    // At a total of 4 no milestone event follows, so the single call is the completed event
    // itself. The assertion also keeps the index below within bounds.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args["parameters"],
              OrderedJson::array({OrderedJson::array({"ad_source", "fever_button"})}));
}

// One impression raised by the ads SDK must give two log events with the same parameters under
// different names.
TEST_F(AnalyticsBackEndsTest, ImpressionsBecomeTwoEventsWithTheScaledRevenue) {
    // Called for its effect: the facade has to exist to hear the impression. Clearing the recorder
    // afterwards removes what its creation reported.
    Analytics();
    sdk->Recorder().Clear();
    sdk->Ads().OnImpression.Raise(engine::ImpressionData{"net", "inst", "interstitial", 0.5});
    auto calls = Calls("analytics", "log_event");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args["name"], "ad_impression");
    EXPECT_EQ(calls[1].args["name"], "custom_ad_impression");
    // The parameters are a list of key and value pairs read by position, so the test also fixes
    // their order. Reordering them in the back-end breaks it.
    const OrderedJson& p = calls[0].args["parameters"];
    // The platform is a fixed text and not one of the impression's own fields.
    EXPECT_EQ(p[0], OrderedJson::array({"ad_platform", "ironSource"}));
    EXPECT_EQ(p[3], OrderedJson::array({"ad_format", "interstitial"}));
    // The revenue is scaled by 0.8 held as a float, which is 0.800000011920929 as a double, and
    // half of that is the expected value. A double factor would give 0.4 and fail, as the
    // comparison allows only a few units in the last place.
    EXPECT_DOUBLE_EQ(p[4][1].get<double>(), 0.4000000059604645);
    // Comparing the full lists also covers the entries that were not looked at one by one.
    EXPECT_EQ(calls[1].args["parameters"], p);
}

// Checks the exact text of the debug console, including the labels, which do not all match the
// method called.
TEST_F(AnalyticsBackEndsTest, DebugConsoleLines) {
    struct Case {
        std::function<void(AnalyticsManager&)> op;
        std::string line;
    };
    // A line is the label, the level and then the details as key and value. Some labels differ
    // from the method: SendPanelPopped prints SendScreenPopped and SendTransaction prints
    // SendTransactionEvent, while SendEvent prints the event name itself. The limited-time offer
    // line ends in a comma and a space, which belong to the expected text.
    const std::vector<Case> cases = {
        {[](auto& a) { a.SendLevelStarted(12); }, "AnalyticsManager-> SendLevelStarted : levelId - 12"},
        {[](auto& a) { a.SendButtonTapped(3, "claim_button"); },
         "AnalyticsManager-> SendButtonTapped : levelId - 3, buttonType - claim_button"},
        {[](auto& a) {
             // The entries of the caller's map follow the level in the same key and value form.
             a.SendAdIsNotReady(7, AnalyticsParameters{{"ad_type", "rewarded"}});
         },
         "AnalyticsManager-> SendAdIsNotReady : levelId - 7, ad_type - rewarded"},
        {[](auto& a) { a.SendAppClosed(4, AppClosedLocation::banner); },
         "AnalyticsManager-> SendAppClosed : levelId - 4, where - banner"},
        {[](auto& a) { a.SendEvent(9, "hair_progression", AnalyticsParameters{}); },
         "AnalyticsManager-> hair_progression : levelId - 9"},
        {[](auto& a) { a.SendLimitedTimeOfferUnlocked(2, AnalyticsParameters{}); },
         "AnalyticsManager-> SendLimitedTimeOfferUnlocked : levelId - 2, limited_time_offer_unlocked, "},
        {[](auto& a) {
             // The button comes first, then the source, then the map. The enum value is printed by
             // its name here, although the publisher drops enum values from a map.
             a.SendButtonTapped(2, "go", AnalyticsParameters{{"mission_type", ShopType::Hair}},
                                EventSource::gift);
         },
         "AnalyticsManager-> SendButtonTapped : levelId - 2, buttonType - go, source - gift, mission_type - "
         "Hair"},
        {[](auto& a) { a.SendPanelPopped(2, "offer"); },
         "AnalyticsManager-> SendScreenPopped : levelId - 2, panelType - offer"},
        {[](auto& a) { a.SendTransaction(2, "diamond", 5, 10, "chest"); },
         "AnalyticsManager-> SendTransactionEvent : levelId - 2, currencyType - diamond, changeAmount - 5, "
         "finalAmount - 10, source - chest"},
        {[](auto& a) { a.SendBoosterUpgraded(2, "magnet", 3); },
         "AnalyticsManager-> SendBoosterUpgraded : levelId - 2, boosterType - magnet, boosterlevel - 3"},
        {[](auto& a) { a.SendQualityDetection(2, "low"); },
         "AnalyticsManager-> SendQualityDetected : levelId - 2, quality - low"},
    };
    for (const Case& c : cases) {
        // Called again for each case, since the comparison below expects exactly one line and the
        // line of the case before must be gone by then.
        Observed();
        c.op(*Analytics());
        // The full list is compared, so an operation that writes a second line fails too.
        EXPECT_EQ(ConsoleLines(), std::vector<std::string>{c.line});
    }
}

} // namespace
