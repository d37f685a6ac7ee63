#pragma once
// One cell of the day-reward carousel: what a day pays, as a diamond amount, a gift box or the item
// (its name on a swatch of its kind's colour).

#include "engine/ui/ListView.h"

#include <string>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace StudioZorvik {
struct ShopItemData;
}

namespace StudioZorvik::DailyMissions {

class NewDailyMissionPanel;

class NewDailyMissionRewardView : public engine::CellView {
public:
    engine::SceneObject* _diamondRewardObject = nullptr;
    engine::Text* _diamondRewardText = nullptr;
    engine::SceneObject* _giftRewardObject = nullptr;
    engine::SceneObject* _itemRewardObject = nullptr;
    engine::Text* _itemRewardText = nullptr;
    engine::Text* _dayLabel = nullptr;

    void SetData(NewDailyMissionPanel* panel, const std::string& reward, bool isGift, bool isDiamond,
                 int day);

    const std::string& Reward() const { return _reward; }
    const ShopItemData* RewardItem() const { return _rewardItem; }

private:
    NewDailyMissionPanel* _dailyMissionPanel = nullptr;
    std::string _reward;
    const ShopItemData* _rewardItem = nullptr;
};

} // namespace StudioZorvik::DailyMissions
