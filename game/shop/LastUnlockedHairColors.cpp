/*
 * Reads, reorders and rewrites a short list of item ids held as JSON text in one preference. Each
 * change loads the whole list, edits it in memory and stores it again, so nothing is cached
 * between calls.
 */
#include "game/shop/LastUnlockedHairColors.h"

#include "game/core/PrefManager.h"
#include "game/framework/ZorvikLogger.h"

#include "engine/json/JsonParse.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace StudioZorvik::LastUnlockedHairColors {

std::vector<std::string> Load() {
    std::vector<std::string> out;
    const std::string text = PrefManager::LastUnlocked5HairColor();
    if (text.empty()) return out;
    const nlohmann::json doc = engine::json::Parse(text, "the stored LastUnlocked5HairColor");
    if (doc.is_discarded() || !doc.is_array()) {
        ZorvikLogger::WarningLog("shop: the recent hair colours are unreadable; starting a new list",
                                 LogEnvironment::Development);
        return out;
    }
    // Entries that are not strings are skipped, so the result can be shorter than the stored
    // array.
    for (const auto& id : doc)
        if (id.is_string()) out.push_back(id.get<std::string>());
    return out;
}

void Store(const std::vector<std::string>& ids) {
    PrefManager::SetLastUnlocked5HairColor(nlohmann::json(ids).dump());
}

void AddUnlocked(std::string_view id) {
    std::vector<std::string> list = Load();
    if (list.size() >= 5) {
        // With a, b, c, d, e and new id f, the rotation gives b, c, d, e, a, and the write below
        // turns the trailing a into f.
        std::rotate(list.begin(), list.begin() + 1, list.end());
        list.back() = std::string(id);
    } else {
        list.emplace_back(id);
    }
    Store(list);
}

void MoveSelectedToLast(std::string_view id) {
    std::vector<std::string> list = Load();
    if (list.empty() || list.back() == id) return;
    auto at = std::find(list.begin(), list.end(), id);
    // The empty list has already returned, so begin() is a real entry here.
    if (at == list.end()) at = list.begin();
    std::rotate(at, at + 1, list.end());
    list.back() = std::string(id);
    Store(list);
}

} // namespace StudioZorvik::LastUnlockedHairColors
