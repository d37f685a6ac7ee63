#pragma once
// The stored state of the daily missions that the shop and the reward picks read.

#include <string>

namespace StudioZorvik::DailyMissions {

class DailyMissionsPrefManager {
public:
    DailyMissionsPrefManager() = delete;

    /// The reward id of the current day (empty when none), with whether it is shown as a gift and
    /// whether it is diamonds. Reads only.
    static std::string GetDayReward(bool& isGift, bool& isDiamond);
    /// Stores the reward of the current day.
    static void SetDayReward(const std::string& rewardId, bool isGift, bool isDiamond);
};

} // namespace StudioZorvik::DailyMissions
