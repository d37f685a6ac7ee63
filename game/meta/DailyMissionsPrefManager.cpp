/*
 * Keeps the daily missions' state in PlayerPrefs and works out which day of the reward cycle it
 * is. NewInitialize or Initialize takes the current time, sets the day numbers and the stored
 * dates, and clears the previous day's progress, rows and chosen reward once the calendar date
 * differs. The getters and setters after them read and write that same store, so they belong after
 * one of these calls. Reward lookups by day also need the reward list that NewInitialize reads
 * from the remote values. The free functions at the end turn the remote mission and price texts
 * into lists, with the built-in defaults behind them.
 */
#include "game/meta/DailyMissionsPrefManager.h"

#include "game/core/DataUtility.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteValues.h"
#include "game/core/ShopPrefManager.h"
#include "game/core/records/ShopItemData.h"
#include "game/framework/FelUtil.h"
#include "game/framework/ZorvikLogger.h"
#include "game/services/ServicesSdk.h"

#include "engine/core/Time.h"
#include "engine/sdk/PushSdk.h"
#include "engine/sdk/Sdk.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace StudioZorvik::DailyMissions {

using engine::PlayerPrefs;

namespace {

// These names are what players' devices already hold, so changing one makes the value stored under
// the old name unreachable.
constexpr std::string_view kStartDate = "DailyMissionsStartDateKey";
constexpr std::string_view kLastDate = "DailyMissionsLastDateKey";
constexpr std::string_view kFirstDay = "DailyMissionsFirstDayKey";
// The suffixes are not whole keys: a mission type's name or a row number goes in front of them.
constexpr std::string_view kProgressSuffix = "DailyMissionProgressKey";
constexpr std::string_view kCompletedSuffix = "DailyMissionIsCompletedKey";
constexpr std::string_view kDoneSuffix = "DailyMissionIsDoneKey";
constexpr std::string_view kReplace = "DailyMissionReplaceKey";
constexpr std::string_view kReplaceCount = "DailyMissionReplaceCountKey";
constexpr std::string_view kDayClaimed = "DailyMissionDayRewardISClaimedKey";
constexpr std::string_view kPushState = "DailyMissionPushNotifKey";
// The tag's name at the push service, not a preference key.
constexpr std::string_view kPushTag = "daily_mission_state";

// Progress belongs to the mission type, not to a row, so two rows of one type would share the same
// count.
std::string ProgressKey(DailyMissionType type) {
    return EnumNames::ToString(type) + std::string(kProgressSuffix);
}
// Row 2 with kDoneSuffix gives "2DailyMissionIsDoneKey".
std::string RowKey(int row, std::string_view suffix) {
    return std::to_string(row) + std::string(suffix);
}
// Claims under a numbered day outlive the day change; DeleteAllDailyMissionPrefs is what removes
// them here, unlike kDayClaimed, which goes with each new day.
std::string DayClaimedKey(int day) {
    return "DailyMissionDay" + std::to_string(day) + "Claimed";
}
std::string DayRewardedCountKey(int day) {
    return "DailyMissionDay" + std::to_string(day) + "RewardRewardCount";
}

// Only a stored 1 counts as set; a missing key reads as 0 and so as false.
bool Flag(std::string_view key) {
    return PlayerPrefs::GetInt(key, 0, -engine::PreferenceStore::kIntLimit,
                               engine::PreferenceStore::kIntLimit) == 1;
}

// Sane ranges of the remote lists and of the stored list of replaced rows.
constexpr int kMaxMissionId = 10'000;
constexpr int kMaxRow = 100;
constexpr std::size_t kMaxDays = 366;

// Accepts a text only when the whole of it is a number within the limits. from_chars skips no
// spaces and takes no plus sign, so " 5", "+5", "5a" and an empty text all give nullopt, as does a
// number too large for an int.
std::optional<int> ParseInt(std::string_view text, int lowest = -engine::PreferenceStore::kIntLimit,
                            int highest = engine::PreferenceStore::kIntLimit) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || at != end || text.empty() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Empty pieces are kept: "0-3-" gives "0", "3" and "", and an empty text gives one empty piece, so
// the result has at least one part. The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// One unreadable id rejects the whole list instead of being dropped, so the ids that follow cannot
// move up a place. An empty text fails too, since it splits into one empty part.
std::optional<std::vector<int>> ParseIds(std::string_view text) {
    std::vector<int> ids;
    for (std::string_view part : Split(text, ',')) {
        auto id = ParseInt(part, 0, kMaxMissionId);
        if (!id) return std::nullopt;
        ids.push_back(*id);
    }
    return ids;
}

struct Clock {
    int hour = 0, minute = 0, second = 0;
};

// Takes the time of day from what is left over after whole days: 3725 seconds past midnight become
// 1:02:05. Fractions of a second are dropped.
Clock ClockOf(const DateTime& t) {
    const std::int64_t secondsOfDay = (t.ticks % DateTime::TicksPerDay) / DateTime::TicksPerSecond;
    return {static_cast<int>(secondsOfDay / 3600), static_cast<int>(secondsOfDay / 60 % 60),
            static_cast<int>(secondsOfDay % 60)};
}

// Expects a date at midnight, since the clock is added on top of it. A missing date or an hour,
// minute or second out of range gives nullopt, which lets ParseDate pass on its raw numbers
// unchecked.
std::optional<DateTime> WithClock(std::optional<DateTime> date, Clock c) {
    if (!date || c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 || c.second < 0 || c.second > 59)
        return std::nullopt;
    date->ticks +=
        (static_cast<std::int64_t>(c.hour) * 3600 + c.minute * 60 + c.second) * DateTime::TicksPerSecond;
    return date;
}

} // namespace

