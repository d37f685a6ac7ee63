/*
 * Supplies the game's UTC time and runs its countdowns. A fetch ends by setting NowDateTime from
 * the service or the device clock, and only then calls back. Countdowns sit in one list that the
 * endless routine started in Awake walks; ids to drop are gathered in _endedTimerIdList, by the
 * walk and by RemoveTimer, and erased after the loop. Formatting refreshes the day and hour units
 * first, then picks a layout by the length of the span.
 */
#include "game/services/ZorvikTime.h"

#include "game/framework/ZorvikLogger.h"
#include "game/services/ServicesSdk.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/net/WebSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace StudioZorvik::TimeSystem {

namespace {

// Tick count at 1970-01-01, one tick being 100 ns: added to Unix time to get DateTime ticks,
// subtracted to go back.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Signs and spaces fail, and "07" gives 7. The caller checks the length beforehand, because s[i]
// has no bounds check.
bool Digits(std::string_view s, std::size_t at, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// "h_hour" gives "h"; without an underscore find returns npos and the whole text is kept.
std::string UpToUnderscore(const std::string& s) {
    return s.substr(0, s.find('_'));
}

} // namespace

DateTime ZorvikTime::DeviceNow() {
    if (DeviceUtcNow) return DeviceUtcNow();
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // Microseconds times ten are 100 ns ticks.
    auto ticks = std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10;
    return {kUnixEpochTicks + ticks, DateTimeKind::Utc};
}

std::int64_t ZorvikTime::DeviceOffsetSeconds(const DateTime& local) {
    if (DeviceUtcOffsetSeconds) return DeviceUtcOffsetSeconds(local);
    std::time_t t = static_cast<std::time_t>((local.ticks - kUnixEpochTicks) / DateTime::TicksPerSecond);
    std::tm tm{};
    // A time the platform cannot convert is treated as having no offset from UTC.
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

std::optional<DateTime> ZorvikTime::ParseServerDate(std::string_view s) {
    // MM/dd/yyyy HH:mm:ss
    if (s.size() != 19 || s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    int month, day, year, hour, minute, second;
    if (!Digits(s, 0, 2, month) || !Digits(s, 3, 2, day) || !Digits(s, 6, 4, year) ||
        !Digits(s, 11, 2, hour) || !Digits(s, 14, 2, minute) || !Digits(s, 17, 2, second))
        return std::nullopt;
    // A leap second (60) is rejected here. Month and day are left to FromDate, whose empty result
    // is passed on below.
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    std::optional<DateTime> date = DateTime::FromDate(year, month, day, DateTimeKind::Local);
    if (!date) return std::nullopt;
    // 01:02:03 adds 3600 + 120 + 3 = 3723 seconds; the LL factors keep the arithmetic in 64 bits.
    date->ticks += (hour * 3600LL + minute * 60LL + second) * DateTime::TicksPerSecond;
    return date;
}

// With a device offset of +7200 seconds, a header time of 14:00:00 becomes 12:00:00 UTC.
std::optional<DateTime> ZorvikTime::ServerDateToUtc(std::string_view text) {
    std::optional<DateTime> local = ParseServerDate(text);
    if (!local) return std::nullopt;
    // The publisher's servers send their time as if it were the device's local time.
    return DateTime{local->ticks - DeviceOffsetSeconds(*local) * DateTime::TicksPerSecond, DateTimeKind::Utc};
}

void ZorvikTime::Awake() {
    _instance = this;
    // Without an SDK the address stays empty, and Fetch then goes straight to the device clock.
    if (engine::Sdk* sdk = ServicesSdk()) _timeUrl = sdk->Settings().String("hosts/time_service");
    StartRoutine(Walk());
}

void ZorvikTime::OnDestroy() {
    if (_instance.Get() == this) _instance = nullptr;
}

void ZorvikTime::GetUniversalTime(std::function<void()> OnComplete) {
    // Cleared before the routine starts, so that code polling the flag does not take the previous
    // fetch's result for this one.
    IsResultComplete = false;
    StartRoutine(Fetch(std::move(OnComplete)));
}

engine::Routine ZorvikTime::Fetch(std::function<void()> onComplete) {
    std::optional<DateTime> fetched;
    engine::HttpClient* client = engine::WebSystem::Client();
    if (client && !_timeUrl.empty()) {
        engine::HttpRequest request = engine::HttpRequest::Get(_timeUrl);
        request.timeoutSeconds = kTimeoutSeconds;
        engine::HttpRequestAwaiter reply(client->Send(std::move(request))); // named: g++ 12 and temporaries
        engine::HttpResponse response = co_await reply;
        if (!response.IsNetworkError() && !response.IsHttpError())
            if (std::optional<std::string> date = response.Header("date")) fetched = ServerDateToUtc(*date);
    }
    // A failed request, a missing header and an unreadable date all arrive here with fetched
    // empty. The time is assigned before the flag and the callback so that both stand for the new
    // value.
    NowDateTime = fetched ? *fetched : DeviceNow();
    IsResultComplete = true;
    if (onComplete) onComplete();
}

void ZorvikTime::AddTimer(RemainingTimeData data) {
    if (HasTimer(data.Id)) return;
    // The key needs its own copy because data, with the Id inside it, is moved into the pair next.
    std::string id = data.Id;
    _remainingTimeDataCluster.emplace_back(std::move(id), std::move(data));
}

bool ZorvikTime::HasTimer(const std::string& timerId) const {
    return std::any_of(_remainingTimeDataCluster.begin(), _remainingTimeDataCluster.end(),
                       [&](const auto& e) { return e.first == timerId; });
}

void ZorvikTime::RemoveTimer(const std::string& timerId) {
    // Erasing at once would shift the elements under WalkOnce when an end callback calls this.
    // Until the id is swept, HasTimer still reports it and AddTimer ignores a new countdown with
    // the same id.
    _endedTimerIdList.push_back(timerId);
}

double ZorvikTime::GetRemainingTime(const std::string& timerId) const {
    // An end at 130 read 100 seconds after start-up gives 30. The result is negative when the end
    // has passed but the entry has not been swept yet.
    for (const auto& [id, data] : _remainingTimeDataCluster)
        if (id == timerId) return data.TimeRemaining - engine::Time::RealtimeSinceStartup();
    ZorvikLogger::WarningLog("Not Valid TimerId!");
    return 0;
}

engine::Routine ZorvikTime::Walk() {
    for (;;) {
        WalkOnce();
        co_await engine::WaitForSecondsRealtime(kWalkSeconds);
    }
}

void ZorvikTime::WalkOnce() {
    // By index: an end callback may register new countdowns while the walk runs.
    for (std::size_t i = 0; i < _remainingTimeDataCluster.size(); ++i) {
        float left = _remainingTimeDataCluster[i].second.TimeRemaining - engine::Time::RealtimeSinceStartup();
        engine::Text* text = _remainingTimeDataCluster[i].second.TimeText.Get();
        if (text && text->GetSceneObject()->ActiveInHierarchy()) DisplayTime(left, text);
        // Strictly below zero: a countdown at exactly 0 stays for a later walk.
        if (left < 0) {
            // Copied out of the vector, because a callback that adds a countdown may reallocate it
            // and would destroy the function while it runs.
            std::function<void()> ended = _remainingTimeDataCluster[i].second.OnTimeEnded;
            _endedTimerIdList.push_back(_remainingTimeDataCluster[i].first);
            if (ended) ended();
        }
    }
    // Erasing after the loop keeps its indexes valid. An id queued twice, or one never registered,
    // simply matches nothing.
    for (const std::string& id : _endedTimerIdList)
        std::erase_if(_remainingTimeDataCluster, [&](const auto& e) { return e.first == id; });
    _endedTimerIdList.clear();
}

// With no handler the present unit is fed back in, which is harmless since a unit already cut has
// no underscore left. A blank text keeps the last unit, so a countdown is not left without one.
void ZorvikTime::RefreshUnits() {
    std::string hour = OnHourTextLocalization.HasHandlers() ? OnHourTextLocalization.Invoke() : _hourStr;
    std::string day = OnDayTextLocalization.HasHandlers() ? OnDayTextLocalization.Invoke() : _dayStr;
    if (!IsBlank(hour)) _hourStr = hour == _hourLocStr ? "h" : UpToUnderscore(hour);
    if (!IsBlank(day)) _dayStr = day == _dayLocStr ? "d" : UpToUnderscore(day);
}

std::string ZorvikTime::FormatTime(double seconds) {
    RefreshUnits();
    // Whole seconds of the span; a span just below zero prints its parts without sign.
    long long total = static_cast<long long>(std::abs(std::trunc(seconds)));
    // 90061 seconds split into 1 day, 1 hour (25 % 24), 1 minute (1501 % 60) and 1 second.
    long long days = total / 86400;
    long long hours = total / 3600 % 24;
    long long minutes = total / 60 % 60;
    long long secs = total % 60;
    // The signed value chooses the layout, so a span just below zero falls through to minutes and
    // seconds: -0.4 prints "00:00".
    if (seconds >= 86400.0) {
        bool rightToLeft = OnIsRightToLeftLanguages.HasHandlers() && OnIsRightToLeftLanguages.Invoke();
        // Ten days or more read in days alone: the hours add nothing then, and a long span with its hours
        // would not fit the small countdowns of the menu's buttons.
        if (days >= kDaysOnlyFrom)
            return rightToLeft ? fmt::format("{} {}", _dayStr, days) : fmt::format("{}{}", days, _dayStr);
        if (rightToLeft && seconds != 86400.0)
            return fmt::format("{}{} : {} {}", _hourStr, hours, _dayStr, days);
        // With units "d" and "h", 93600 seconds read "1d : 2h".
        return fmt::format("{}{} : {}{}", days, _dayStr, hours, _hourStr);
    }
    // 3725 seconds read "01:02:05"; under an hour the hours are left out, so 65 seconds read
    // "01:05".
    if (seconds >= 3600.0) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
    return fmt::format("{:02}:{:02}", minutes, secs);
}

void ZorvikTime::DisplayTime(float seconds, engine::Text* text) {
    std::string formatted = FormatTime(seconds);
    if (text) text->SetText(std::move(formatted));
}

} // namespace StudioZorvik::TimeSystem
