#pragma once
// A small serialisable row of the level data store's lists. (The opponent-name sheet's row,
// MstItemEntity, is the leaderboard's: game/leaderboard/LeaderboardNamesData.h.)

#include <nlohmann/json.hpp>

namespace StudioZorvik {

/// One entry of the level data manager's lists of used and usable loop levels.
struct LoopLevelInfo {
    int loopLevelIndex = 0;
    bool operator==(const LoopLevelInfo&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LoopLevelInfo, loopLevelIndex)

} // namespace StudioZorvik
