#include "game/meta/NewDailyMissionRewardView.h"

#include "game/core/ShopPrefManager.h"
#include "game/shop/ShopItemData.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace StudioZorvik::DailyMissions {

void NewDailyMissionRewardView::SetData(NewDailyMissionPanel* panel, const std::string& reward, bool isGift,
                                        bool isDiamond, int day) {
    _dailyMissionPanel = panel;
    _reward = reward;
    _rewardItem = nullptr;
    if (_dayLabel != nullptr) _dayLabel->SetText("DAY " + std::to_string(day + 1));
    if (_itemRewardObject != nullptr) _itemRewardObject->SetActive(false);
    if (!isGift && !isDiamond) {
        _rewardItem = ShopPrefManager::GetItemDataByName(reward);
        // A hair style shows nothing but its cell; an unknown name shows an empty cell.
        if (_rewardItem != nullptr && _rewardItem->ShopType != ShopType::HairStyle &&
            _itemRewardObject != nullptr) {
            _itemRewardObject->SetActive(true);
            if (_itemRewardText != nullptr) _itemRewardText->SetText(_rewardItem->ItemId);
        }
    }
    if (isDiamond && _diamondRewardText != nullptr) _diamondRewardText->SetText(reward);
    if (_diamondRewardObject != nullptr) _diamondRewardObject->SetActive(isDiamond);
    if (_giftRewardObject != nullptr) _giftRewardObject->SetActive(isGift);
}

} // namespace StudioZorvik::DailyMissions
