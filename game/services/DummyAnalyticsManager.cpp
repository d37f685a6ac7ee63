/*
 * Writes analytics operations to the game's log as readable text instead of sending them to a
 * service. An operation builds a temporary Line, chains its fields onto it and lets it go; the
 * Line's destructor passes the finished text to Write, which hands it to the logger. The
 * operations keep no state between calls and leave the parameter maps as they are.
 */
#include "game/services/DummyAnalyticsManager.h"

namespace StudioZorvik::Analytics {

// Collects the text of one operation and writes it on destruction. As a nested class it may call
// its owner's non-public members. It is meant as an unnamed temporary, which ends at the semicolon
// of its statement, after the whole chain has run. A named Line would write only at the end of its
// scope, and a copied one would write twice.
class DummyAnalyticsManager::Line {
public:
    Line(const DummyAnalyticsManager& owner, const std::string& label, int levelId) : owner_(owner) {
        // The fixed head of a line. With ServiceName Debug, label SendHighScore and level 7 it
        // reads: Debug-> SendHighScore : levelId - 7.
        text_ = owner.ServiceName + "-> " + label + " : levelId - " + std::to_string(levelId);
    }
    // Puts the separator in front of the field, so a line needs no trimming at its end, whichever
    // field comes last. Score 40 adds ", score - 40". Returning the same Line lets calls be
    // chained on the temporary.
    Line& Field(const char* name, const std::string& value) {
        text_ += ", ";
        text_ += name;
        text_ += " - ";
        text_ += value;
        return *this;
    }
    Line& Field(const char* name, int value) { return Field(name, std::to_string(value)); }
    // Enumerations with registered names are logged by name, not by number. The constraint keeps
    // other types out of this overload.
    template <EnumNames::Named E> Line& Field(const char* name, E value) {
        return Field(name, EnumNames::ToString(value));
    }
    // Appends the text exactly as given; the caller supplies separators.
    Line& Raw(const char* text) {
        text_ += text;
        return *this;
    }
    // Writes entries in the map's own order and in the same form as Field. An empty map adds
    // nothing, and an entry with an empty value still shows its key, followed by " - " and no
    // text.
    Line& Map(const AnalyticsParameters& map) {
        for (const auto& [key, value] : map)
            text_ += ", " + key + " - " + value.ToText();
        return *this;
    }
    // The one place a line is written, so an operation needs no closing call. Destructors are
    // noexcept by default: an exception leaving Write would end the program.
    ~Line() { owner_.Write(text_); }

private:
    // A reference, not a copy: the Line must not outlive the back-end that made it.
    const DummyAnalyticsManager& owner_;
    std::string text_;
};

// Every Line ends here, so the environment and the event type are chosen in one place for all
// operations.
void DummyAnalyticsManager::Write(const std::string& text) const {
    ZorvikLogger::Log(text, Environment, LogType::Event);
}

void DummyAnalyticsManager::SendLevelStarted(int levelId) {
    // No fields to chain: the temporary is made and destroyed in this statement, and that alone
    // writes the line.
    Line(*this, "SendLevelStarted", levelId);
}
void DummyAnalyticsManager::SendLevelCompleted(int levelId, AnalyticsParameters& eventParameters) {
    // The map is read as it stands now. When called through the facade, it already holds whatever
    // the earlier back-ends changed.
    Line(*this, "SendLevelCompleted", levelId).Map(eventParameters);
}
void DummyAnalyticsManager::SendLevelFailed(int levelId, AnalyticsParameters& eventParameters) {
    Line(*this, "SendLevelFailed", levelId).Map(eventParameters);
}
void DummyAnalyticsManager::SendButtonTapped(int levelId, const std::string& buttonType) {
    Line(*this, "SendButtonTapped", levelId).Field("buttonType", buttonType);
}
void DummyAnalyticsManager::SendButtonTapped(int levelId, const std::string& buttonType, EventSource source) {
    // The shorter overload writes the same label, so the source field is what tells the two apart
    // in the log.
    Line(*this, "SendButtonTapped", levelId).Field("buttonType", buttonType).Field("source", source);
}
void DummyAnalyticsManager::SendButtonTapped(int levelId, const std::string& buttonType,
                                             AnalyticsParameters& eventParameters, EventSource source) {
    // The source comes before the map although the parameters are in the other order; the fixed
    // fields thus stay at the same place and the variable part is last.
    Line(*this, "SendButtonTapped", levelId)
        .Field("buttonType", buttonType)
        .Field("source", source)
        .Map(eventParameters);
}
void DummyAnalyticsManager::SendPanelShown(int levelId, const std::string& panelType) {
    Line(*this, "SendPanelShown", levelId).Field("panelType", panelType);
}
void DummyAnalyticsManager::SendPanelShown(int levelId, const std::string& panelType,
                                           AnalyticsParameters& eventParameters) {
    Line(*this, "SendPanelShown", levelId).Field("panelType", panelType).Map(eventParameters);
}
void DummyAnalyticsManager::SendPanelHide(int levelId, const std::string& panelType) {
    Line(*this, "SendPanelHide", levelId).Field("panelType", panelType);
}
void DummyAnalyticsManager::SendPanelHide(int levelId, const std::string& panelType,
                                          AnalyticsParameters& eventParameters) {
    Line(*this, "SendPanelHide", levelId).Field("panelType", panelType).Map(eventParameters);
}
void DummyAnalyticsManager::SendPanelPopped(int levelId, const std::string& panelType) {
    // The label differs from the method name: look for SendScreenPopped in the log.
    Line(*this, "SendScreenPopped", levelId).Field("panelType", panelType);
}
void DummyAnalyticsManager::SendTransaction(int levelId, const std::string& currencyType, int changeAmount,
                                            int finalAmount, const std::string& source) {
    // Logged as SendTransactionEvent. The amounts are written as received, so a negative change
    // keeps its minus sign and finalAmount is not checked against it.
    Line(*this, "SendTransactionEvent", levelId)
        .Field("currencyType", currencyType)
        .Field("changeAmount", changeAmount)
        .Field("finalAmount", finalAmount)
        .Field("source", source);
}
void DummyAnalyticsManager::SendEvent(int levelId, const std::string& eventName,
                                      AnalyticsParameters& eventParameters) {
    // Here the event's own name is the label, so the method name does not appear. Event gift_open
    // at level 7 with count 2 gives, after the service name: gift_open : levelId - 7, count - 2.
    Line(*this, eventName, levelId).Map(eventParameters);
}
void DummyAnalyticsManager::SendShopEquipped(int levelId, ShopType itemType, const std::string& itemName,
                                             EventInfoType source) {
    // Shares its label with the overload below; a line with itemType comes from here, one with
    // eventName from there.
    Line(*this, "SendShopEquipped", levelId)
        .Field("itemType", itemType)
        .Field("itemName", itemName)
        .Field("source", source);
}
void DummyAnalyticsManager::SendShopEquipped(int levelId, const std::string& eventName,
                                             const std::string& itemName, EventSource source) {
    // The source is an EventSource here and an EventInfoType in the overload above; both are
    // written by name under the same field.
    Line(*this, "SendShopEquipped", levelId)
        .Field("eventName", eventName)
        .Field("itemName", itemName)
        .Field("source", source);
}
void DummyAnalyticsManager::SendShopUnlockItem(int levelId, const std::string& eventName,
                                               const std::string& itemName, EventSource source) {
    Line(*this, "SendShopUnlockItem", levelId)
        .Field("eventName", eventName)
        .Field("itemName", itemName)
        .Field("source", source);
}
void DummyAnalyticsManager::SendShopItemTypeStatus(int levelId, const std::string& itemType,
                                                   int remainingItemCount, EventSource source) {
    // The item type is free text in this operation, unlike the ShopType enumeration taken by the
    // first SendShopEquipped, so it is written as the caller spelled it.
    Line(*this, "SendShopItemTypeStatus", levelId)
        .Field("itemType", itemType)
        .Field("remainingItemCount", remainingItemCount)
        .Field("source", source);
}
void DummyAnalyticsManager::SendHighScore(int levelId) {
    // Carries no score; the line tells only at which level it happened.
    Line(*this, "SendHighScore", levelId);
}
void DummyAnalyticsManager::SendLevelCompletedScore(int levelId, int score) {
    Line(*this, "SendLevelCompletedScore", levelId).Field("score", score);
}
void DummyAnalyticsManager::SendLevelCompletedDiamond(int levelId, int diamond) {
    Line(*this, "SendLevelCompletedDiamond", levelId).Field("diamond", diamond);
}
void DummyAnalyticsManager::SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus) {
    // The three overloads share one label and grow from left to right: status, then source, then
    // the map's entries.
    Line(*this, "SendAdsStatus", levelId).Field("eventStatus", eventStatus);
}
void DummyAnalyticsManager::SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus,
                                          const std::string& source) {
    Line(*this, "SendAdsStatus", levelId).Field("eventStatus", eventStatus).Field("source", source);
}
void DummyAnalyticsManager::SendAdsStatus(int levelId, AdvertisementEventStatus eventStatus,
                                          AnalyticsParameters& eventParameters, const std::string& source) {
    // The fixed source is written ahead of the map, as in SendButtonTapped, whatever the parameter
    // order.
    Line(*this, "SendAdsStatus", levelId)
        .Field("eventStatus", eventStatus)
        .Field("source", source)
        .Map(eventParameters);
}
void DummyAnalyticsManager::SendLeaderboardPosition(int levelId, int position, int score) {
    // Both numbers go through the int overload of Field: position 3 and score 250 add ", position
    // - 3, score - 250".
    Line(*this, "SendLeaderboardPosition", levelId).Field("position", position).Field("score", score);
}
void DummyAnalyticsManager::SendLeaderboardClosed(int levelId, const std::string& leaderboardType) {
    Line(*this, "SendLeaderboardClosed", levelId).Field("leaderboardType", leaderboardType);
}
void DummyAnalyticsManager::SendLeaderboardNameEdit(int levelId, const std::string& operation) {
    Line(*this, "SendLeaderboardNameEdit", levelId).Field("operation", operation);
}
void DummyAnalyticsManager::SendDynamicRewardedMultiplier(int levelId, int multiplier) {
    Line(*this, "SendDynamicRewardedMultiplier", levelId).Field("multiplier", multiplier);
}
void DummyAnalyticsManager::SendLeaderboardId(int levelId, const std::string& id) {
    Line(*this, "SendLeaderboardId", levelId).Field("id", id);
}
void DummyAnalyticsManager::SendShopTabSwipe(int levelId, const std::string& eventName, EventSource source) {
    Line(*this, "SendShopTabSwipe", levelId).Field("eventName", eventName).Field("source", source);
}
void DummyAnalyticsManager::SendAppClosed(int levelId, AppClosedLocation location) {
    // The location is written by its enumeration name under the field "where".
    Line(*this, "SendAppClosed", levelId).Field("where", location);
}
void DummyAnalyticsManager::SendQualityDetection(int levelId, const std::string& quality) {
    // Logged under SendQualityDetected, not under the method name.
    Line(*this, "SendQualityDetected", levelId).Field("quality", quality);
}
void DummyAnalyticsManager::SendHairLoss(int levelId, int cutCount, int hairLoss) {
    // Gives the cut count together with the loss, while SendHairCut below describes one obstacle
    // and position. Both use the field name hairLoss, so tell them apart by label.
    Line(*this, "SendHairLoss", levelId).Field("cutCount", cutCount).Field("hairLoss", hairLoss);
}
void DummyAnalyticsManager::SendHairCut(int levelId, const std::string& obstacleType,
                                        const std::string& position, int hairLoss) {
    Line(*this, "SendHairCut", levelId)
        .Field("obstacleType", obstacleType)
        .Field("position", position)
        .Field("hairLoss", hairLoss);
}
void DummyAnalyticsManager::SendAdTapped(int levelId, const std::string& adType) {
    // The facade's own ad handlers pass "int" for interstitials and "rw" for rewarded videos, and
    // these short forms appear here unchanged.
    Line(*this, "SendAdTapped", levelId).Field("adType", adType);
}
void DummyAnalyticsManager::SendBoosterActivated(int levelId, const std::string& boosterType) {
    Line(*this, "SendBoosterActivated", levelId).Field("boosterType", boosterType);
}
void DummyAnalyticsManager::SendBoosterUpgraded(int levelId, const std::string& boosterType,
                                                int boosterLevel) {
    // The field name is spelled boosterlevel, all in lower case, which matters when filtering the
    // log by text.
    Line(*this, "SendBoosterUpgraded", levelId)
        .Field("boosterType", boosterType)
        .Field("boosterlevel", boosterLevel);
}
void DummyAnalyticsManager::SendDailyMissionStepClaimed(int levelId, int step) {
    Line(*this, "SendDailyMissionStepClaimed", levelId).Field("step", step);
}
void DummyAnalyticsManager::SendDailyMissionStepDone(int levelId, int step) {
    Line(*this, "SendDailyMissionStepDone", levelId).Field("step", step);
}
void DummyAnalyticsManager::SendDailyMissionRewardClaimed(int levelId) {
    Line(*this, "SendDailyMissionRewardClaimed", levelId);
}
void DummyAnalyticsManager::SendTimeSpentInApp(int levelId, int time) {
    // From the facade's play-time recorder this is a number of 60-second steps, not seconds: 300
    // stored seconds arrive as 5.
    Line(*this, "SendTimeSpentInApp", levelId).Field("time", time);
}
void DummyAnalyticsManager::SendThemeUnlocked(int levelId, const std::string& eventTheme) {
    Line(*this, "SendThemeUnlocked", levelId).Field("eventTheme", eventTheme);
}
void DummyAnalyticsManager::SendLimitedTimeOfferUnlocked(int levelId, AnalyticsParameters& eventParameters) {
    // The marker has no value of its own, so it goes through Raw; Field would put " - " after it.
    Line(*this, "SendLimitedTimeOfferUnlocked", levelId)
        .Raw(", limited_time_offer_unlocked, ")
        .Map(eventParameters);
}
void DummyAnalyticsManager::SendThemeSwitched(int levelId, const std::string& eventTheme) {
    Line(*this, "SendThemeSwitched", levelId).Field("eventTheme", eventTheme);
}
void DummyAnalyticsManager::SendItemOnLaneCollected(int levelId, const std::string& itemName) {
    Line(*this, "SendItemOnLaneCollected", levelId).Field("itemName", itemName);
}
void DummyAnalyticsManager::SendItemOnLaneShown(int levelId, const std::string& itemName) {
    Line(*this, "SendItemOnLaneShown", levelId).Field("itemName", itemName);
}
void DummyAnalyticsManager::SendRewardedNotReady(int levelId) {
    // Level only, while SendAdIsNotReady below also writes whatever the caller put in its map.
    Line(*this, "SendRewardedNotReady", levelId);
}
void DummyAnalyticsManager::SendAdIsNotReady(int levelId, AnalyticsParameters& eventParameters) {
    Line(*this, "SendAdIsNotReady", levelId).Map(eventParameters);
}
void DummyAnalyticsManager::SendAdNotShown(int levelId, AnalyticsParameters& eventParameters) {
    Line(*this, "SendAdNotShown", levelId).Map(eventParameters);
}
void DummyAnalyticsManager::SendBattlePassEvent(int levelId, const std::string& eventName,
                                                AnalyticsParameters& eventParameters) {
    // Unlike SendEvent, the label stays fixed and the event name becomes a field, so one search
    // finds all battle pass lines. The idle and bonus level operations below follow the same
    // pattern.
    Line(*this, "SendBattlePassEvent", levelId).Field("eventName", eventName).Map(eventParameters);
}
void DummyAnalyticsManager::SendIdleLevelEvent(int levelId, const std::string& eventName,
                                               AnalyticsParameters& eventParameters) {
    Line(*this, "SendIdleLevelEvent", levelId).Field("eventName", eventName).Map(eventParameters);
}
void DummyAnalyticsManager::SendBonusLevelEvent(int levelId, const std::string& eventName,
                                                AnalyticsParameters& eventParameters) {
    // A map key called eventName would appear a second time in the line, since Map does not
    // compare its keys with fields already written.
    Line(*this, "SendBonusLevelEvent", levelId).Field("eventName", eventName).Map(eventParameters);
}

} // namespace StudioZorvik::Analytics
