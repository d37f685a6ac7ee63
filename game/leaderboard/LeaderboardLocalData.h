#pragma once
// The running week's leaderboard as this device last knew it: the own row and the opponents'. The
// win screen's mini leaderboard shows it and the level end reads the own row's score for its
// transaction. Empty until the leaderboard service has answered once (or after the week's reset).

#include <optional>
#include <string>
#include <vector>

namespace StudioZorvik {

/// One row of a leaderboard.
struct LeaderboardData {
    std::string name;
    int score = 0;
    bool isPlayer = false;
};

/// A snapshot of one leaderboard week.
struct LocalLbData {
    std::optional<LeaderboardData> playerData;
    std::vector<LeaderboardData> opponents;
};

/// A placeholder for the name-change reply the bus carries.
struct ChangeNameResponse {
    bool allowed = false;
};

struct LeaderboardLocalData {
    LeaderboardLocalData() = delete;
    static inline std::optional<LocalLbData> currentLbData;
};

} // namespace StudioZorvik