// The cast to unsigned char is needed because toupper is undefined for negative char values.
std::string MissionTextKey(DailyMissionType type) {
    std::string key = "MISSION_" + std::string(EnumNames::ToString(type));
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

std::string MissionText(const DailyMission& mission, const DailyMissionNameDetail& names) {
    // The active language's words ("one|many", "{}" for the number); the mission table's English words
    // while the language has none for the type.
    std::string one = names.Name;
    // A type without a separate plural uses its one name for every number.
    std::string many = names.PluralName.empty() ? names.Name : names.PluralName;
    // The empty fallback is how a missing translation is noticed: the table's words then stay in
    // place.
    const std::string words = Felmora::FelUtil::ScreenText(MissionTextKey(mission.DailyMissionType), "");
    if (!words.empty()) {
        const std::size_t bar = words.find('|');
        // Without a bar, substr up to npos takes the whole text, and the same words serve as
        // singular and plural.
        one = words.substr(0, bar);
        many = bar == std::string::npos ? one : words.substr(bar + 1);
    }
    // A mission without a number returns its words as they are, before the slots are looked at.
    if (mission.Value == 0) return one;
    // With "Play {} game|Play {} games", a value of 1 gives "Play 1 game" and a value of 3 gives
    // "Play 3 games". The search goes on behind the inserted number, so several slots in one text
    // are all filled.
    std::string out = mission.Value > 1 ? many : one;
    const std::string number = std::to_string(mission.Value);
    for (std::string_view slot : {std::string_view("{0}"), std::string_view("{}")})
        for (std::size_t at = out.find(slot); at != std::string::npos;
             at = out.find(slot, at + number.size()))
            out.replace(at, slot.size(), number);
    return out;
}

// ---- dates

DateTime DateOnly(const DateTime& value) {
    // Cuts the ticks back to the last midnight and keeps the kind.
    return {value.ticks - value.ticks % DateTime::TicksPerDay, value.kind};
}

// Counts whole 24-hour periods, not midnights passed, and rounds toward zero: 36 hours give 1, and
// 12 hours backwards give 0. For calendar days both values need the same clock time, which is why
// NewInitialize moves today to the end date's clock first.
long long DaysBetween(const DateTime& a, const DateTime& b) {
    const std::int64_t diff = b.ticks - a.ticks;
    return static_cast<long long>(diff / DateTime::TicksPerDay);
}

// For a four-digit year the result has exactly 20 characters, the length ParseDate checks for.
// Ticks below a second are lost, and the kind is not written: the text ends in Z whatever it was.
std::string DailyMissionsPrefManager::FormatDate(const DateTime& value) {
    const Clock c = ClockOf(value);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", value.Year(), value.Month(),
                  value.Day(), c.hour, c.minute, c.second);
    return text;
}

