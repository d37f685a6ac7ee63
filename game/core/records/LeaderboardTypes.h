#pragma once
// The leaderboard words the UI bus carries; the records themselves come with the leaderboard.

#include "game/framework/EnumNames.h"

namespace StudioZorvik {

ZORVIK_ENUM(LeaderboardType, int, Undefined = 0, Fullscreen = 1, Popup = 2, EndResult = 3);
ZORVIK_ENUM(LeaderboardRewardCollectSource, int, Menu = 0, Level_end = 1);

struct LeaderboardData;
struct ChangeNameResponse;

} // namespace StudioZorvik
