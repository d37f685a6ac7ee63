#pragma once
// Haptics: short vibration patterns behind one global switch (the game ties it to its vibration
// setting). A device backend plays them; headless every pattern that would play is recorded, with the
// frame it was asked for, so tests can read what the player would have felt. State is per engine.

#include "engine/core/EngineSystem.h"

#include <functional>
#include <vector>

namespace engine {

enum class HapticPattern { Failure = 0, Warning = 1, HeavyImpact = 2, MediumImpact = 3, SoftImpact = 4 };

const char* HapticPatternName(HapticPattern pattern);

struct HapticEvent {
    HapticPattern pattern;
    int frame;
};

class HapticsSystem : public EngineSystem {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    /// The device's player; without one the pattern is only recorded.
    void SetBackend(std::function<void(HapticPattern)> backend) { backend_ = std::move(backend); }
    /// Plays (and records) the pattern when the switch is on; false when it is off.
    bool Play(HapticPattern pattern);
    const std::vector<HapticEvent>& Played() const { return played_; }
    int SuppressedCount() const { return suppressed_; }
    void ClearRecord() {
        played_.clear();
        suppressed_ = 0;
    }

private:
    std::function<void(HapticPattern)> backend_;
    std::vector<HapticEvent> played_;
    int suppressed_ = 0;
    bool enabled_ = true;
};

/// Static facade over the current engine's haptics (no engine: nothing happens).
struct Haptics {
    static bool Enabled();
    static void SetEnabled(bool on);
    static void Play(HapticPattern pattern);
    static void Failure() { Play(HapticPattern::Failure); }
    static void Warning() { Play(HapticPattern::Warning); }
    static void HeavyImpact() { Play(HapticPattern::HeavyImpact); }
    static void MediumImpact() { Play(HapticPattern::MediumImpact); }
    static void SoftImpact() { Play(HapticPattern::SoftImpact); }
    /// What has played so far in the current engine.
    static std::vector<HapticEvent> Played();
    static void ClearRecord();
    /// The current engine's system (made on first use), or null.
    static HapticsSystem* System();
};

} // namespace engine