// Reads both stored forms, so dates saved in the older one still count. The first form must match
// in full, with the Z as its seventh value; anything else is tried as the older form, and a text
// that fits neither gives nullopt.
std::optional<DateTime> DailyMissionsPrefManager::ParseDate(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    const std::string copy(text);
    // ISO 8601 in UTC, as written by FormatDate.
    if (copy.size() == 20 &&
        std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) == 7 &&
        tail == 'Z')
        return WithClock(DateTime::FromDate(y, mo, d, DateTimeKind::Utc), {h, mi, s});
    // The older culture form: "M/d/yyyy H:mm:ss", optionally with " AM" / " PM".
    char ampm[3] = {0, 0, 0};
    // Filled by %n with the number of characters read, which sscanf does not count among its
    // results; hence six values are expected below.
    int consumed = 0;
    const int n = std::sscanf(copy.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &mo, &d, &y, &h, &mi, &s, &consumed);
    if (n != 6) return std::nullopt;
    std::string_view rest = text.substr(static_cast<std::size_t>(consumed));
    if (!rest.empty()) {
        // What follows the seconds must be a space and two letters and nothing more.
        if (rest.size() != 3 || rest[0] != ' ') return std::nullopt;
        ampm[0] = rest[1];
        ampm[1] = rest[2];
        const std::string_view mark(ampm, 2);
        // With a mark the hour is on the twelve-hour clock: 12 AM becomes 0, 12 PM stays 12 and 3
        // PM becomes 15. Without one the hour is taken as written and WithClock checks its range.
        if (h < 1 || h > 12) return std::nullopt;
        if (mark == "AM")
            h = h == 12 ? 0 : h;
        else if (mark == "PM")
            h = h == 12 ? 12 : h + 12;
        else
            return std::nullopt;
    }
    return WithClock(DateTime::FromDate(y, mo, d, DateTimeKind::Utc), {h, mi, s});
}

// A missing start and an unreadable one both come back empty, and Initialize then begins a new
// cycle.
std::optional<DateTime> DailyMissionsPrefManager::StartDate() {
    if (!PlayerPrefs::HasKey(kStartDate)) return std::nullopt;
    return ParseDate(PlayerPrefs::GetString(kStartDate));
}

void DailyMissionsPrefManager::SetStartDate(const DateTime& value) {
    PlayerPrefs::SetString(kStartDate, FormatDate(value));
}

// Also empty in both cases, so StoreInitialization asks for the key itself to tell a first run
// from a damaged date.
std::optional<DateTime> DailyMissionsPrefManager::LastInitializedTime() {
    if (!PlayerPrefs::HasKey(kLastDate)) return std::nullopt;
    auto date = ParseDate(PlayerPrefs::GetString(kLastDate));
    if (!date)
        ZorvikLogger::WarningLog("DailyMissions: the stored last-initialisation date \"" +
                                 PlayerPrefs::GetString(kLastDate) + "\" is unreadable");
    return date;
}

// The copy in memory is set together with the app's running time at that moment, so the two belong
// to each other and should be changed as a pair.
void DailyMissionsPrefManager::SetLastInitializedTime(const DateTime& value) {
    PlayerPrefs::SetString(kLastDate, FormatDate(value));
    lastInitializedStaticDatetime = value;
    RealTimeWhenLastDatetimeInit = engine::Time::RealtimeSinceStartup();
}

// With both dates a day earlier, the next Initialize counts one more period since the start, and
// StoreInitialization sees another date and clears the day's data. The last date is written
// straight to its key, which leaves the copy in memory and its running time untouched.
void DailyMissionsPrefManager::Rewind1Day() {
    if (auto start = StartDate()) SetStartDate({start->ticks - DateTime::TicksPerDay, start->kind});
    if (auto last = LastInitializedTime()) {
        PlayerPrefs::SetString(kLastDate, FormatDate({last->ticks - DateTime::TicksPerDay, last->kind}));
    }
}

