#include "game/shop/ShopPanelController.h"

#include "game/core/Extensions.h"
#include "game/core/RemoteKinds.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/framework/ZorvikLogger.h"

#include <algorithm>

namespace StudioZorvik {

void ShopPanelController::Initialize(UIManager* uiManager, int activeIndex) {
    uiManager_ = uiManager;
    activeIndex_ = activeIndex;
    ShopPrefManager::Initialize(this);
    BuildCatalogue();
}

void ShopPanelController::BuildCatalogue() {
    Clear();
    AddCatalogue(ShopType::Hair, RemoteValues::ShopHairColorItemsData());
    AddCatalogue(ShopType::HairStyle, RemoteValues::ShopHairStyleItemsData());
    AddCatalogue(ShopType::Player, RemoteValues::ShopPlayerItemsData());
    AddCatalogue(ShopType::Accessory, RemoteValues::ShopAccessoryItemsData());
    AddCatalogue(ShopType::HeadAccessory, RemoteValues::ShopHeadAccessoryItemsData());
    AddCatalogue(ShopType::HandAccessory, RemoteValues::ShopHandAccessoryItemsData());
}

void ShopPanelController::AddCatalogue(ShopType type, std::string_view catalogue) {
    for (const std::string& record : RemoteKind::Split(catalogue, ';')) {
        if (record.empty()) continue;
        const auto fields = RemoteKind::Split(record, ',');
        auto field = [&](std::size_t i) -> std::optional<std::string_view> {
            if (i < fields.size()) return std::string_view(fields[i]);
            return std::nullopt;
        };
        ShopItemData item;
        item.ItemId = fields[0];
        item.ShopType = type;
        item.SubShopType = Extensions::ConvertEnum<SubShopType>(field(1));
        item.Order = Extensions::ConvertInt(field(2));
        item.IsActive = Extensions::ConvertBool(field(3));
        if (!item.IsActive || !ShopPrefManager::IsItemIdAllowed(item.ItemId)) continue;
        items_[{type, item.SubShopType}].push_back(std::move(item));
    }
}

std::vector<const ShopItemData*> ShopPanelController::GetShopItems(ShopType type, SubShopType subType) const {
    std::vector<const ShopItemData*> out;
    auto it = items_.find({type, subType});
    if (it == items_.end() || it->second.empty()) {
        ZorvikLogger::WarningLog("ERROR! Wrong Data Key, Please check data key. Current Key : " +
                                     EnumNames::ToString(type) + EnumNames::ToString(subType),
                                 LogEnvironment::Production);
        return out;
    }
    for (const ShopItemData& item : it->second)
        out.push_back(&item);
    std::stable_sort(out.begin(), out.end(),
                     [](const ShopItemData* a, const ShopItemData* b) { return a->Order < b->Order; });
    return out;
}

const ShopItemData* ShopPanelController::GetShopItemData(std::string_view itemId) const {
    for (const auto& [key, list] : items_)
        for (const ShopItemData& item : list)
            if (item.ItemId == itemId) return &item;
    ZorvikLogger::WarningLog("ERROR! Wrong Item Name, Please check data key. Current Item Name : " +
                                 std::string(itemId),
                             LogEnvironment::Production);
    return nullptr;
}

} // namespace StudioZorvik
