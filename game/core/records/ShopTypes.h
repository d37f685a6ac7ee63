#pragma once
// The shop's categories and sub-categories. Their value names are preference keys (the worn item of
// a category) and fields of the remote catalogue strings, so they must not change.

#include "game/framework/EnumNames.h"

namespace StudioZorvik {

ZORVIK_ENUM(ShopType, int, Hair = 0, Player = 1, Accessory = 2, HairStyle = 3, HeadAccessory = 4,
            HandAccessory = 5);
ZORVIK_ENUM(SubShopType, int, Hot = 0, Trendy = 1, Star = 2, Exclusive = 3);
/// How a legacy shop button's item is unlocked.
ZORVIK_ENUM(BuyType, int, Ad = 0, RandomUnlock = 1, Progress = 2, Exclusive = 3);

} // namespace StudioZorvik