// ---- the day cycle

void DailyMissionsPrefManager::NewInitialize(const DateTime& now) {
    Initialized = true;
    // Emptied first, because a second call in the same run would otherwise append the rewards
    // again.
    _rewards.clear();
    // Held in a variable because the tokens from Split are views into it.
    const std::string list = RemoteValues::DailyMissionReward();
    for (std::string_view token : Split(list, ','))
        _rewards.emplace_back(token);
    const DateTime end = DataUtility::DailyMissionEndTime();
    const std::int64_t rewardDays = static_cast<std::int64_t>(_rewards.size());
    // Today at the end date's clock (midnight): days count from the start date, the first being 1.
    const DateTime today{DateOnly(now).ticks + end.ticks % DateTime::TicksPerDay, DateTimeKind::Utc};
    // The cycle ends on the event's end date. A player who first meets it after that date (a new
    // install while the end date lies in the past) starts on its first day, not past its last one.
    std::optional<DateTime> firstDay;
    // The first day is written once and then read back, so a late player's start does not move
    // along with today.
    if (PlayerPrefs::HasKey(kFirstDay)) firstDay = ParseDate(PlayerPrefs::GetString(kFirstDay));
    if (!firstDay || firstDay->ticks > today.ticks) { // none yet, or a clock set back since
        firstDay = today;
        PlayerPrefs::SetString(kFirstDay, FormatDate(today));
    }
    // The cycle is laid out backwards from the end date, one day per reward. With 28 rewards and
    // an end at midnight on 29 March it starts on 1 March, and 5 March is day 5.
    DateTime start{end.ticks - rewardDays * DateTime::TicksPerDay, DateTimeKind::Utc};
    // Anyone whose first day lies before the end date stays on the common cycle, even once that
    // date has passed.
    if (firstDay->ticks >= DateOnly(end).ticks) start = *firstDay;
    SetStartDate(start);

    // The one added makes the start date itself day 1.
    const long long days = DaysBetween(start, today) + 1;
    // Before the start the count falls to zero or below, and the clamp turns that into day 1.
    // There is no limit at the number of rewards, so the day can run past the list.
    CurrentDay = static_cast<int>(std::clamp<long long>(days, 1, 1'000'000));
    // Runs from 1 to 7: day 7 gives 7 and day 8 gives 1 again.
    CurrentWeekDay = (CurrentDay - 1) % 7 + 1;
    StoreInitialization(today);
}

void DailyMissionsPrefManager::StoreInitialization(const DateTime& value) {
    // A day change is a change of the calendar date; an unreadable stored date is treated as another
    // day, so no stale progress survives it. No stored date at all is the first run: nothing to reset.
    const bool hadStored = PlayerPrefs::HasKey(kLastDate);
    // Must be read before the next line overwrites it. A second call on the same date finds no
    // difference and clears nothing, while a clock set back to an earlier date counts as a change.
    const std::optional<DateTime> previous = LastInitializedTime();
    SetLastInitializedTime(value);
    if (hadStored && (!previous || DateOnly(*previous).ticks != DateOnly(value).ticks)) ExistingDayChanged();
    lastInitializedStaticDatetime = value;
}

// The older cycle counts from the exact moment of the first run, so its week day advances at that
// hour, whereas the day's data is cleared by calendar date. After a start at 18:00, 10:00 the next
// morning is still week day 1, though the date has changed. CurrentDay is not set here.
void DailyMissionsPrefManager::Initialize(const DateTime& now) {
    Initialized = true;
    std::optional<DateTime> start = StartDate();
    if (start) {
        StoreInitialization(now);
    } else {
        // The first run (or an unreadable start): the cycle starts now.
        SetStartDate(now);
        // Written directly and not through StoreInitialization, so beginning a cycle clears
        // nothing.
        SetLastInitializedTime(now);
        start = now;
    }
    // Whole 24-hour periods since the start; a clock set before the start counts as the first day.
    const long long periods = std::max<long long>(0, DaysBetween(*start, now));
    CurrentWeekDay = static_cast<int>(periods % 7) + 1;
    lastInitializedStaticDatetime = now;
}

