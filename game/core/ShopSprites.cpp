/*
 * Turns shop item ids into sprite names by looking them up in per-kind id lists read from a JSON
 * table. Shared() fills one table on first use through FromJson, and the const getters then answer
 * from its lists. An id absent from the list of its kind yields noThumbnail, or an empty string
 * for hair textures, so an unknown id is an ordinary result and not an error.
 */
#include "game/core/ShopSprites.h"

#include "game/framework/ZorvikLogger.h"

#include "engine/json/JsonParse.h"
#include "engine/platform/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace StudioZorvik {

namespace {

// A missing or non-array field gives an empty list and non-string entries are dropped, so ["A", 5,
// "B"] becomes A, B. The contains test must come first: operator[] on a const json requires the
// key to exist.
std::vector<std::string> Names(const nlohmann::json& doc, const char* field) {
    std::vector<std::string> out;
    if (!doc.contains(field) || !doc[field].is_array()) return out;
    for (const auto& n : doc[field])
        if (n.is_string()) out.push_back(n.get<std::string>());
    return out;
}

bool Has(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

const ShopSprites& ShopSprites::Shared() {
    // A function-local static is initialised once, even with several threads calling. A failed
    // load is therefore logged once and not retried; the getters then work on empty lists.
    static const ShopSprites table = [] {
        ShopSprites t;
        if (auto text = engine::Resources::LoadText("Shop/ShopSprites.json"); !text || !t.FromJson(*text))
            ZorvikLogger::ErrorLog("shop: Shop/ShopSprites.json is missing or unreadable",
                                   LogEnvironment::Production);
        return t;
    }();
    return table;
}

bool ShopSprites::FromJson(std::string_view text) {
    const nlohmann::json doc = engine::json::Parse(text, "shop sprites");
    // Returns before any member is touched, so a failed parse keeps the earlier contents.
    if (doc.is_discarded() || !doc.is_object()) return false;
    hairType = Names(doc, "hairType");
    hairTypeTexture = Names(doc, "hairTypeTexture");
    hairSilhouetteType = Names(doc, "hairSilhouetteType");
    hairStyleType = Names(doc, "hairStyleType");
    playerType = Names(doc, "playerType");
    playerSilhouetteType = Names(doc, "playerSilhouetteType");
    accessoryType = Names(doc, "accessoryType");
    accessorySilhouetteType = Names(doc, "accessorySilhouetteType");
    // Unlike the lists, which become empty when their field is absent, the two single names keep
    // their previous value.
    if (doc.contains("questionSprite") && doc["questionSprite"].is_string())
        questionSprite = doc["questionSprite"];
    if (doc.contains("noThumbnail") && doc["noThumbnail"].is_string()) noThumbnail = doc["noThumbnail"];
    return true;
}

std::string ShopSprites::GetSprite(ShopType type, std::string_view itemId) const {
    const std::vector<std::string>* list = nullptr;
    switch (type) {
    case ShopType::Hair:
        list = &hairType;
        break;
    case ShopType::Player:
        list = &playerType;
        break;
    case ShopType::Accessory:
    case ShopType::HeadAccessory:
    case ShopType::HandAccessory:
        list = &accessoryType;
        break;
    case ShopType::HairStyle:
        list = &hairStyleType;
        break;
    }
    return list && Has(*list, itemId) ? "Shop/" + std::string(itemId) : noThumbnail;
}

std::string ShopSprites::GetSilhouetteSprite(ShopType type, std::string_view itemId) const {
    const std::vector<std::string>* list = nullptr;
    switch (type) {
    case ShopType::Hair:
        list = &hairSilhouetteType;
        break;
    case ShopType::Player:
        list = &playerSilhouetteType;
        break;
    case ShopType::Accessory:
    case ShopType::HeadAccessory:
    case ShopType::HandAccessory:
        list = &accessorySilhouetteType;
        break;
    case ShopType::HairStyle:
        // Hair styles have no silhouette list, so their ordinary picture is used.
        return Has(hairStyleType, itemId) ? "Shop/" + std::string(itemId) : noThumbnail;
    }
    return list && Has(*list, itemId) ? "Shop/Silhouette/" + std::string(itemId) : noThumbnail;
}

std::string ShopSprites::GetHairTexture(std::string_view itemId) const {
    return Has(hairTypeTexture, itemId) ? "Shop/" + std::string(itemId) : std::string();
}

} // namespace StudioZorvik
