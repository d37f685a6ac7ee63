/*
 * Loads the reward items from a JSON resource and answers lookups by id. Load does not report
 * failure to its caller: a missing text or a wrong top-level shape is logged and gives an empty
 * list, on which the lookups simply find nothing. The sprite and description getters both go
 * through Find.
 */
#include "game/meta/BattlePassData.h"

#include "game/framework/ZorvikLogger.h"

#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"

#include <nlohmann/json.hpp>

namespace StudioZorvik::BattlePass {

BattlePassRewardList BattlePassRewardList::Load(const std::string& path) {
    BattlePassRewardList list;
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        ZorvikLogger::WarningLog("BattlePass: no reward list " + path + "; rewards show no icon",
                                 LogEnvironment::Production);
        return list;
    }
    const nlohmann::json doc = engine::json::Parse(*text, path);
    // The order of the checks matters: on a const document, operator[] with an absent key is
    // undefined, so contains has to come first.
    if (!doc.is_object() || !doc.contains("RewardItems") || !doc["RewardItems"].is_array()) {
        ZorvikLogger::ErrorLog("BattlePass: " + path + " needs the array \"RewardItems\"",
                               LogEnvironment::Production);
        return list;
    }
    for (const nlohmann::json& item : doc["RewardItems"]) {
        // Only this item is dropped; the rest of the list still loads.
        if (!item.is_object() || !item.contains("Id") || !item["Id"].is_string()) {
            ZorvikLogger::WarningLog("BattlePass: " + path + ": an item without an \"Id\" is skipped",
                                     LogEnvironment::Production);
            continue;
        }
        BattlePassRewardItem entry;
        entry.Id = item["Id"].get<std::string>();
        // Sprite and Description are optional: when absent or not a string, the entry keeps its
        // default and nothing is logged.
        if (item.contains("Sprite") && item["Sprite"].is_string())
            entry.Sprite = item["Sprite"].get<std::string>();
        if (item.contains("Description") && item["Description"].is_string())
            entry.Description = item["Description"].get<std::string>();
        list.RewardItems.push_back(std::move(entry));
    }
    return list;
}

// Compares ids exactly and returns the first match, so a later duplicate is never reached. The
// pointer is valid only until RewardItems changes.
const BattlePassRewardItem* BattlePassRewardList::Find(const std::string& id) const {
    for (const BattlePassRewardItem& item : RewardItems)
        if (item.Id == id) return &item;
    return nullptr;
}

// An empty result can mean an unknown id or an item without a sprite; use Find to tell them apart.
std::string BattlePassRewardList::GetRewardSprite(const std::string& id) const {
    const BattlePassRewardItem* item = Find(id);
    return item ? item->Sprite : std::string();
}

std::string BattlePassRewardList::GetRewardDescription(const std::string& id) const {
    const BattlePassRewardItem* item = Find(id);
    return item ? item->Description : std::string();
}

} // namespace StudioZorvik::BattlePass
