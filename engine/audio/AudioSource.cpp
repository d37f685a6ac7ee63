/*
 * Tracks a play position for one main clip and any number of one-shots, and adds their sound to a
 * buffer. Play, PlayOneShot and OnEnable register the source with AudioSystem; OnDisable and
 * OnDestroy remove it. MixInto reads from the current positions and then calls Advance for the
 * same span, so calling Advance again for a mixed block would run time twice as fast. One pause
 * flag holds both the main clip and the one-shots.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Copies the settings but no playback state, so a copy starts stopped, at time 0 and without
// one-shots.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), volume_(other.volume_), pitch_(other.pitch_),
      spatialBlend_(other.spatialBlend_), loop_(other.loop_), mute_(other.mute_),
      playOnAwake_(other.playOnAwake_) {}

void AudioSource::Register() {
    // A destroyed source (its memory lives on until the frame ends) must not join the mixer again.
    if (IsDestroyed()) return;
    if (Engine* e = GetEngine()) e->System<AudioSystem>()->Add(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves playback alone; a different one stops everything,
    // one-shots included.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (!clip_) return;
    // Play while playing starts over; after a pause it resumes; after a stop it starts at the set time.
    if (playing_ && !paused_) time_ = pitch_ < 0 ? ClipLength() : 0.0;
    // Playing backwards from 0 would end at the first step, so a stopped source starts at the
    // clip's end instead.
    if (!playing_ && !paused_ && pitch_ < 0 && time_ <= 0) time_ = ClipLength();
    playing_ = true;
    paused_ = false;
    delay_ = 0;
    Register();
}

void AudioSource::PlayDelayed(float delay) {
    Play();
    // Set after Play, which resets the delay to 0.
    delay_ = std::max(0.0f, delay);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    oneShots_.push_back({std::move(clip), 0.0, std::max(volumeScale, 0.0f)});
    // The flag is shared, so this also resumes a paused main clip.
    paused_ = false;
    Register();
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    delay_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // Ignored when nothing plays; otherwise the next Play would be taken for a resume.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

bool AudioSource::IsPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float p) {
    pitch_ = std::clamp(p, -3.0f, 3.0f);
}

void AudioSource::SetSpatialBlend(float b) {
    spatialBlend_ = std::clamp(b, 0.0f, 1.0f);
}

void AudioSource::SetTime(float seconds) {
    time_ = std::clamp(static_cast<double>(seconds), 0.0, ClipLength());
}

int AudioSource::TimeSamples() const {
    return clip_ ? static_cast<int>(time_ * clip_->Frequency()) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    if (clip_) SetTime(static_cast<float>(samples) / static_cast<float>(clip_->Frequency()));
}

void AudioSource::OnEnable() {
    Register();
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (Engine* e = GetEngine())
        if (auto* s = e->GetSystem<AudioSystem>()) s->Remove(this);
}

void AudioSource::OnDestroy() {
    if (Engine* e = GetEngine())
        if (auto* s = e->GetSystem<AudioSystem>()) s->Remove(this);
}

void AudioSource::Advance(double dt) {
    if (paused_ || dt <= 0) return;
    // One-shots move forward even when the pitch is negative, and they do not wait for the main
    // clip's delay.
    for (auto& shot : oneShots_)
        shot.time += dt * std::fabs(pitch_);
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const OneShot& s) { return s.time >= s.clip->Length(); }),
                    oneShots_.end());
    if (!playing_) return;
    if (delay_ > 0) {
        // Only the time left after the delay moves the clip: a delay of 0.3 with a step of 0.5
        // leaves 0.2.
        double wait = std::min(delay_, dt);
        delay_ -= wait;
        dt -= wait;
        if (dt <= 0) return;
    }
    const double length = ClipLength();
    if (length <= 0) {
        playing_ = false;
        time_ = 0;
        return;
    }
    time_ += dt * pitch_;
    if (time_ >= length || time_ < 0) {
        if (loop_) {
            // fmod keeps the sign, hence the correction below. In a 2 second clip, 2.5 wraps to
            // 0.5, and -0.5 becomes 1.5.
            time_ = std::fmod(time_, length);
            if (time_ < 0) time_ += length;
        } else {
            playing_ = false;
            time_ = 0;
        }
    }
}

void AudioSource::MixInto(float* out, int frames, int channels, int rate, float gain) {
    if (paused_ || frames <= 0 || channels <= 0 || rate <= 0) return;
    // Muting silences the output but does not return, so the positions keep moving and unmuting
    // lands at the right place.
    const float level = mute_ ? 0.0f : gain * volume_;
    auto add = [&](const AudioClip& clip, double start, float scale, float step) {
        if (level * scale == 0.0f || !clip.HasData()) return;
        // Clip frames per output frame: a 22050 Hz clip in a 44100 Hz mix at pitch 1 steps by 0.5.
        const double ratio = static_cast<double>(clip.Frequency()) / rate * step;
        const double startFrame = start * clip.Frequency();
        for (int f = 0; f < frames; ++f) {
            double at = startFrame + f * ratio;
            if (at < 0 || at >= clip.Samples()) {
                if (!loop_ || &clip != clip_.get()) break;
                at = std::fmod(at, static_cast<double>(clip.Samples()));
                if (at < 0) at += clip.Samples();
            }
            // Clip channels repeat across the outputs, so a mono clip reaches every one of them.
            for (int c = 0; c < channels; ++c)
                out[f * channels + c] += clip.SampleAt(at, c % clip.Channels()) * level * scale;
        }
    };
    for (const auto& shot : oneShots_)
        add(*shot.clip, shot.time, shot.volumeScale, std::fabs(pitch_));
    if (playing_ && clip_ && delay_ <= 0) add(*clip_, time_, 1.0f, pitch_);
    // Comes last because the mixing above needs the positions at the block's start.
    Advance(static_cast<double>(frames) / rate);
}

} // namespace engine
