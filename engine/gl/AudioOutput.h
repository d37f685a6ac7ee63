#pragma once
// Sound out through SDL: the engine's mixer is pulled on the main thread once a frame and its samples
// queued on the device, keeping a short lead so the device never runs dry between frames.

#include <SDL.h>

#include <vector>

namespace engine {
class AudioSystem;
}

namespace engine::gl {

class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput() { Close(); }
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Opens the default device; false (with a warning) when there is none, and the game runs silent.
    bool Open(int rate = 44100, int channels = 2);
    void Close();
    bool IsOpen() const { return device_ != 0; }

    /// Tops the device's queue up to the lead with freshly mixed samples.
    void Pump(AudioSystem& audio);
    /// Mixes `frames` sample frames now (at the engine's master volume) and queues them.
    void MixAhead(AudioSystem& audio, int frames);
    /// The interleaved samples queued last (empty before the first mix).
    const std::vector<float>& LastMixed() const { return buffer_; }
    /// Sample frames kept queued ahead of the device.
    int LeadFrames() const { return rate_ / 15; }
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }

private:
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100, channels_ = 2;
    bool subsystem_ = false;
    std::vector<float> buffer_;
};

} // namespace engine::gl