// The chosen reward has to go, because SetDayReward with a list keeps a stored one and would carry
// yesterday's into the new day.
void DailyMissionsPrefManager::ExistingDayChanged() {
    ZorvikLogger::SpecialLog("DAY CHANGED", LogEnvironment::Development);
    PlayerPrefs::DeleteKey(PrefKeys::DailyMissionDayReward);
    PlayerPrefs::DeleteKey(PrefKeys::DailyMissionDayRewardIsGift);
    PlayerPrefs::DeleteKey(PrefKeys::DailyMissionDayRewardIsDiamond);
    ResetMissionsProgress();
}

void DailyMissionsPrefManager::ResetMissionsProgress() {
    // Goes through every mission type, not just today's, since progress is stored by type and a
    // replaced mission may have left some behind.
    for (DailyMissionType type : EnumNames::Values<DailyMissionType>())
        PlayerPrefs::DeleteKey(ProgressKey(type));
    for (int row = 0; row < kRowCount; ++row) {
        PlayerPrefs::DeleteKey(RowKey(row, kDoneSuffix));
        PlayerPrefs::DeleteKey(RowKey(row, kCompletedSuffix));
    }
    PlayerPrefs::DeleteKey(kReplace);
    PlayerPrefs::DeleteKey(kReplaceCount);
    PlayerPrefs::DeleteKey(kDayClaimed);
}

// Goes further than a day change: the dates, the push state and the numbered days' claims and
// counts go too, for days 0 up to but not including kWipedDays. Only stored keys are removed;
// values held in memory, such as CurrentDay, stay until the next initialisation.
void DailyMissionsPrefManager::DeleteAllDailyMissionPrefs() {
    for (std::string_view key :
         {kStartDate, kLastDate, kFirstDay, kReplace, kReplaceCount, kDayClaimed, kPushState,
          PrefKeys::DailyMissionDayReward, PrefKeys::DailyMissionDayRewardIsGift,
          PrefKeys::DailyMissionDayRewardIsDiamond})
        PlayerPrefs::DeleteKey(key);
    ResetMissionsProgress();
    for (int day = 0; day < kWipedDays; ++day) {
        PlayerPrefs::DeleteKey(DayClaimedKey(day));
        PlayerPrefs::DeleteKey(DayRewardedCountKey(day));
    }
}

// ---- progress and rows

int DailyMissionsPrefManager::GetMissionProgress(DailyMissionType type) {
    return PlayerPrefs::GetInt(ProgressKey(type), 0, 0, engine::PreferenceStore::kIntLimit);
}

// Adds to the stored progress and does not replace it. The sum is made in 64 bits and clamped, so
// a count near the int limit stops there instead of overflowing.
void DailyMissionsPrefManager::SetMissionProgress(DailyMissionType type, int plusProgress) {
    const long long sum = static_cast<long long>(GetMissionProgress(type)) + plusProgress;
    PlayerPrefs::SetInt(ProgressKey(type),
                        static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX)));
}

void DailyMissionsPrefManager::ResetMissionProgress(DailyMissionType type) {
    PlayerPrefs::DeleteKey(ProgressKey(type));
}

bool DailyMissionsPrefManager::GetMissionIsCompleted(int itemIndex) {
    return Flag(RowKey(itemIndex, kCompletedSuffix));
}
void DailyMissionsPrefManager::SetMissionIsCompleted(int itemIndex) {
    PlayerPrefs::SetInt(RowKey(itemIndex, kCompletedSuffix), 1);
}
bool DailyMissionsPrefManager::GetMissionIsDone(int itemIndex) {
    return Flag(RowKey(itemIndex, kDoneSuffix));
}
void DailyMissionsPrefManager::SetMissionIsDone(int itemIndex) {
    PlayerPrefs::SetInt(RowKey(itemIndex, kDoneSuffix), 1);
}

