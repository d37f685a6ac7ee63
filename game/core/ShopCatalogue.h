#pragma once
// The shop's catalogue as the rooms below the shop read it: the items of a tab and sub-tab, and the
// record of an id. The shop's panel controller is the catalogue; it registers itself with
// ShopPrefManager as it starts.

#include "game/core/records/ShopItemData.h"
#include "game/core/records/ShopTypes.h"

#include <string_view>
#include <vector>

namespace StudioZorvik {

class ShopCatalogue {
public:
    virtual ~ShopCatalogue() = default;
    /// The items under the tab and sub-tab, sorted by Order (stable); empty with a warning when the
    /// combination has no list.
    virtual std::vector<const ShopItemData*> GetShopItems(ShopType type, SubShopType subType) const = 0;
    /// The record of the id, or nullptr with a warning.
    virtual const ShopItemData* GetShopItemData(std::string_view itemId) const = 0;
};

} // namespace StudioZorvik
