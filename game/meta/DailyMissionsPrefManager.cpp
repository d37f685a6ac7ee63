#include "game/meta/DailyMissionsPrefManager.h"

#include "game/core/PrefKeys.h"

#include "engine/store/PlayerPrefs.h"

namespace StudioZorvik::DailyMissions {

using engine::PlayerPrefs;

std::string DailyMissionsPrefManager::GetDayReward(bool& isGift, bool& isDiamond) {
    isGift = PlayerPrefs::GetInt(PrefKeys::DailyMissionDayRewardIsGift, 0) == 1;
    isDiamond = PlayerPrefs::GetInt(PrefKeys::DailyMissionDayRewardIsDiamond, 0) == 1;
    return PlayerPrefs::GetString(PrefKeys::DailyMissionDayReward, "");
}

void DailyMissionsPrefManager::SetDayReward(const std::string& rewardId, bool isGift, bool isDiamond) {
    PlayerPrefs::SetString(PrefKeys::DailyMissionDayReward, rewardId);
    PlayerPrefs::SetInt(PrefKeys::DailyMissionDayRewardIsGift, isGift ? 1 : 0);
    PlayerPrefs::SetInt(PrefKeys::DailyMissionDayRewardIsDiamond, isDiamond ? 1 : 0);
}

} // namespace StudioZorvik::DailyMissions
