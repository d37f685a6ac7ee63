#pragma once
// An 8-bit RGBA image in memory, rows from the top. What the PNG codec reads and writes, what the
// placeholder art is drawn into and what a rendered frame is read back as.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine::gl {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
    static Rgba8 From(Color c);
    Color ToColor() const;
};

class PixelImage {
public:
    PixelImage() = default;
    /// Negative sizes become 0.
    PixelImage(int width, int height, Rgba8 fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    /// width x height x 4 bytes, rows from the top.
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t>& Bytes() { return bytes_; }

    /// x from the left, y from the top; outside reads give a clear pixel, outside writes are ignored.
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 c);
    /// Blends `c` over the pixel by c's alpha times `coverage` (0..1).
    void Blend(int x, int y, Color c, float coverage = 1);
    /// Mirrors the rows (GL reads frames bottom row first).
    void FlipVertically();

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> bytes_;
};

} // namespace engine::gl
