/*
 * Serves the clock of the current engine through free functions. The getters go through one helper
 * that falls back to a constant idle clock when no engine is current, so they then return its
 * defaults, while the setters do nothing. During a fixed step the delta and time getters switch to
 * the fixed-step values, so the same calls work in both kinds of update.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cmath>

namespace engine::Time {

namespace {
const FrameClock& Clock() {
    static const FrameClock idle;
    Engine* e = Engine::Current();
    return e ? e->Clock() : idle;
}
} // namespace

float DeltaTime() {
    const FrameClock& c = Clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float UnscaledDeltaTime() {
    const FrameClock& c = Clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.unscaledDeltaTime;
}
float FixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
void SetFixedDeltaTime(float seconds) {
    Engine* e = Engine::Current();
    if (!e) return;
    // The negated comparison also refuses NaN, which fails every ordered comparison; isfinite()
    // refuses infinity.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Errorf("Time::SetFixedDeltaTime({}) refused: must be positive", seconds);
        return;
    }
    e->Clock().fixedDeltaTime = seconds;
}
float Time() {
    return static_cast<float>(TimeAsDouble());
}
double TimeAsDouble() {
    const FrameClock& c = Clock();
    return c.inFixedStep ? c.fixedTime : c.time;
}
float UnscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}
float FixedTime() {
    return static_cast<float>(Clock().fixedTime);
}
float RealtimeSinceStartup() {
    return static_cast<float>(Clock().realtime);
}
float TimeScale() {
    return Clock().timeScale;
}
void SetTimeScale(float scale) {
    Engine* e = Engine::Current();
    if (!e) return;
    // Zero passes here, unlike for the fixed delta; NaN fails the comparison and is refused.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Log::Errorf("Time::SetTimeScale({}) refused: must be 0 or more", scale);
        return;
    }
    e->Clock().timeScale = scale;
}
int FrameCount() {
    return Clock().frameCount;
}
bool InFixedTimeStep() {
    return Clock().inFixedStep;
}

} // namespace engine::Time
