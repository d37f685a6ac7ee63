#pragma once
// ParticleSystem: an emitter. Headless it keeps a simple count of live particles: while playing it emits
// `rateOverTime` particles per second (plus bursts) for `duration` seconds (again and again when
// looping), each living `startLifetime` seconds, at most `maxParticles` at once. Play, Stop, Pause and
// Clear act on the child systems too unless asked not to. Its drawing settings (sorting order, enabled)
// sit on the ParticleSystemRenderer of the same object, added on first use.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A colour or a range of two colours (random between them, or over the lifetime).
struct MinMaxGradient {
    Color colorMin = Color::White();
    Color colorMax = Color::White();
    bool twoColors = false;
    MinMaxGradient() = default;
    MinMaxGradient(Color c) : colorMin(c), colorMax(c) {}
    MinMaxGradient(Color a, Color b) : colorMin(a), colorMax(b), twoColors(true) {}
    Color Evaluate(float t) const { return twoColors ? Color::Lerp(colorMin, colorMax, t) : colorMin; }
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };

struct ParticleBurst {
    float time = 0;
    int count = 0;
};

class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer() = default;
    ParticleSystemRenderer(const ParticleSystemRenderer&) = default;
    Bounds LocalBounds() const override { return Bounds(Vector3::Zero(), Vector3::One()); }
};

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startDelay = 0;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        MinMaxGradient startColor;
        float simulationSpeed = 1;
        int maxParticles = 1000;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
        std::vector<ParticleBurst> bursts;
    };
    struct TrailModule {
        bool enabled = false;
        MinMaxGradient colorOverLifetime;
        float lifetime = 1;
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = default;

    MainModule& Main() { return main_; }
    const MainModule& Main() const { return main_; }
    EmissionModule& Emission() { return emission_; }
    const EmissionModule& Emission() const { return emission_; }
    TrailModule& Trails() { return trails_; }
    const TrailModule& Trails() const { return trails_; }
    /// The renderer on this object, added when missing.
    ParticleSystemRenderer* GetRenderer();

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    /// Removes every live particle (the system keeps playing when it was).
    void Clear(bool withChildren = true);
    /// Fast-forwards by t seconds (from the start when restart), then pauses, like a preview scrub.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    /// Adds particles at once (up to maxParticles).
    void Emit(int count);

    /// Started and not stopped or paused; a one-shot counts as playing until its last particle dies.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    bool IsPaused() const { return paused_; }
    bool IsStopped() const { return !playing_ && !paused_; }

    /// Emitting, or particles still alive (after a stop they age out).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(ages_.size()); }
    /// Seconds each live particle has lived, oldest first (what a renderer places them by).
    const std::vector<float>& Ages() const { return ages_; }
    /// Seconds into the current cycle.
    float Time() const { return time_; }

    /// Same seed, same run; used only when useAutoRandomSeed is off.
    uint32_t RandomSeed() const { return seed_; }
    void SetRandomSeed(uint32_t seed) { seed_ = seed; }
    bool UseAutoRandomSeed() const { return autoSeed_; }
    void SetUseAutoRandomSeed(bool on) { autoSeed_ = on; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Advances this system alone by dt seconds (the frame does this with the frame delta).
    void Step(float dt);

private:
    template <class F> void ForTree(bool withChildren, F&& f);
    void Spawn(int count);

    MainModule main_;
    EmissionModule emission_;
    TrailModule trails_;
    std::vector<float> ages_;
    float time_ = 0;      // seconds into the cycle (after the start delay)
    float delayLeft_ = 0; // start delay still to wait
    float emitCarry_ = 0; // fraction of a particle owed to the rate
    int cycle_ = 0;
    uint32_t seed_ = 0;
    bool autoSeed_ = true;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
};

} // namespace engine
