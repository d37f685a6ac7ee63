#pragma once
// The weekly ranking's tiers (rank ranges with a localized name and a diamond reward for a finished
// week), the remote tier string's parser, the two rank lookups and the leaderboard's texts: the
// countdown ("2d : 5h", "03:04:05", "00:59") and the rank ordinals ("11th", "22nd").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StudioZorvik {

struct LeaderboardTier {
    int ind = 0;
    std::string tierName;
    int downLimit = 0;
    int upLimit = 0;
    int reward = 0;

    LeaderboardTier() = default;
    /// Stores the values, then takes the localized name for `ind` in place of the given one.
    LeaderboardTier(std::string tierName, int downLimit, int upLimit, int reward, int ind);
};

/// The localized name of tier index 0..4 (DIAMOND, GOLD, SILVER, BRONZE, UNRANKED) in capitals without
/// carriage returns; empty for any other index or without a language.
std::string GiveTierNameByIndex(int ind);

/// "name,low-high,reward" entries joined by ";"; none when any entry does not parse.
std::optional<std::vector<LeaderboardTier>> ParseTierInfos(std::string_view tierInfos);
/// The remote tier string's tiers, or the built-in default's when the remote one does not parse.
std::vector<LeaderboardTier> ParseRemoteTierInfos();

/// The first tier holding the rank, else the last tier; none for an empty list.
const LeaderboardTier* GetTierByPlayerRank(const std::vector<LeaderboardTier>& tiers, int rank);
/// The index of the first tier holding the rank, -1 when none does.
int GetTierIndexByPlayerRank(const std::vector<LeaderboardTier>& tiers, int rank);

/// The countdown text of `seconds` with the day and hour units; right-to-left languages put the units
/// first from two days on.
std::string FormatLeaderboardTime(double seconds, const std::string& dayStr, const std::string& hourStr,
                                  bool rightToLeft);
/// The rank followed by its English ordinal suffix: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 111th.
std::string RankOrdinalText(int rank);

} // namespace StudioZorvik
