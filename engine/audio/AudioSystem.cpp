/*
 * Moves the registered sources forward in one of two ways: OnUpdate passes them the frame's
 * unscaled time while no output runs, and Mix has them add their samples and advance by the frames
 * mixed. Both walk a copy of sources_, which Add and Remove edit, and a pause stops both.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

AudioSystem* AudioSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->System<AudioSystem>() : nullptr;
}

void AudioSystem::SetMasterVolume(float v) {
    masterVolume_ = std::clamp(v, 0.0f, 1.0f);
}

bool AudioSystem::StartOutput() {
    if (!starter_) {
        Log::Warning("AudioSystem: no audio output to start (headless)");
        return outputRunning_;
    }
    outputRunning_ = starter_();
    return outputRunning_;
}

void AudioSystem::Add(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Remove(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioSystem::OnComponentDestroyed(Component* component) {
    if (auto* s = dynamic_cast<AudioSource*>(component)) Remove(s);
}

void AudioSystem::OnUpdate(float /*deltaTime*/) {
    // With a running output the mixer keeps time; headless the frame does.
    if (outputRunning_ || paused_) return;
    const double dt = Time::UnscaledDeltaTime();
    // A source that leaves sources_ during the walk is skipped by the look-up, and one that joins
    // waits for the next frame.
    std::vector<AudioSource*>& walk = walk_;
    walk.assign(sources_.begin(), sources_.end());
    for (AudioSource* s : walk)
        if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) s->Advance(dt);
}

void AudioSystem::Mix(float* out, int frames, int channels, int rate) {
    if (!out || frames <= 0 || channels <= 0) return;
    // Silence goes in before the pause test, so a paused mix still overwrites old samples.
    std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
    if (paused_ || rate <= 0) return;
    std::vector<AudioSource*> walk = sources_;
    for (AudioSource* s : walk)
        s->MixInto(out, frames, channels, rate, masterVolume_);
    // Sources add up: two at 0.7 give 1.4, cut here to 1.
    for (size_t i = 0; i < static_cast<size_t>(frames) * static_cast<size_t>(channels); ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace engine