int DailyMissionsPrefManager::ReplaceAmount() {
    return PlayerPrefs::GetInt(kReplaceCount, 0, 0, engine::PreferenceStore::kIntLimit);
}
void DailyMissionsPrefManager::SetReplaceAmount(int value) {
    PlayerPrefs::SetInt(kReplaceCount, value);
}

// Gives the replaced rows in the order they were stored. The text ends in a dash, so its last part
// is empty; that part, like any other that is not a row number, is skipped and the rest still
// counts.
std::vector<int> DailyMissionsPrefManager::ReplacedIndexList() {
    std::vector<int> rows;
    const std::string text = PlayerPrefs::GetString(kReplace, "");
    if (text.empty()) return rows;
    for (std::string_view part : Split(text, '-'))
        if (auto row = ParseInt(part, 0, kMaxRow)) rows.push_back(*row);
    return rows;
}

// Appends without looking for the row, so one replaced twice is listed twice. Rows 0 and 3 make
// "0-3-".
void DailyMissionsPrefManager::MissionReplaced(int viewIndex) {
    PlayerPrefs::SetString(kReplace, PlayerPrefs::GetString(kReplace, "") + std::to_string(viewIndex) + "-");
}

bool DailyMissionsPrefManager::GetDayClaimed() {
    return Flag(kDayClaimed);
}
void DailyMissionsPrefManager::SetDayClaimed() {
    PlayerPrefs::SetInt(kDayClaimed, 1);
}
bool DailyMissionsPrefManager::GetDayRewardClaimed(int day) {
    return Flag(DayClaimedKey(day));
}
void DailyMissionsPrefManager::SetDayRewardClaimed(int day) {
    PlayerPrefs::SetInt(DayClaimedKey(day), 1);
}
int DailyMissionsPrefManager::GetDailyMissionDayRewardRewardedCount(int day) {
    return PlayerPrefs::GetInt(DayRewardedCountKey(day), 0, 0, engine::PreferenceStore::kIntLimit);
}
// Stores the count as given; unlike SetMissionProgress it adds nothing to the old one.
void DailyMissionsPrefManager::SetDailyMissionDayRewardRewardedCount(int day, int count) {
    PlayerPrefs::SetInt(DayRewardedCountKey(day), count);
}

// ---- rewards

std::string DailyMissionsPrefManager::GetRewardIdByDay(int day) {
    // The day is a position in the list from 0, while CurrentDay starts at 1. Positions outside
    // the list take the first or the last reward.
    if (_rewards.empty()) return {};
    const int last = static_cast<int>(_rewards.size()) - 1;
    return _rewards[static_cast<std::size_t>(std::clamp(day, 0, last))];
}

std::string DailyMissionsPrefManager::GetRewardByDay(int day, bool& isGift, bool& isDiamond) {
    isGift = false;
    isDiamond = false;
    if (_rewards.empty()) return {};
    // Clamped here as well, so that the claim flag read further down belongs to the same position
    // as the reward.
    const int index = std::clamp(day, 0, static_cast<int>(_rewards.size()) - 1);
    std::string token = GetRewardIdByDay(index);
    // The gift mark is removed before the ending is tested, as it may hide the d that stands for
    // diamonds: "500dGift" becomes "500d" and then "500", with both flags set. An item id in the
    // list must therefore not end in a small d.
    if (token.find("Gift") != std::string::npos) {
        isGift = true;
        for (std::size_t at = token.find("Gift"); at != std::string::npos; at = token.find("Gift"))
            token.erase(at, 4);
    }
    if (!token.empty() && token.back() == 'd') {
        isDiamond = true;
        token.pop_back();
    }
    // A claimed day keeps its listed item even when the player owns it; without that test it would
    // turn into a random one after the claim.
    if (isDiamond || GetDayRewardClaimed(index) || !ShopPrefManager::GetIsBuy(token)) return token;
    // An item the player already owns: a random unowned Trendy item instead, drawn at every reading.
    if (const ShopItemData* item = ShopPrefManager::GetRandomProduct(SubShopType::Trendy))
        return item->ItemId;
    // With no product to offer, the reward becomes 3000 diamonds; the gift flag stays as the token
    // set it.
    isDiamond = true;
    return "3000";
}

