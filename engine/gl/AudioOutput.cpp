/*
 * Plays the engine's mix by pushing float samples into an SDL device queue. Open takes the audio
 * subsystem and a device and keeps the rate and channel count SDL reports, Pump measures what is
 * still queued, and MixAhead mixes and queues the shortfall. With no device open, both return at
 * once.
 */
#include "engine/gl/AudioOutput.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine::gl {

bool AudioOutput::Open(int rate, int channels) {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warningf("Audio: no sound output ({}); playing silent", SDL_GetError());
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Warningf("Audio: could not open a sound device ({}); playing silent", SDL_GetError());
        Close();
        return false;
    }
    rate_ = have.freq;
    channels_ = have.channels;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::Close() {
    // The device goes before the subsystem it belongs to. Both marks are reset, so a second Close
    // does nothing.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void AudioOutput::Pump(AudioSystem& audio) {
    if (!device_) return;
    const int bytesPerFrame = static_cast<int>(sizeof(float)) * channels_;
    int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_)) / bytesPerFrame;
    // At 44100 Hz the lead is 2940 frames: with 2000 queued, 940 are mixed; a negative shortfall
    // is ignored.
    MixAhead(audio, LeadFrames() - queued);
}

void AudioOutput::MixAhead(AudioSystem& audio, int frames) {
    if (!device_ || frames <= 0) return;
    buffer_.assign(static_cast<size_t>(frames) * static_cast<size_t>(channels_), 0.0f);
    audio.Mix(buffer_.data(), frames, channels_, rate_);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

} // namespace engine::gl
