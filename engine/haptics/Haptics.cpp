/*
 * Plays vibration patterns through an optional backend and records them for one engine. The static
 * calls look up the current engine's system each time; without one they do nothing, or return
 * false or an empty list.
 */
#include "engine/haptics/Haptics.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
    case HapticPattern::Failure:
        return "Failure";
    case HapticPattern::Warning:
        return "Warning";
    case HapticPattern::HeavyImpact:
        return "HeavyImpact";
    case HapticPattern::MediumImpact:
        return "MediumImpact";
    case HapticPattern::SoftImpact:
        return "SoftImpact";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "Unknown";
}

// With the switch off, the request is only counted. Otherwise it is recorded before the backend
// runs, so a missing backend still leaves an entry.
bool HapticsSystem::Play(HapticPattern pattern) {
    if (!enabled_) {
        ++suppressed_;
        return false;
    }
    played_.push_back({pattern, Time::FrameCount()});
    if (backend_) backend_(pattern);
    return true;
}

HapticsSystem* Haptics::System() {
    Engine* e = Engine::Current();
    return e ? e->System<HapticsSystem>() : nullptr;
}

bool Haptics::Enabled() {
    auto* s = System();
    return s && s->Enabled();
}

void Haptics::SetEnabled(bool on) {
    if (auto* s = System()) s->SetEnabled(on);
}

void Haptics::Play(HapticPattern pattern) {
    if (auto* s = System()) s->Play(pattern);
}

std::vector<HapticEvent> Haptics::Played() {
    auto* s = System();
    return s ? s->Played() : std::vector<HapticEvent>{};
}

void Haptics::ClearRecord() {
    if (auto* s = System()) s->ClearRecord();
}

} // namespace engine
