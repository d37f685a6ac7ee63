#pragma once
// ZorvikTime: the clock of every date-based feature and the registry of countdowns.
//
// GetUniversalTime fetches the publisher's time service (GET, 10 s time-out) and sets NowDateTime from
// its "date" header ("MM/dd/yyyy HH:mm:ss", read as device-local time and converted to UTC); when the
// service cannot be read the device's UTC clock is used. Countdowns are walked every half second of
// real time: visible texts are rewritten, ended countdowns run their callback and leave the registry
// after the walk.

#include "game/core/DateTime.h"
#include "game/core/TimeTextHooks.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace StudioZorvik::TimeSystem {

struct RemainingTimeData {
    std::string Id;
    /// The end, in seconds of real time since start-up.
    float TimeRemaining = 0;
    engine::Ref<engine::Text> TimeText;
    std::function<void()> OnTimeEnded;
};

class ZorvikTime : public engine::Component {
public:
    static ZorvikTime* Instance() { return _instance.Get(); }

    // Set by the language initializer; each may be unset.
    static inline FuncHook<bool>& OnIsRightToLeftLanguages = TimeTextHooks::IsRightToLeftLanguages;
    static inline FuncHook<std::string>& OnHourTextLocalization = TimeTextHooks::HourText;
    static inline FuncHook<std::string>& OnDayTextLocalization = TimeTextHooks::DayText;

    // The device's clock; replaceable for tests.
    /// Now, in UTC.
    static inline std::function<DateTime()> DeviceUtcNow;
    /// The device's offset from UTC in seconds at a given local time.
    static inline std::function<std::int64_t(const DateTime& local)> DeviceUtcOffsetSeconds;

    void Awake() override;
    void OnDestroy() override;

    /// Starts a fetch; OnComplete (may be empty) runs once NowDateTime has been set.
    void GetUniversalTime(std::function<void()> OnComplete = {});
    DateTime NowDateTime{0, DateTimeKind::Utc};
    bool IsResultComplete = false;

    /// Registers a countdown under its id; an id already registered keeps its countdown.
    void AddTimer(RemainingTimeData data);
    /// Marks the countdown ended; it leaves the registry after the current walk.
    void RemoveTimer(const std::string& timerId);
    /// Seconds of real time left; 0 with a development warning for an unknown id.
    double GetRemainingTime(const std::string& timerId) const;
    bool HasTimer(const std::string& timerId) const;
    /// Writes the countdown text of the seconds into the widget.
    void DisplayTime(float seconds, engine::Text* text);
    /// The countdown text with the current unit texts (refreshed from the language callbacks).
    std::string FormatTime(double seconds);

    /// "MM/dd/yyyy HH:mm:ss" exactly; none otherwise.
    static std::optional<DateTime> ParseServerDate(std::string_view text);
    /// The header text converted from device-local time to UTC; none when it does not parse.
    static std::optional<DateTime> ServerDateToUtc(std::string_view text);
    static DateTime DeviceNow();
    static std::int64_t DeviceOffsetSeconds(const DateTime& local);

    /// From this many days on a countdown shows its days alone ("26302d").
    static constexpr long long kDaysOnlyFrom = 10;
    static constexpr float kWalkSeconds = 0.5f;
    static constexpr double kTimeoutSeconds = 10.0;

private:
    engine::Routine Fetch(std::function<void()> onComplete);
    engine::Routine Walk();
    void WalkOnce();
    void RefreshUnits();

    static inline engine::Ref<ZorvikTime> _instance;
    std::string _timeUrl;
    std::vector<std::pair<std::string, RemainingTimeData>> _remainingTimeDataCluster;
    std::vector<std::string> _endedTimerIdList;
    std::string _dayStr = "d";
    std::string _hourStr = "h";
    const std::string _dayLocStr = "d_day";
    const std::string _hourLocStr = "h_hour";
};

} // namespace StudioZorvik::TimeSystem

namespace StudioZorvik {
// The rest of the game names the clock types without their sub-namespace.
using namespace TimeSystem;
} // namespace StudioZorvik
