#pragma once
// ItemOnLane: the shop item that the lane pickup (tagged "ItemOnLane") grants; the level initializer
// fills it when it shows the pickup, and the runner hands it out on contact.

#include "game/core/records/ShopItemData.h"

#include "engine/core/Component.h"

namespace StudioZorvik {

class ItemOnLane : public engine::Component {
public:
    ShopItemData ItemData;
};

} // namespace StudioZorvik
