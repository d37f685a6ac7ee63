#pragma once
// AudioSource: plays a clip. Time runs in real (unscaled) seconds times the pitch, so pausing the game's
// time scale does not stop sound. Headless the AudioSystem advances every playing source each frame and
// stops it at the clip's end (or wraps when looping); with an output attached, the mixer advances it.
// Pause keeps the position and UnPause resumes from there; Stop rewinds to 0. Disabling the component
// or hiding its object stops it; enabling it with playOnAwake plays the clip.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    /// Changing the clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);

    /// Starts the clip from the current time (0 after a stop); restarts it when already playing.
    void Play();
    /// Starts after `delay` seconds.
    void PlayDelayed(float delay);
    /// Plays a clip once over whatever plays, at volume x volumeScale; does not touch Clip() or Time().
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    /// The main clip or a one-shot is sounding (false while paused).
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }

    float Volume() const { return volume_; }
    /// Clamped to [0, 1].
    void SetVolume(float v);
    float Pitch() const { return pitch_; }
    /// Clamped to [-3, 3]; a negative pitch plays backwards.
    void SetPitch(float p);
    bool Loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    bool Mute() const { return mute_; }
    void SetMute(bool on) { mute_ = on; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    /// 0 2D .. 1 3D (kept for the mixer; headless it changes nothing).
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);

    /// Playback position in seconds within the clip.
    float Time() const { return static_cast<float>(time_); }
    /// Clamped to the clip's length.
    void SetTime(float seconds);
    int TimeSamples() const;
    void SetTimeSamples(int samples);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Used by the AudioSystem.
    /// Advances by dt real seconds; stops at the clip's end unless looping.
    void Advance(double dt);
    /// Adds this source into an interleaved buffer (frames x channels at `rate`) with `gain`, advancing
    /// its position by the frames mixed.
    void MixInto(float* out, int frames, int channels, int rate, float gain);

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double time = 0;
        float volumeScale = 1;
    };
    void Register();
    double ClipLength() const { return clip_ ? clip_->Length() : 0.0; }

    std::shared_ptr<AudioClip> clip_;
    std::vector<OneShot> oneShots_;
    double time_ = 0;
    double delay_ = 0;
    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    bool paused_ = false;
};

} // namespace engine
