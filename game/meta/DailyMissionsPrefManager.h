#pragma once
// The stored state of the daily missions and their day cycle. Every key of the family is read and
// written here and nowhere else.
//
// Days begin at UTC midnight of the server time. The two stored dates are ISO 8601 text in UTC
// ("2022-10-24T00:00:00Z"), whatever the device's language; a date stored in the older culture form
// ("10/24/2022 00:00:00") is still read.

#include "game/core/DateTime.h"
#include "game/meta/DailyMissionTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StudioZorvik::DailyMissions {

class DailyMissionsPrefManager {
public:
    DailyMissionsPrefManager() = delete;

    static constexpr int kRowCount = 5;
    static constexpr int kMaxReplacesPerDay = 3;
    /// Cycle days whose claimed flags and ad counts a full wipe deletes.
    static constexpr int kWipedDays = 50;

    // The day cycle, alive until the app closes.
    static inline bool Initialized = false;
    static inline int CurrentDay = 0;
    static inline int CurrentWeekDay = 0;
    static inline std::vector<std::string> _rewards;
    static inline DateTime lastInitializedStaticDatetime{};
    static inline float RealTimeWhenLastDatetimeInit = 0;

    /// The day cycle for `now` (the server time): today's number and week day, and the day-change
    /// reset when the stored last initialisation lies on another calendar date.
    static void NewInitialize(const DateTime& now);
    /// The older panel's day cycle: the cycle starts on the first run; the week day counts whole days
    /// from then, and a new calendar date since the last initialisation is a day change.
    static void Initialize(const DateTime& now);

    static void ExistingDayChanged();
    static void ResetMissionsProgress();
    static void DeleteAllDailyMissionPrefs();

    static int GetMissionProgress(DailyMissionType type);
    static void SetMissionProgress(DailyMissionType type, int plusProgress);
    static void ResetMissionProgress(DailyMissionType type);

    static bool GetMissionIsCompleted(int itemIndex);
    static void SetMissionIsCompleted(int itemIndex);
    static bool GetMissionIsDone(int itemIndex);
    static void SetMissionIsDone(int itemIndex);

    static int ReplaceAmount();
    static void SetReplaceAmount(int value);
    /// The rows replaced today, in order.
    static std::vector<int> ReplacedIndexList();
    static void MissionReplaced(int viewIndex);

    static bool GetDayClaimed();
    static void SetDayClaimed();
    static bool GetDayRewardClaimed(int day);
    static void SetDayRewardClaimed(int day);
    static int GetDailyMissionDayRewardRewardedCount(int day);
    static void SetDailyMissionDayRewardRewardedCount(int day, int count);

    /// The raw token of a cycle day (the last one past the end of the list; empty with no list).
    static std::string GetRewardIdByDay(int day);
    /// What the day pays: a diamond amount (isDiamond), or an item id; isGift only changes the look.
    /// An owned item on an unclaimed day is replaced by a random unowned Trendy item, or 3000 diamonds.
    static std::string GetRewardByDay(int day, bool& isGift, bool& isDiamond);

    /// The reward of the current day the older panel stored (empty when none).
    static std::string GetDayReward(bool& isGift, bool& isDiamond);
    static void SetDayReward(const std::string& rewardId, bool isGift, bool isDiamond);
    /// The older panel's choice of the day's reward from the day-reward list (cleared first with
    /// clearKey; a stored reward stays): the first diamonds or unowned item, an owned one replaced by a
    /// random unowned Trendy item or 3000 diamonds.
    static void SetDayReward(const std::vector<std::string>& weekRewards, bool clearKey);
    /// True when the stored reward is an item the player owns.
    static bool CheckIsDayRewardBuyed();

    static PushNotifState GetPushNotifState();
    /// Stores the state and sends it as the push user tag "daily_mission_state".
    static void SetPushNotifState(PushNotifState state);

    static std::optional<DateTime> StartDate();
    static void SetStartDate(const DateTime& value);
    /// The last initialisation; none when absent or unreadable.
    static std::optional<DateTime> LastInitializedTime();
    static void SetLastInitializedTime(const DateTime& value);
    /// Developer hook: both stored dates one day back.
    static void Rewind1Day();

    /// The stored date form and its reader (also the older culture form, "M/d/yyyy H:mm:ss" with an
    /// optional AM/PM).
    static std::string FormatDate(const DateTime& value);
    static std::optional<DateTime> ParseDate(std::string_view text);

private:
    /// Stores the last initialisation and runs the day change when the calendar date moved.
    static void StoreInitialization(const DateTime& value);
};

/// Per day the mission ids, "-", the replacement ids; days joined by "_", ids by ",". With the
/// leaderboard off, ids 42 and 44 read as 27. None when a day or an id does not parse, when fewer than
/// seven days are given or a day has fewer than three replacements.
std::optional<std::vector<DailyMissionDayInfo>> GetMissionsList(std::string_view text);
/// The remote mission list, or the built-in one (with a log line) when the remote text is invalid.
std::vector<DailyMissionDayInfo> GetMissionsList();
/// The replacement prices ("250-500-750"); none when a part is not a decimal int or none is given.
std::optional<std::vector<int>> GetReplacePrices(std::string_view text);
std::vector<int> GetReplacePrices();

/// The calendar date of a time (midnight of its day).
DateTime DateOnly(const DateTime& value);
/// Whole days from a to b (negative when b is earlier).
long long DaysBetween(const DateTime& a, const DateTime& b);

} // namespace StudioZorvik::DailyMissions
