#pragma once
// The shop's item controller: the catalogue built from the six remote catalogue strings (records
// "ItemId,SubShopType,Order,True" separated by ";"), and the lookups the rest of the game uses.
// At initialisation it registers itself as ShopPrefManager's catalogue.

#include "game/shop/ShopItemData.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace StudioZorvik {

class UIManager;

class ShopPanelController {
public:
    /// Registers with ShopPrefManager, then builds the catalogue from the remote strings.
    void Initialize(UIManager* uiManager, int activeIndex);
    /// Rebuilds the catalogue from the current remote strings.
    void BuildCatalogue();
    /// Adds one parsed catalogue string of a category (records of an id that may not be used as a
    /// preference key, or switched off, are left out).
    void AddCatalogue(ShopType type, std::string_view catalogue);
    void Clear() { items_.clear(); }

    /// A new list of the records of the category and sub-category, by order number; an empty list
    /// (with a warning) for a combination without records.
    std::vector<const ShopItemData*> GetShopItems(ShopType type, SubShopType subType) const;
    /// The record of the id, or nullptr (with a warning).
    const ShopItemData* GetShopItemData(std::string_view itemId) const;

    UIManager* GetUIManager() const { return uiManager_; }
    int ActiveIndex() const { return activeIndex_; }

private:
    std::map<std::pair<ShopType, SubShopType>, std::vector<ShopItemData>> items_;
    UIManager* uiManager_ = nullptr;
    int activeIndex_ = 0;
};

} // namespace StudioZorvik
