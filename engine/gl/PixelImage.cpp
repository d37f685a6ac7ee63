/*
 * Keeps pixels as one packed RGBA byte array whose colour is not premultiplied by alpha. At, Set
 * and Blend share a bounds test and the index (y * width + x) * 4. Blend reads through At, mixes
 * in floats and writes through Set, so each blend rounds to 8 bits again.
 */
#include "engine/gl/PixelImage.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {
uint8_t ToByte(float v) {
    // Clamping first keeps the cast in range; lround goes to the nearest step, so 0.5 becomes
    // 127.5 and is stored as 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Rgba8 Rgba8::From(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Rgba8::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

PixelImage::PixelImage(int width, int height, Rgba8 fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    bytes_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    for (size_t i = 0; i < bytes_.size(); i += 4) {
        bytes_[i] = fill.r;
        bytes_[i + 1] = fill.g;
        bytes_[i + 2] = fill.b;
        bytes_[i + 3] = fill.a;
    }
}

Rgba8 PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void PixelImage::Set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void PixelImage::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Color d = At(x, y).ToColor();
    // Dividing by outA below undoes the alpha weighting: white at 0.5 over a clear pixel stays
    // white with alpha 0.5, while over opaque black it gives mid grey with alpha 1.
    float outA = a + d.a * (1 - a);
    Color o{0, 0, 0, outA};
    if (outA > 0) {
        o.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        o.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        o.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    }
    Set(x, y, Rgba8::From(o));
}

void PixelImage::FlipVertically() {
    const size_t row = static_cast<size_t>(width_) * 4;
    // Each swap settles two rows, so half the height is enough and the middle row of an odd height
    // stays put.
    for (int y = 0; y < height_ / 2; ++y) {
        std::swap_ranges(bytes_.begin() + static_cast<long>(y * row),
                         bytes_.begin() + static_cast<long>((y + 1) * row),
                         bytes_.begin() + static_cast<long>((height_ - 1 - y) * row));
    }
}

} // namespace engine::gl
