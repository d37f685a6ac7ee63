#pragma once
// One item of the shop: the editor-made record of the item lists (assets/Shop/*Items.json). The
// records are shared: the catalogue writes the sub-tab and the order of its string into them when it
// is built, and every reader sees those values afterwards.

#include "game/core/records/ShopTypes.h"
#include "game/core/records/ThemeType.h"

#include <string>
#include <vector>

namespace StudioZorvik {

struct ShopItemData {
    std::string ItemId;
    /// Analytics name of the item; ItemId is sent when it is empty.
    std::string EventName;
    /// The item's picture in cells, offers and popups.
    std::string ItemImage;
    StudioZorvik::ShopType ShopType = StudioZorvik::ShopType::Hair;
    StudioZorvik::SubShopType SubShopType = StudioZorvik::SubShopType::Hot;
    /// The seasonal event an exclusive item belongs to (its cell's badge).
    StudioZorvik::ThemeType ThemeType = StudioZorvik::ThemeType::normal_theme;
    /// Position within its tab and sub-tab, from 0; six cells a page, so its page is Order / 6.
    int Order = 0;
    /// Editor flag; the catalogue string's active flag governs instead.
    bool IsActive = true;

    const std::string& Name() const { return ItemId; }
    const std::string& AnalyticsName() const { return EventName.empty() ? ItemId : EventName; }
};

/// One editor-made item list (one per kind).
struct ShopTypeItemList {
    StudioZorvik::ShopType ShopType = StudioZorvik::ShopType::Hair;
    std::vector<ShopItemData> ShopItemDatas;
};

/// One parsed entry of a catalogue string.
struct ShopItemRemoteData {
    std::string ItemId;
    StudioZorvik::SubShopType SubShopType = StudioZorvik::SubShopType::Hot;
    int Order = 0;
    bool IsActive = false;
};

} // namespace StudioZorvik
