#pragma once
// One item of the shop's catalogue. The record's name is its item id.

#include "game/shop/ShopTypes.h"

#include <string>

namespace StudioZorvik {

struct ShopItemData {
    std::string ItemId;
    StudioZorvik::ShopType ShopType = StudioZorvik::ShopType::Hair;
    StudioZorvik::SubShopType SubShopType = StudioZorvik::SubShopType::Hot;
    /// Position within its category and sub-category.
    int Order = 0;
    /// Records switched off by the catalogue string stay out of the shop.
    bool IsActive = true;

    const std::string& Name() const { return ItemId; }
};

} // namespace StudioZorvik