std::string DailyMissionsPrefManager::GetDayReward(bool& isGift, bool& isDiamond) {
    isGift = Flag(PrefKeys::DailyMissionDayRewardIsGift);
    isDiamond = Flag(PrefKeys::DailyMissionDayRewardIsDiamond);
    return PlayerPrefs::GetString(PrefKeys::DailyMissionDayReward, "");
}

// Expects an id already freed of its gift and diamond marks, as those are stored in keys of their
// own.
void DailyMissionsPrefManager::SetDayReward(const std::string& rewardId, bool isGift, bool isDiamond) {
    PlayerPrefs::SetString(PrefKeys::DailyMissionDayReward, rewardId);
    PlayerPrefs::SetInt(PrefKeys::DailyMissionDayRewardIsGift, isGift ? 1 : 0);
    PlayerPrefs::SetInt(PrefKeys::DailyMissionDayRewardIsDiamond, isDiamond ? 1 : 0);
}

void DailyMissionsPrefManager::SetDayReward(const std::vector<std::string>& weekRewards, bool clearKey) {
    if (clearKey) PlayerPrefs::DeleteKey(PrefKeys::DailyMissionDayReward);
    // A reward already chosen stays for the day, so a random item is drawn once and then stored,
    // unlike in GetRewardByDay. Passing clearKey forces a new choice.
    if (!PlayerPrefs::GetString(PrefKeys::DailyMissionDayReward, "").empty()) return;
    auto withoutGift = [](std::string token) {
        for (std::size_t at = token.find("Gift"); at != std::string::npos; at = token.find("Gift"))
            token.erase(at, 4);
        return token;
    };
    std::string token;
    if (DataUtility::IsDailyMissionActive()) {
        // The first reward that is diamonds or not yet owned, whatever the day; the last one when all
        // are owned items.
        for (const std::string& candidate : weekRewards) {
            // Assigned before the test, which is how the last candidate remains when none ends the
            // loop.
            token = candidate;
            const std::string id = withoutGift(candidate);
            if ((!id.empty() && id.back() == 'd') || !ShopPrefManager::GetIsBuy(id)) break;
        }
    } else {
        // Week days start at 1 and the list at 0, so week day 1 takes the first reward.
        const int index = CurrentWeekDay - 1;
        if (index >= 0 && index < static_cast<int>(weekRewards.size()))
            token = weekRewards[static_cast<std::size_t>(index)];
    }
    // Read before the mark is stripped, or the gift would be lost.
    const bool isGift = token.find("Gift") != std::string::npos;
    token = withoutGift(token);
    // Diamonds are stored as they are and so is an item not yet owned. An owned item gives way to
    // a random Trendy one, or to 3000 diamonds when there is none; the gift flag is kept in each
    // case.
    if (!token.empty() && token.back() == 'd') {
        token.pop_back();
        SetDayReward(token, isGift, true);
    } else if (!ShopPrefManager::GetIsBuy(token)) {
        SetDayReward(token, isGift, false);
    } else if (const ShopItemData* item = ShopPrefManager::GetRandomProduct(SubShopType::Trendy)) {
        SetDayReward(item->ItemId, isGift, false);
    } else {
        SetDayReward("3000", isGift, true);
    }
}

// Diamonds cannot be owned, so their amount must not be looked up as an item id.
bool DailyMissionsPrefManager::CheckIsDayRewardBuyed() {
    bool isGift = false, isDiamond = false;
    const std::string reward = GetDayReward(isGift, isDiamond);
    return !isDiamond && ShopPrefManager::GetIsBuy(reward);
}

// ---- push tag

