#pragma once
// RemainingTimeText: the widget side of a countdown. Given an end date ("dd/MM/yyyy", that day at 00:00
// UTC, or a date-time) it asks ZorvikTime for the server time and registers a countdown that rewrites
// the text widget beside it; an end already passed runs the end callback at once instead.

#include "game/core/DateTime.h"
#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace StudioZorvik::TimeSystem {

class RemainingTimeText : public engine::Component {
public:
    void SetEndTime(const std::string& timerId, const std::string& endTime, ZorvikAction<> OnTimeEnded);
    void SetEndTime(const std::string& timerId, const DateTime& endDateTime, ZorvikAction<> OnTimeEnded);

    /// True once the countdown has ended (its end callback has run).
    bool IsTimePassed() const { return _timeRemaining <= 0; }
    double GetRemainingTime() const;
    float TimeRemaining() const { return _timeRemaining; }
    void SetText(engine::Text* text) { _text = text; }

    /// The text the countdown writes (scene data).
    engine::Ref<engine::Text> _text;

private:
    void SetUp();
    void OnServerTime();

    std::string _timerId;
    float _timeRemaining = 10;
    DateTime _endDateTime;
    std::string _endTime;
    ZorvikAction<> _onTimeEnded;
};

} // namespace StudioZorvik::TimeSystem

namespace StudioZorvik {
// The rest of the game names the clock types without their sub-namespace.
using namespace TimeSystem;
} // namespace StudioZorvik
