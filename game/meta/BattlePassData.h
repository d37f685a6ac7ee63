#pragma once
// The season pass's records: one tier with its free and premium reward, the display state of a reward
// button, and the reward list (an asset: the icon and the description of every reward token).

#include <cstdint>
#include <string>
#include <vector>

namespace StudioZorvik::BattlePass {

struct BattlePassRewardData {
    /// The whole token, "diamond_500".
    std::string RewardId;
    /// The token's first piece ("diamond", or a shop item id).
    std::string Name;
    std::string RewardImage;
    std::string Description;
    int Count = 1;
    bool IsCollected = false;
};

struct BattlePassTierData {
    int TierIndex = 0;
    BattlePassRewardData FreeRewardData;
    BattlePassRewardData PremiumRewardData;
};

enum class BattlePassRewardItemStatus : std::uint8_t { Undefined = 0, Locked = 1, Claim = 2, Collected = 3 };

struct BattlePassRewardItem {
    std::string Id;
    std::string Sprite;
    std::string Description;
};

/// The icons and descriptions of the reward tokens, looked up by the whole token.
class BattlePassRewardList {
public:
    std::vector<BattlePassRewardItem> RewardItems;

    /// Reads assets/Data/BattlePassRewards.json; a missing or bad file leaves the list empty (logged).
    static BattlePassRewardList Load(const std::string& path = "Data/BattlePassRewards.json");

    /// The sprite of the first item with exactly this id; empty on a miss.
    std::string GetRewardSprite(const std::string& id) const;
    /// The description of the first item with exactly this id; empty on a miss.
    std::string GetRewardDescription(const std::string& id) const;

private:
    const BattlePassRewardItem* Find(const std::string& id) const;
};

} // namespace StudioZorvik::BattlePass
