/*
 * Keeps the player's owned, worn and already offered shop items in PlayerPrefs, and draws items to
 * offer from the registered catalogue. An item's id is itself the preference key of its owned
 * flag, and its ad count and mark use keys built from the id, so the item flag and count methods
 * pass the id through IsItemIdAllowed first. Those flags work without a catalogue; listing,
 * counting and drawing items need Initialize to have been called. Draws rotate through the item
 * types with a counter that is also stored in the preferences.
 */
#include "game/core/ShopPrefManager.h"

#include "game/core/PrefKeys.h"
#include "game/core/RemoteValues.h"
#include "game/framework/IEnumerableExt.h"
#include "game/framework/ZorvikLogger.h"

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"

#include <algorithm>

namespace StudioZorvik {

using engine::PlayerPrefs;

namespace {

constexpr std::size_t kMaxItemIdLength = 64;

// Tells whether a key is already taken by one of the game's own preferences.
bool IsFixedKey(std::string_view key) {
    return std::find(PrefKeys::AllFixedKeys.begin(), PrefKeys::AllFixedKeys.end(), key) !=
           PrefKeys::AllFixedKeys.end();
}

std::string AdKey(std::string_view itemId) {
    return std::string(PrefKeys::AdCountPrefix) + std::string(itemId);
}

// The suffix goes after the id while the ad count's prefix goes before it, so the two keys of one
// item are built from opposite ends. IsItemIdAllowed refuses ids that already have either form.
std::string MarkedKey(std::string_view itemId) {
    return std::string(itemId) + std::string(PrefKeys::MarkedSuffix);
}

// The worn item of a category while nothing was chosen.
std::string DefaultActiveItem(ShopType type) {
    switch (type) {
    case ShopType::Hair:
        return ShopPrefManager::NULL_HAIR;
    case ShopType::Player:
        return ShopPrefManager::DEFAULT_PLAYER;
    case ShopType::Accessory:
        return ShopPrefManager::NULL_ACCESSORY;
    case ShopType::HairStyle:
        return ShopPrefManager::DEFAULT_HAIRSTYLE;
    case ShopType::HeadAccessory:
        return ShopPrefManager::NULL_HEAD_ACCESSORY;
    case ShopType::HandAccessory:
        return ShopPrefManager::NULL_HAND_ACCESSORY;
    }
    // Reached only by a value outside the enumerators listed above.
    return {};
}

/// The daily missions' day reward, as they keep it.
std::string DayRewardId() {
    return PlayerPrefs::GetString(PrefKeys::DailyMissionDayReward, "");
}

// The order here is the order in which ItemsOf joins the sub-categories. A new sub-category must
// be added, or its items are left out of the counts.
constexpr SubShopType kAllSubTypes[] = {SubShopType::Hot, SubShopType::Trendy, SubShopType::Star,
                                        SubShopType::Exclusive};

} // namespace

void ShopPrefManager::Initialize(ShopCatalogue* shopPanelController) {
    // The pointer is kept but not owned: the catalogue must stay alive while registered, and
    // passing null takes it out again.
    _shopPanelController = shopPanelController;
}

bool ShopPrefManager::IsItemIdAllowed(std::string_view itemId) {
    // Stays null while the id passes. The first matching test sets it, and the length and
    // character tests come before those that build keys from the id.
    const char* reason = nullptr;
    if (itemId.empty())
        reason = "is empty";
    else if (itemId.size() > kMaxItemIdLength)
        reason = "is too long";
    else if (!std::all_of(itemId.begin(), itemId.end(), [](char c) {
                 // Plain ASCII ranges, so the answer does not depend on the locale, and the bytes
                 // of a multi-byte character are refused.
                 return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_';
             }))
        reason = "holds characters other than letters, digits and \"_\"";
    else if (IsFixedKey(itemId) || IsFixedKey(AdKey(itemId)) || IsFixedKey(MarkedKey(itemId)))
        reason = "is a reserved preference key";
    else if (itemId.starts_with(PrefKeys::AdCountPrefix) || itemId.ends_with(PrefKeys::MarkedSuffix) ||
             itemId.starts_with(PrefKeys::BonusLevelUnlockedPrefix) ||
             itemId.starts_with(PrefKeys::BonusLevelCompleteCountPrefix))
        reason = "has the form of another preference key";
    if (!reason) return true;
    // Written for every refused call, not once per id, so a bad id in the catalogue can repeat
    // this line whenever items are listed or counted.
    ZorvikLogger::ErrorLog("ShopPrefManager: item id \"" + std::string(itemId) + "\" refused: it " + reason,
                           LogEnvironment::Production);
    return false;
}

bool ShopPrefManager::GetIsBuy(std::string_view itemId) {
    // Only a stored 1 counts as owned. A refused id reads as not owned.
    return IsItemIdAllowed(itemId) && PlayerPrefs::GetInt(itemId, 0) == 1;
}

void ShopPrefManager::SetBuy(std::string_view itemId) {
    if (IsItemIdAllowed(itemId)) PlayerPrefs::SetInt(itemId, 1);
}

int ShopPrefManager::GetAdCount(std::string_view itemId) {
    return IsItemIdAllowed(itemId)
               ? PlayerPrefs::GetInt(AdKey(itemId), 0, 0, engine::PreferenceStore::kIntLimit)
               : 0;
}

void ShopPrefManager::IncrementAdCount(std::string_view itemId) {
    // The id is checked before the key is written, since GetAdCount alone would give 0 for a
    // refused id and the write would still follow.
    if (IsItemIdAllowed(itemId)) PlayerPrefs::SetInt(AdKey(itemId), GetAdCount(itemId) + 1);
}

// The mark says that the item has been offered; GetRandomItemByTypeAndSubType uses it to prefer
// items not shown yet.
void ShopPrefManager::SetMarked(std::string_view itemId) {
    if (IsItemIdAllowed(itemId)) PlayerPrefs::SetInt(MarkedKey(itemId), 1);
}

bool ShopPrefManager::GetIsMarked(std::string_view itemId) {
    return IsItemIdAllowed(itemId) && PlayerPrefs::GetInt(MarkedKey(itemId), 0) == 1;
}

std::string ShopPrefManager::GetActiveItem(ShopType type) {
    if (!EnumNames::IsDefined(type)) return {};
    // Replaces the hair for such a level without touching the stored choice, which is back as soon
    // as the hook answers false. The hook may be unset, hence the test before the call. HasHair,
    // HasGradient and HasRainbow see this hair too, because they ask GetActiveItem.
    if (type == ShopType::Hair && IsDirectSalesBonusLevel && IsDirectSalesBonusLevel()) return "OmbrelHair1";
    return PlayerPrefs::GetString(EnumNames::ToString(type), DefaultActiveItem(type));
}

void ShopPrefManager::SetActiveItem(ShopType type, std::string_view itemId) {
    // Ownership is not checked here, so a caller that must not dress the player in an unowned item
    // has to ask GetIsBuy first.
    if (!EnumNames::IsDefined(type) || !IsItemIdAllowed(itemId)) return;
    PlayerPrefs::SetString(EnumNames::ToString(type), itemId);
}

bool ShopPrefManager::HasHair() {
    return GetActiveItem(ShopType::Hair) != NULL_HAIR;
}
bool ShopPrefManager::HasGradient() {
    // The exact opposite of HasRainbow. It looks at the name alone and does not ask whether any
    // hair is worn.
    return GetActiveItem(ShopType::Hair).find("Rainbow") == std::string::npos;
}
bool ShopPrefManager::HasRainbow() {
    return GetActiveItem(ShopType::Hair).find("Rainbow") != std::string::npos;
}
bool ShopPrefManager::HasAccessory() {
    return GetActiveItem(ShopType::Accessory) != NULL_ACCESSORY;
}
bool ShopPrefManager::HasHandAccessory() {
    return GetActiveItem(ShopType::HandAccessory) != NULL_HAND_ACCESSORY;
}
bool ShopPrefManager::HasHeadAccessory() {
    return GetActiveItem(ShopType::HeadAccessory) != NULL_HEAD_ACCESSORY;
}

const ShopItemData* ShopPrefManager::GetShopItem(std::string_view itemId) {
    // Gives null quietly when no catalogue is registered, while GetItemDataByName logs an error in
    // that case.
    return _shopPanelController ? _shopPanelController->GetShopItemData(itemId) : nullptr;
}

const ShopItemData* ShopPrefManager::GetItemDataByName(std::string_view itemId) {
    if (!_shopPanelController) {
        engine::Log::Error("ShopPrefManager: no catalogue registered");
        return nullptr;
    }
    return _shopPanelController->GetShopItemData(itemId);
}

ShopType ShopPrefManager::GetNextShopType() {
    const int n = PlayerPrefs::GetInt(PrefKeys::NextType, 0, -engine::PreferenceStore::kIntLimit,
                                      engine::PreferenceStore::kIntLimit);
    // Each call moves the stored counter on, even if the caller finds nothing of the returned
    // type, and the rotation goes on from there in the next session.
    PlayerPrefs::SetInt(PrefKeys::NextType, n + 1);
    // A counter that went negative (or wrapped) still picks a valid entry.
    const int count = static_cast<int>(nextType.size());
    // In C++ the remainder takes the sign of the dividend, so count is added before the second
    // remainder. With three entries, -1 gives -1, then 2, then index 2; 7 gives 1, then 4, then
    // index 1.
    return nextType[static_cast<std::size_t>(((n % count) + count) % count)];
}

// Joins the type's lists over all sub-categories, or gives an empty list without a catalogue,
// which makes the counts built on it 0.
std::vector<const ShopItemData*> ShopPrefManager::ItemsOf(ShopType type) {
    std::vector<const ShopItemData*> out;
    if (!_shopPanelController) return out;
    for (SubShopType sub : kAllSubTypes) {
        auto items = _shopPanelController->GetShopItems(type, sub);
        out.insert(out.end(), items.begin(), items.end());
    }
    return out;
}

namespace {

/// The candidate lists of the Hair / Accessory / Player rotation: unowned items of the sub-category
/// that are not today's daily reward (accessories stay empty while the newer shop is on).
struct ProductCandidates {
    std::vector<const ShopItemData*> hair, accessory, player;
    bool Any() const { return !hair.empty() || !player.empty() || !accessory.empty(); }
    // Every type other than Hair and Player gets the accessory list, so a new type in the rotation
    // needs its own case here.
    const std::vector<const ShopItemData*>& Of(ShopType type) const {
        return type == ShopType::Hair ? hair : type == ShopType::Player ? player : accessory;
    }
};

} // namespace

// The catalogue must not be null; both callers test it first. The lists are built afresh on each
// call, so a purchase made in between is taken into account.
static ProductCandidates CandidatesOf(ShopCatalogue* catalogue, SubShopType subShopType,
                                      const std::string& dayReward) {
    auto candidates = [&](ShopType type) {
        std::vector<const ShopItemData*> out;
        for (const ShopItemData* item : catalogue->GetShopItems(type, subShopType))
            if (!ShopPrefManager::GetIsBuy(item->ItemId) && item->ItemId != dayReward) out.push_back(item);
        return out;
    };
    ProductCandidates c;
    if (!RemoteValues::NewShopActive()) c.accessory = candidates(ShopType::Accessory);
    c.hair = candidates(ShopType::Hair);
    c.player = candidates(ShopType::Player);
    return c;
}

bool ShopPrefManager::HasRandomProduct(SubShopType subShopType) {
    if (!_shopPanelController) return false;
    // Only looks: the rotation counter stays where it is, so asking does not change what
    // GetRandomProduct draws next.
    return CandidatesOf(_shopPanelController, subShopType, DayRewardId()).Any();
}

const ShopItemData* ShopPrefManager::GetRandomProduct(SubShopType subShopType) {
    if (!_shopPanelController) {
        engine::Log::Error("ShopPrefManager: no catalogue registered");
        return nullptr;
    }
    const ProductCandidates c = CandidatesOf(_shopPanelController, subShopType, DayRewardId());

    // Each type of the rotation is drawn at most once per call; when the rotation's lists are all
    // empty the draw ends at once, even while lists outside the rotation (hair styles, the newer
    // shop's accessories) still hold items.
    const bool anyLeft = c.Any();
    // Each try advances the stored rotation. If the next types are Hair and then Player and only
    // the player list holds items, the second try succeeds and the counter has moved by two.
    for (std::size_t tries = 0; tries < nextType.size(); ++tries) {
        const auto& list = c.Of(GetNextShopType());
        if (!list.empty()) return IEnumerableExt::RandomAt(list);
        // With all three lists empty the loop stops after one draw, so the counter moves by one
        // and the result is null.
        if (!anyLeft) break;
    }
    return nullptr;
}

bool ShopPrefManager::GetRandomItemByTypeAndSubType(const ShopItemData*& item, ShopType shopType,
                                                    SubShopType subShopType,
                                                    const std::vector<std::string>* excluded) {
    // Cleared before any early return, so the caller's pointer does not keep an old item when the
    // result is false.
    item = nullptr;
    // Exclusive items are not drawn here; the call ends before the catalogue is asked, and without
    // a log line.
    if (subShopType != SubShopType::Hot && subShopType != SubShopType::Trendy &&
        subShopType != SubShopType::Star)
        return false;
    if (!_shopPanelController) {
        engine::Log::Error("ShopPrefManager: no catalogue registered");
        return false;
    }
    std::vector<std::string> unmarked, marked;
    for (const ShopItemData* data : _shopPanelController->GetShopItems(shopType, subShopType)) {
        if (GetIsBuy(data->ItemId)) continue;
        if (excluded && std::find(excluded->begin(), excluded->end(), data->ItemId) != excluded->end())
            continue;
        (GetIsMarked(data->ItemId) ? marked : unmarked).push_back(data->ItemId);
    }
    // Marked items are drawn only when no unmarked one is left, so each is offered once before any
    // repeats. With A marked and B not, B is taken; at the next call both are marked and either
    // may come.
    const auto& chosen = unmarked.empty() ? marked : unmarked;
    // Nothing is marked when every item is owned or excluded.
    if (chosen.empty()) return false;
    const std::string id = IEnumerableExt::RandomAt(chosen);
    item = GetItemDataByName(id);
    SetMarked(id);
    return item != nullptr;
}

int ShopPrefManager::RemainingItemCount(ShopType type) {
    int count = 0;
    for (const ShopItemData* item : ItemsOf(type))
        if (!GetIsBuy(item->ItemId)) ++count;
    return count;
}

int ShopPrefManager::PurchasedItemCount(ShopType type) {
    int count = 0;
    for (const ShopItemData* item : ItemsOf(type))
        if (GetIsBuy(item->ItemId)) ++count;
    return count;
}

int ShopPrefManager::RemainingRandomUnlockItemCount() {
    if (!_shopPanelController) return 0;
    int count = 0;
    // Counts only the Hot lists of these three types, unlike RemainingItemCount, which goes
    // through all sub-categories of one type.
    for (ShopType type : {ShopType::Hair, ShopType::Player, ShopType::Accessory})
        for (const ShopItemData* item : _shopPanelController->GetShopItems(type, SubShopType::Hot))
            if (!GetIsBuy(item->ItemId)) ++count;
    return count;
}

std::vector<const ShopItemData*> ShopPrefManager::GetAllPurchasedItemsByType(ShopType type) {
    std::vector<const ShopItemData*> out;
    // An undefined type returns before the catalogue is asked.
    if (!EnumNames::IsDefined(type)) return out;
    for (const ShopItemData* item : ItemsOf(type))
        if (GetIsBuy(item->ItemId)) out.push_back(item);
    return out;
}

void ShopPrefManager::OpenAllProducts() {
    if (!_shopPanelController) return;
    // While the daily missions are off, no item is held back as their reward.
    const std::string dayReward = RemoteValues::DailyMissionActive() ? DayRewardId() : std::string();
    std::vector<const ShopItemData*> items = ItemsOf(ShopType::Hair);
    // Hair styles are taken from the Hot list alone, while the other types go through ItemsOf and
    // so through every sub-category.
    for (const ShopItemData* item : _shopPanelController->GetShopItems(ShopType::HairStyle, SubShopType::Hot))
        items.push_back(item);
    for (ShopType type : {ShopType::Player, ShopType::Accessory}) {
        auto more = ItemsOf(type);
        items.insert(items.end(), more.begin(), more.end());
    }
    // Hand and head accessories join only while the newer shop is on; otherwise they stay as they
    // are.
    if (RemoteValues::NewShopActive()) {
        for (ShopType type : {ShopType::HandAccessory, ShopType::HeadAccessory}) {
            auto more = ItemsOf(type);
            items.insert(items.end(), more.begin(), more.end());
        }
    }
    // The items are collected first and bought afterwards. Today's reward is skipped so that it
    // can still be won, and an id that IsItemIdAllowed refuses stays unowned, since SetBuy writes
    // nothing for it.
    for (const ShopItemData* item : items)
        if (!GetIsBuy(item->ItemId) && item->ItemId != dayReward) SetBuy(item->ItemId);
}

} // namespace StudioZorvik
