#pragma once
// The clock, read through the current engine. Inside FixedUpdate (and the fixed-step hooks) DeltaTime()
// is the fixed delta and Time() the fixed-step time.

namespace engine {

/// The engine's clock state; Engine::Step advances it.
struct FrameClock {
    double time = 0; // scaled, since start
    double unscaledTime = 0;
    double realtime = 0;    // real seconds since start-up (headless: the sum of the unscaled deltas)
    double fixedTime = 0;   // scaled time of the last fixed step
    double accumulator = 0; // scaled time not yet consumed by fixed steps
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    int frameCount = 0;
    bool inFixedStep = false;
};

namespace Time {
float DeltaTime();
float UnscaledDeltaTime();
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
/// Scaled seconds since start.
float Time();
double TimeAsDouble();
float UnscaledTime();
float FixedTime();
float RealtimeSinceStartup();
float TimeScale();
/// 0 stops scaled time and the fixed steps; negative values are refused.
void SetTimeScale(float scale);
/// Frames completed so far (0 during the first frame).
int FrameCount();
bool InFixedTimeStep();
} // namespace Time

} // namespace engine
