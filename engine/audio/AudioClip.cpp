/*
 * Builds clips from lengths, samples, sine formulas or WAV bytes, and reads them back as
 * interpolated values or 16-bit WAV. Clips that own samples go through Create, which keeps
 * channels and frequency at 1 or more and the sample count a whole number of frames. Tones and
 * beeps instead store a generator beside a frame count worked out up front, so length queries are
 * answered without computing sound. SampleAt and ToWav call Realize before touching the samples,
 * because until then a generated clip looks empty.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/platform/FileRead.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>

namespace engine {

namespace {

// Builds the value byte by byte, low byte first, so the result does not depend on the machine's
// byte order. Widening before the shift keeps a high top byte out of an int's sign bit.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

constexpr float kPi = 3.14159265358979323846f;

} // namespace

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, float lengthSeconds, int frequency,
                                                   int channels) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->frequency_ = std::max(frequency, 1);
    clip->channels_ = std::max(channels, 1);
    // Half a second at 44100 Hz gives 22050 frames. Only this count is set; with no samples and no
    // generator, HasData stays false.
    clip->frames_ = static_cast<int>(std::lround(std::max(lengthSeconds, 0.0f) * clip->frequency_));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = std::max(channels, 1);
    clip->frequency_ = std::max(frequency, 1);
    // Drops a trailing partial frame, so that indexing by frame and channel stays in range: 7
    // samples in 2 channels become 6, which is 3 frames.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(clip->channels_));
    clip->frames_ = static_cast<int>(samples.size() / static_cast<size_t>(clip->channels_));
    clip->data_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateTone(std::string name, float hz, float seconds, float amplitude,
                                                 int frequency) {
    return CreateBeeps(std::move(name), hz, 1, seconds, 0.0f, amplitude, frequency);
}

std::shared_ptr<AudioClip> AudioClip::CreateBeeps(std::string name, float hz, int count, float toneSeconds,
                                                  float gapSeconds, float amplitude, int frequency) {
    frequency = std::max(frequency, 1);
    count = std::max(count, 0);
    const int tone = static_cast<int>(std::lround(std::max(toneSeconds, 0.0f) * frequency));
    const int gap = static_cast<int>(std::lround(std::max(gapSeconds, 0.0f) * frequency));
    // 1/200 of a second is 5 ms, or 220 frames at 44100 Hz. Half the tone is the upper limit, so
    // the two ramps of a very short tone do not overlap.
    const int fade = std::min(tone / 2, frequency / 200);
    // Captures by value, since the generator usually runs long after these parameters are gone.
    auto generate = [=] {
        std::vector<float> samples;
        samples.reserve(static_cast<size_t>(count) * static_cast<size_t>(tone + gap));
        for (int b = 0; b < count; ++b) {
            // Silence goes between tones only, not after the last one, which the frame count below
            // relies on.
            if (b > 0) samples.insert(samples.end(), static_cast<size_t>(gap), 0.0f);
            for (int i = 0; i < tone; ++i) {
                float env = 1.0f;
                // The smallest of the three is the gain: it rises from 0 at the first frame and is
                // back to 0 at frame tone - 1. A fade of 0 is skipped because it would divide by
                // zero.
                if (fade > 0)
                    env = std::min(
                        {1.0f, static_cast<float>(i) / fade, static_cast<float>(tone - 1 - i) / fade});
                samples.push_back(amplitude * env *
                                  std::sin(2.0f * kPi * hz * static_cast<float>(i) / frequency));
            }
        }
        return samples;
    };
    // Must equal the number of samples the generator makes. Three beeps of 100 frames with gaps of
    // 50 give 300 + 100 = 400. The wide type keeps the products from overflowing an int.
    const long long frames =
        count > 0 && tone > 0 ? static_cast<long long>(count) * tone + static_cast<long long>(count - 1) * gap
                              : 0;
    // With no tone frames the samples are made at once and Create counts them: three zero-length
    // tones with gaps of 50 still yield 100 silent frames.
    if (frames <= 0 || frames > std::numeric_limits<int>::max())
        return Create(std::move(name), generate(), 1, frequency);
    // Create sees no samples and sets 0 frames, so the real count has to be stored afterwards.
    std::shared_ptr<AudioClip> clip = Create(std::move(name), {}, 1, frequency);
    clip->frames_ = static_cast<int>(frames);
    clip->generate_ = std::move(generate);
    return clip;
}

void AudioClip::Realize() const {
    if (!generate_) return;
    // The generator is moved out and the member cleared explicitly, because a moved-from
    // std::function is not guaranteed to be empty. Later calls then return early and keep the
    // computed samples.
    auto generate = std::move(generate_);
    generate_ = nullptr;
    data_ = generate();
}

float AudioClip::Length() const {
    return static_cast<float>(frames_) / static_cast<float>(frequency_);
}

float AudioClip::SampleAt(double frame, int channel) const {
    Realize();
    // Negative positions are refused before the cast, which rounds toward zero and would turn -0.5
    // into frame 0.
    if (data_.empty() || frame < 0 || channel < 0 || channel >= channels_) return 0.0f;
    int i = static_cast<int>(frame);
    if (i >= frames_) return 0.0f;
    float a = data_[static_cast<size_t>(i) * channels_ + channel];
    // Past the last frame the neighbour counts as 0, so the end slides to silence. For mono
    // samples 0.2 and 0.6, position 0.25 gives 0.3 and position 1.5 also gives 0.3.
    float b = i + 1 < frames_ ? data_[static_cast<size_t>(i + 1) * channels_ + channel] : 0.0f;
    float t = static_cast<float>(frame - i);
    return a + (b - a) * t;
}

// Walks the chunks first and validates afterwards, so format and data may come in either order and
// unknown chunks are skipped. If a chunk type repeats, the last one read wins.
std::shared_ptr<AudioClip> AudioClip::LoadWavFromMemory(std::string name, const std::vector<uint8_t>& bytes,
                                                        std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        return nullptr;
    };
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // The first chunk follows the 12 bytes of "RIFF", the size and "WAVE". The size stored there
    // is not consulted.
    size_t pos = 12;
    while (pos + 8 <= n) {
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = ReadU32(chunk + 4);
        size_t body = pos + 8;
        // A chunk may claim more than the file holds; the data chunk is then cut to what is there.
        size_t available = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) return fail("format chunk too short");
            // Offsets count from the chunk header, so the body starts at 8.
            format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = static_cast<int>(ReadU32(chunk + 12));
            bits = ReadU16(chunk + 22);
            // The extensible form keeps the actual format code in the first two bytes of its
            // subformat GUID, 24 bytes into the body.
            if (format == 0xFFFE && size >= 40 && available >= 40) format = ReadU16(chunk + 32); // extensible
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min<size_t>(size, available);
        }
        if (size > available) break;
        // RIFF pads odd-sized chunks to an even length: a body of 5 bytes advances by 6.
        pos = body + size + (size & 1u);
    }
    if (!haveFormat) return fail("no format chunk");
    if (!data) return fail("no data chunk");
    if (channels < 1 || channels > 16) return fail("unsupported channel count");
    // A rate too large for int has turned negative by now and fails the lower bound.
    if (rate < 1 || rate > 768000) return fail("unsupported sample rate");
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) return fail("unsupported sample format");

    const size_t width = static_cast<size_t>(bits / 8);
    // Leftover bytes that do not fill a sample are ignored: 7 bytes of 16-bit data give 3 samples.
    const size_t count = dataSize / width;
    // Checked before the reserve, so an oversized file is turned down without allocating its
    // samples.
    if (count > kMaxClipSamples) return fail("longer than a clip may be");
    std::vector<float> samples;
    samples.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * width;
        float v = 0;
        if (flt) {
            uint32_t u = ReadU32(s);
            std::memcpy(&v, &u, sizeof v);
            // NaN has to be replaced first, as clamp would let it through.
            if (!std::isfinite(v)) v = 0;
            v = std::clamp(v, -1.0f, 1.0f);
        } else if (bits == 8) {
            // 8-bit WAV is unsigned with silence at 128: 0 becomes -1 and 255 becomes about 0.992.
            v = (static_cast<int>(s[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<int16_t>(ReadU16(s)) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes fill the top of the word, so shifting back down by 8 extends the
            // sign: FF FF FF becomes -256, then -1.
            int32_t x =
                static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24)) >> 8;
            v = static_cast<float>(x) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(ReadU32(s)) / 2147483648.0);
        }
        samples.push_back(v);
    }
    return Create(std::move(name), std::move(samples), channels, rate);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    FileText file = ReadRegularFile(path, kMaxAssetFileBytes);
    if (!file.text) {
        Log::Errorf("AudioClip: cannot open '{}': {}", path, file.error);
        return nullptr;
    }
    const std::vector<uint8_t> bytes(file.text->begin(), file.text->end());
    // Frees the text once it is copied, so it does not sit in memory beside the bytes and the
    // decoded floats.
    file.text.reset();
    std::string error;
    // The stem of "sounds/coin.wav" is "coin".
    auto clip = LoadWavFromMemory(std::filesystem::path(path).stem().string(), bytes, &error);
    if (!clip) Log::Errorf("AudioClip: '{}': {}", path, error);
    return clip;
}

namespace {
void PutTag(std::vector<uint8_t>& out, std::string_view tag) {
    for (char c : tag)
        out.push_back(static_cast<uint8_t>(c));
}
} // namespace

std::vector<uint8_t> AudioClip::ToWav() const {
    Realize();
    const uint32_t dataBytes = static_cast<uint32_t>(frames_) * static_cast<uint32_t>(channels_) * 2u;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 is 36.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVEfmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<uint16_t>(channels_));
    PutU32(out, static_cast<uint32_t>(frequency_));
    // Bytes per second, followed by bytes per frame; both follow from 2 bytes per sample.
    PutU32(out, static_cast<uint32_t>(frequency_ * channels_ * 2));
    PutU16(out, static_cast<uint16_t>(channels_ * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (int i = 0; i < frames_ * channels_; ++i) {
        float v = data_.empty() ? 0.0f : std::clamp(data_[static_cast<size_t>(i)], -1.0f, 1.0f);
        // Scaling by 32767 keeps +1 within int16. Loading divides by 32768, so a full-scale sample
        // returns as about 0.99997.
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
    }
    return out;
}

} // namespace engine
