#pragma once
// AudioSystem: the engine's sound mixer. Keeps the enabled sources, the master volume and whether a
// device output is running. Headless (no output) it advances every source's time each frame so that
// sounds end when their clips do. A window backend attaches an output and pulls mixed samples with
// Mix(); while the output runs, the mix is what advances the sources.

#include "engine/core/EngineSystem.h"

#include <functional>
#include <vector>

namespace engine {

class AudioSource;
class Component;

class AudioSystem : public EngineSystem {
public:
    /// The current engine's audio system (made on first use), or null without an engine.
    static AudioSystem* Current();

    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float v);
    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    /// Whether the device's audio output is running (false headless).
    bool IsOutputRunning() const { return outputRunning_; }
    /// The backend reports its output state.
    void SetOutputRunning(bool running) { outputRunning_ = running; }
    /// How the backend (re)starts its output; returns whether it runs afterwards.
    void SetOutputStarter(std::function<bool()> starter) { starter_ = std::move(starter); }
    /// Asks the backend to start the output. Without a backend it stays off (false).
    bool StartOutput();

    /// Mixes every playing source into `out` (frames x channels interleaved floats at `rate` Hz),
    /// overwriting it, and advances them by the frames mixed. Call from the main thread (the backend
    /// queues the result). Nothing is advanced while paused (silence is written).
    void Mix(float* out, int frames, int channels, int rate);

    const std::vector<AudioSource*>& Sources() const { return sources_; }

    void OnUpdate(float deltaTime) override;
    void OnComponentDestroyed(Component* component) override;

private:
    friend class AudioSource;
    void Add(AudioSource* source);
    void Remove(AudioSource* source);

    std::vector<AudioSource*> sources_;
    std::vector<AudioSource*> walk_; // a copy of sources_ to walk while sources come and go
    std::function<bool()> starter_;
    float masterVolume_ = 1;
    bool paused_ = false;
    bool outputRunning_ = false;
};

} // namespace engine
