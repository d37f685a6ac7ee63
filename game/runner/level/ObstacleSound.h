#pragma once
// The electric obstacles' sounds: the humming while armed and the kill sound, a pooled source of the
// game manager that is stopped and given back 2 s after the kill or when the obstacle goes away.

#include "game/core/AudioType.h"

#include "engine/core/Ref.h"
#include "engine/routine/DelayedCall.h"

namespace engine {
class AudioSource;
}

namespace StudioZorvik {

class ObstacleSound {
public:
    static constexpr float KillSoundTime = 2.0f;

    /// Sound effects are on (pref "Sound").
    static bool SoundOn();
    /// Plays the humming source at the volume when sound is on.
    static void Hum(engine::AudioSource* source, float volume);
    static void StopHum(engine::AudioSource* source);

    /// Starts the kill sound (when sound is on) and schedules its stop.
    void PlayKill(float volume);
    /// Stops the kill sound and gives its source back to the pool at once.
    void StopKill();
    engine::AudioSource* KillSource() const { return source_.Get(); }

private:
    engine::Ref<engine::AudioSource> source_;
    engine::DelayedCallHandle stop_;
};

} // namespace StudioZorvik
