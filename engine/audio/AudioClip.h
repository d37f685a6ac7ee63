#pragma once
// AudioClip: a named sound with a length. Sample data is optional: clips can be made silent (just a
// length, for time keeping), generated (tones, beeps) or loaded from WAV files (PCM 8/16/24/32-bit or
// 32-bit float). Samples are floats in -1..1, interleaved by channel.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// A silent clip of `lengthSeconds` (no samples), e.g. for a sound the backend loads later.
    static std::shared_ptr<AudioClip> CreateSilent(std::string name, float lengthSeconds,
                                                   int frequency = 44100, int channels = 1);
    /// Interleaved samples; frequency and channels at least 1.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency);
    /// A sine tone of `hz` for `seconds`, with 5 ms fades at both ends against clicks.
    static std::shared_ptr<AudioClip> CreateTone(std::string name, float hz, float seconds,
                                                 float amplitude = 0.5f, int frequency = 44100);
    /// `count` short tones of `toneSeconds` separated by `gapSeconds` of silence. Tones and beeps are
    /// computed when their samples are first read: a headless run never pays for them.
    static std::shared_ptr<AudioClip> CreateBeeps(std::string name, float hz, int count, float toneSeconds,
                                                  float gapSeconds, float amplitude = 0.5f,
                                                  int frequency = 44100);
    /// Reads a RIFF/WAVE file; null (with an error line) when it cannot be read or is malformed. The
    /// clip is named after the file without its folder and extension.
    /// The most samples a clip decodes to (all channels; 64 MB of floats, six minutes of 48 kHz stereo).
    static constexpr std::size_t kMaxClipSamples = std::size_t{16} << 20;
    /// A regular file under the assets cap only.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    /// The same from bytes in memory.
    static std::shared_ptr<AudioClip> LoadWavFromMemory(std::string name, const std::vector<uint8_t>& bytes,
                                                        std::string* error = nullptr);
    /// 16-bit PCM WAV bytes of the clip (silence for a clip without samples).
    std::vector<uint8_t> ToWav() const;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    float Length() const;
    /// Sample frames (one value per channel each).
    int Samples() const { return frames_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    bool HasData() const { return !data_.empty() || generate_ != nullptr; }
    const std::vector<float>& Data() const {
        Realize();
        return data_;
    }
    /// One channel's value at a (fractional) frame, linearly interpolated; 0 outside or without data.
    float SampleAt(double frame, int channel) const;

private:
    AudioClip() = default;
    /// Computes the samples of a generated clip on first use.
    void Realize() const;

    std::string name_;
    mutable std::vector<float> data_;
    mutable std::function<std::vector<float>()> generate_;
    int frames_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
};

} // namespace engine
