#pragma once
// The leaderboard's week as the screens below the leaderboard read it: the seconds left and whether the
// countdown runs, and whether a finished week's reward waits for the next level win. The leaderboard's
// panel controller keeps them (its statics of the same names are these).

namespace StudioZorvik {

struct LeaderboardWeek {
    LeaderboardWeek() = delete;

    static inline bool IsRewardTesting = false;
    /// A finished week's reward waits to be shown at the next level win (the level end clears it).
    static inline bool ShowOnLevelEnd = false;
    static inline double TimeRemaining = 0.0;
    static inline bool TimerIsRunning = false;
};

} // namespace StudioZorvik
