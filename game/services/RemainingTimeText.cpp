/*
 * Turns an end date into a countdown in two steps. Both SetEndTime forms store their input and
 * call SetUp, which asks ZorvikTime for the server time. OnServerTime then compares the end with
 * that clock and either runs the end callback or registers a timer under the timer id, the same id
 * GetRemainingTime later asks for.
 */
#include "game/services/RemainingTimeText.h"

#include "game/services/ZorvikTime.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace StudioZorvik::TimeSystem {

void RemainingTimeText::SetEndTime(const std::string& timerId, const std::string& endTime,
                                   ZorvikAction<> OnTimeEnded) {
    _timerId = timerId;
    _endTime = endTime;
    _onTimeEnded = std::move(OnTimeEnded);
    SetUp();
}

void RemainingTimeText::SetEndTime(const std::string& timerId, const DateTime& endDateTime,
                                   ZorvikAction<> OnTimeEnded) {
    _timerId = timerId;
    // OnServerTime parses _endTime whenever it holds text, so a text left from an earlier call
    // would replace the date given here.
    _endTime.clear();
    _endDateTime = endDateTime;
    _onTimeEnded = std::move(OnTimeEnded);
    SetUp();
}

double RemainingTimeText::GetRemainingTime() const {
    ZorvikTime* time = ZorvikTime::Instance();
    return time ? time->GetRemainingTime(_timerId) : 0.0;
}

void RemainingTimeText::SetUp() {
    if (!_text.Get()) _text = GetSceneObject()->GetComponent<engine::Text>();
    ZorvikTime* time = ZorvikTime::Instance();
    if (!time) {
        engine::Log::Error("RemainingTimeText: no ZorvikTime in the scene; countdown " + _timerId +
                           " not started");
        return;
    }
    // The callback checks this handle first, so an answer that comes after the component is gone
    // does nothing.
    engine::Ref<RemainingTimeText> self(this);
    time->GetUniversalTime([self] {
        if (RemainingTimeText* me = self.Get()) me->OnServerTime();
    });
}

void RemainingTimeText::OnServerTime() {
    ZorvikTime* time = ZorvikTime::Instance();
    if (!time) return;
    if (!_endTime.empty()) {
        std::optional<DateTime> parsed = DateTime::ParseExactDayMonthYear(_endTime);
        if (!parsed) {
            engine::Log::Warning("RemainingTimeText: end date \"" + _endTime + "\" is not dd/MM/yyyy");
            return;
        }
        // Keeps the parsed ticks and marks them as UTC; no time zone shift is applied.
        _endDateTime = DateTime{parsed->ticks, DateTimeKind::Utc};
    }
    if (_endDateTime.ticks < time->NowDateTime.ticks) {
        _onTimeEnded.Invoke();
        return;
    }
    double secondsLeft =
        static_cast<double>(_endDateTime.ticks - time->NowDateTime.ticks) / DateTime::TicksPerSecond;
    // A point on the realtime clock, not a duration: 30 seconds left at 120 seconds since start-up
    // gives 150.
    _timeRemaining = static_cast<float>(engine::Time::RealtimeSinceStartup() + secondsLeft);
    engine::Ref<RemainingTimeText> self(this);
    RemainingTimeData data;
    data.Id = _timerId;
    data.TimeRemaining = _timeRemaining;
    data.TimeText = _text;
    data.OnTimeEnded = [self] {
        if (RemainingTimeText* me = self.Get()) {
            me->_onTimeEnded.Invoke();
            me->_timeRemaining = 0;
        }
    };
    time->AddTimer(std::move(data));
}

} // namespace StudioZorvik::TimeSystem