PushNotifState DailyMissionsPrefManager::GetPushNotifState() {
    // Read over the full range and checked afterwards, so a stored number that matches no state
    // becomes none instead of an invalid enum value.
    const int value = PlayerPrefs::GetInt(kPushState, 0, -engine::PreferenceStore::kIntLimit,
                                          engine::PreferenceStore::kIntLimit);
    return value >= 0 && value <= 2 ? static_cast<PushNotifState>(value) : PushNotifState::none;
}

void DailyMissionsPrefManager::SetPushNotifState(PushNotifState state) {
    PlayerPrefs::SetInt(kPushState, static_cast<int>(state));
    // Without the SDK stand-ins (tests, tools) nothing is sent, as everywhere in the services.
    if (engine::Sdk* sdk = ServicesSdk())
        sdk->Push().SetTag(std::string(kPushTag), EnumNames::ToString(state));
}

// ---- remote lists

std::optional<std::vector<DailyMissionDayInfo>> GetMissionsList(std::string_view text) {
    std::vector<DailyMissionDayInfo> days;
    const bool leaderboard = RemoteValues::LeaderboardActive();
    // Days are separated by "_", a day's missions from its replacements by "-", and ids by ",":
    // "1,2,3-4,5,6" is one day with three of each. An error in one day rejects the whole text,
    // because skipping that day would shift all later ones.
    const std::vector<std::string_view> dayTexts = Split(text, '_');
    if (dayTexts.size() > kMaxDays) return std::nullopt;
    for (std::string_view dayText : dayTexts) {
        const std::vector<std::string_view> halves = Split(dayText, '-');
        if (halves.size() != 2) return std::nullopt;
        auto missions = ParseIds(halves[0]);
        auto replaces = ParseIds(halves[1]);
        if (!missions || !replaces) return std::nullopt;
        if (!leaderboard) {
            // Without the leaderboard, ids 42 and 44 become 27 in both halves. They are swapped in
            // place, so the number and order of the missions stay the same.
            for (auto* ids : {&*missions, &*replaces})
                for (int& id : *ids)
                    if (id == 42 || id == 44) id = 27;
        }
        // Each day needs a replacement for every replace a player may make, or the later ones
        // would have no mission to take.
        if (static_cast<int>(replaces->size()) < DailyMissionsPrefManager::kMaxReplacesPerDay)
            return std::nullopt;
        days.push_back({std::move(*missions), std::move(*replaces)});
    }
    // A list that reads therefore has a day for each CurrentWeekDay from 1 to 7.
    if (days.size() < 7) return std::nullopt;
    return days;
}

// The built-in list goes through the same parser and the same leaderboard swap. If even that does
// not read, the result is empty, so callers must check before indexing.
std::vector<DailyMissionDayInfo> GetMissionsList() {
    const std::string text = RemoteValues::DailyMissionMissionList();
    if (auto days = GetMissionsList(text)) return *days;
    ZorvikLogger::ErrorLog(
        "DailyMissions: daily_mission_mission_list does not read, using the built-in list");
    return GetMissionsList(RemoteValues::Defaults::DailyMissionMissionList)
        .value_or(std::vector<DailyMissionDayInfo>{});
}

// A list that reads holds at least one price, since an empty text is rejected. The dash is the
// separator, so a negative price cannot be written: "-5" splits into an empty part and fails.
std::optional<std::vector<int>> GetReplacePrices(std::string_view text) {
    std::vector<int> prices;
    for (std::string_view part : Split(text, '-')) {
        auto price = ParseInt(part, 0, engine::PreferenceStore::kIntLimit);
        if (!price) return std::nullopt;
        prices.push_back(*price);
    }
    return prices;
}

// Falls back to the built-in prices and finally to a single price of 250, so the result is not
// empty.
std::vector<int> GetReplacePrices() {
    const std::string text = RemoteValues::DailyMissionReplaceDiamond();
    if (auto prices = GetReplacePrices(text)) return *prices;
    ZorvikLogger::ErrorLog(
        "DailyMissions: daily_mission_replace_diamond does not read, using the built-in prices");
    return GetReplacePrices(RemoteValues::Defaults::DailyMissionReplaceDiamond)
        .value_or(std::vector<int>{250});
}

} // namespace StudioZorvik::DailyMissions
