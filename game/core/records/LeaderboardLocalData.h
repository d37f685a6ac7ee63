#pragma once
// The leaderboard's wire records and the local copy of the service's data: the running week and the
// finished week as snapshots, and the player's leaderboard name over the preference
// "leaderboard_username". The records are written field by field in the listed order (the request body
// is what gets signed) and read by key: unknown keys are ignored, missing keys keep the zero value.

#include "game/core/CallbackList.h"

#include "engine/net/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace StudioZorvik {

/// One row of a leaderboard, as the service sends it.
struct LeaderboardData {
    std::string username;
    int rank = 0;
    int score = 0;
    std::string leaderboard_id;
    bool is_my_record = false;
};
HR_JSON_RECORD(LeaderboardData, username, rank, score, leaderboard_id, is_my_record)

/// The longest name a cell shows, in characters; a longer name from the service is cut on arrival.
inline constexpr std::size_t kMaxLeaderboardNameChars = 20;
/// The longest leaderboard id kept from a reply, in characters.
inline constexpr std::size_t kMaxLeaderboardIdChars = 64;
/// The first `maxChars` characters of UTF-8 text (never splitting a character).
std::string CutToChars(const std::string& text, std::size_t maxChars);
/// Cuts a row's texts from the service to what the screens show.
void CapTexts(LeaderboardData& row);
void CapTexts(std::vector<LeaderboardData>& rows);

// ---- Requests (POST bodies)
struct SendScoreRequest {
    std::string leaderboard_id;
    std::string user_id;
    int score = 0;
};
HR_JSON_RECORD(SendScoreRequest, leaderboard_id, user_id, score)

struct CurrentLeaderboardRequest {
    std::string leaderboard_id;
    std::string user_id;
};
HR_JSON_RECORD(CurrentLeaderboardRequest, leaderboard_id, user_id)

struct CurrentOpponentsRequest {
    std::string leaderboard_id;
    std::string user_id;
};
HR_JSON_RECORD(CurrentOpponentsRequest, leaderboard_id, user_id)

struct PreviousLeaderboardRequest {
    std::string leaderboard_id;
    std::string user_id;
};
HR_JSON_RECORD(PreviousLeaderboardRequest, leaderboard_id, user_id)

struct ChangeNameRequest {
    std::string leaderboard_id;
    std::string user_id;
    std::string username;
    std::string lang;
};
HR_JSON_RECORD(ChangeNameRequest, leaderboard_id, user_id, username, lang)

// ---- Replies
struct SendScoreResponse {};
[[maybe_unused]] inline auto HrJsonFields(const SendScoreResponse*) {
    return std::tuple<>{};
}

struct CurrentLeaderboardResponse {
    std::vector<LeaderboardData> records;
    std::optional<LeaderboardData> my_record;
};
HR_JSON_RECORD(CurrentLeaderboardResponse, records, my_record)

struct CurrentOpponentsResponse {
    std::vector<LeaderboardData> records;
    int rank = 0;
};
HR_JSON_RECORD(CurrentOpponentsResponse, records, rank)

struct PreviousLeaderboardResponse {
    std::vector<LeaderboardData> top_100;
    std::vector<LeaderboardData> opponents;
    int rank = 0;
    std::uint32_t reset_time = 0;
};
HR_JSON_RECORD(PreviousLeaderboardResponse, top_100, opponents, rank, reset_time)

struct ResetTimeResponse {
    std::uint32_t reset_time = 0;
};
HR_JSON_RECORD(ResetTimeResponse, reset_time)

struct ChangeNameResponse {
    bool allowed = false;
};
HR_JSON_RECORD(ChangeNameResponse, allowed)

/// One week's snapshot. The own row is the first opponent row marked as the player's.
struct LocalLbData {
    std::vector<LeaderboardData> playersDatas;
    std::vector<LeaderboardData> opponentsDatas;
    std::optional<LeaderboardData> playerData;
    std::uint32_t lbResetTime = 0;
    bool rewardClaimed = false;

    LocalLbData() = default;
    LocalLbData(std::vector<LeaderboardData> players, std::vector<LeaderboardData> opponents,
                std::uint32_t resetTime, bool claimed);

    /// The first row of `rows` marked as the player's, none when no row is.
    static std::optional<LeaderboardData> FirstOwnRow(const std::vector<LeaderboardData>& rows);
};

struct LeaderboardLocalData {
    LeaderboardLocalData() = delete;
    /// The running week; an empty snapshot from the controller's start-up on.
    static inline std::optional<LocalLbData> currentLbData;
    /// The finished week; none until a completed-week reply (or the debug reward flow) makes one.
    static inline std::optional<LocalLbData> previousLbData;
    /// Raised whenever the name is set.
    static inline CallbackList<> onNameChanged;

    /// The stored name; "Me" while the player never chose one.
    static std::string username();
    static void username(const std::string& value);
    static constexpr const char* kDefaultName = "Me";
};

} // namespace StudioZorvik
