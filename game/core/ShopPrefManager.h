#pragma once
// ShopPrefManager: the cosmetic shop's state in the preference store: owned items (the item id itself
// is the key), the worn item of each category (the category's name is the key), rewarded ads watched
// toward an item ("AD_" + id), items already offered on the track (id + "Marked"), and the random
// picks of items not yet owned. It knows the catalogue through the registered ShopPanelController.
//
// Item ids share the store's key space with every other key: an id that equals a fixed key of the
// game (or that is not a plain id) is refused by every operation that would make a key of it.

#include "game/core/ShopCatalogue.h"
#include "game/core/records/ShopItemData.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace StudioZorvik {

class ShopPrefManager {
public:
    ShopPrefManager() = delete;

    static inline const std::string DEFAULT_PLAYER = "Player0";
    static inline const std::string DEFAULT_HAIRSTYLE = "StraightHair";
    static inline const std::string NULL_ACCESSORY = "HotAccessory0";
    static inline const std::string NULL_HAND_ACCESSORY = "HotAccessory0";
    static inline const std::string NULL_HEAD_ACCESSORY = "HotHeadAccessory0";
    static inline const std::string NULL_HAIR = "NULL_GRADIENT";
    /// The types GetRandomProduct draws in turn.
    static constexpr std::array<ShopType, 3> nextType{ShopType::Hair, ShopType::Accessory, ShopType::Player};

    /// Whether the sponsored bonus level runs (its hair is then worn); set by the game manager.
    static inline std::function<bool()> IsDirectSalesBonusLevel;

    /// Registers the catalogue (nullptr unregisters).
    static void Initialize(ShopCatalogue* shopPanelController);
    static ShopCatalogue* Catalogue() { return _shopPanelController; }

    /// True for an id that may be used as a preference key: letters, digits and "_", at most 64
    /// characters, and none of the keys it makes equals a fixed key of the game. A refused id is
    /// logged (once per call).
    static bool IsItemIdAllowed(std::string_view itemId);

    static bool GetIsBuy(std::string_view itemId);
    static void SetBuy(std::string_view itemId);
    static int GetAdCount(std::string_view itemId);
    static void IncrementAdCount(std::string_view itemId);
    static void SetMarked(std::string_view itemId);
    static bool GetIsMarked(std::string_view itemId);

    static std::string GetActiveItem(ShopType type);
    static void SetActiveItem(ShopType type, std::string_view itemId);
    static bool HasHair();
    static bool HasGradient();
    static bool HasRainbow();
    static bool HasAccessory();
    static bool HasHandAccessory();
    static bool HasHeadAccessory();

    /// None while no catalogue is registered.
    static const ShopItemData* GetShopItem(std::string_view itemId);
    static const ShopItemData* GetItemDataByName(std::string_view itemId);

    static ShopType GetNextShopType();
    /// A random item of the sub-category that is not owned and not today's daily reward; none when no
    /// candidate is left. Each drawn type is tried once.
    static const ShopItemData* GetRandomProduct(SubShopType subShopType);
    /// Whether GetRandomProduct would find an item, without drawing one: the "NextType" rotation
    /// only moves when an item is really drawn (a gift box opened, a chest or daily reward filled).
    static bool HasRandomProduct(SubShopType subShopType);
    /// A random unowned lane item of the category; unmarked items first. False for Exclusive.
    static bool GetRandomItemByTypeAndSubType(const ShopItemData*& item, ShopType shopType,
                                              SubShopType subShopType,
                                              const std::vector<std::string>* excluded = nullptr);

    static int RemainingItemCount(ShopType type);
    static int PurchasedItemCount(ShopType type);
    static int RemainingRandomUnlockItemCount();
    static std::vector<const ShopItemData*> GetAllPurchasedItemsByType(ShopType type);
    /// Developer tool: owns every catalogue item except today's daily reward.
    static void OpenAllProducts();

    template <class T> static int GetEnumEntries();

private:
    static std::vector<const ShopItemData*> ItemsOf(ShopType type);
    static inline ShopCatalogue* _shopPanelController = nullptr;
};

} // namespace StudioZorvik

#include "game/framework/EnumNames.h"

#include <type_traits>

template <class T> int StudioZorvik::ShopPrefManager::GetEnumEntries() {
    static_assert(std::is_enum_v<T>, "T must be an enumerated type");
    return static_cast<int>(EnumNames::Count<T>());
}
