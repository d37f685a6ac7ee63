#pragma once
// RewardManager: turns a reward token ("diamond_500", "giftbox_1", "chestkey_3", "fever_1",
// "startlonger_1", "saveyourhair_1", or a shop item id and a count) into its grant, started through
// the UI manager's events (flights, showroom, chest keys, the shop's unlock-and-equip).

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Transform;
}

namespace StudioZorvik {

class RewardManager {
public:
    RewardManager() = delete;

    /// Hears the season pass's tier claims (once; a second call changes nothing).
    static void Initialize();

    /// Grants the token: the balance or count is credited at once, the icons fly after. A token without "_"
    /// or with a count that is not a whole number grants nothing and is logged; the close callback may be
    /// empty.
    static void GiveReward(const engine::Transform* buttonRect, const std::string& rewardId,
                           const std::function<void()>& onClosePanel);

    static void CollectDiamond(const engine::Transform* buttonRect, int count);
    /// False (nothing shown) when no Trendy item is left to give.
    static bool CollectGiftBox();
    static void CollectChestKey(int keyCount);
    static void CollectFeverMode(const engine::Transform* buttonRect, int count);
    static void CollectStartLonger(const engine::Transform* buttonRect, int count);
    static void CollectSaveYourHair(const engine::Transform* buttonRect, int count);
    static void CollectShopItem(const std::string& itemName);

    /// Size and time of the reward icons' flight.
    static constexpr float IconFlySize = 350.0f;
    static constexpr float IconFlyTime = 2.5f;
    /// The money counter counts a granted amount up over the time of the diamonds' flight.
    static constexpr float MoneyCountTime = 4.0f;
};

} // namespace StudioZorvik
