#pragma once
// PNG files through libpng: writes 8-bit RGBA images and reads every kind of PNG (any bit depth,
// colour type or interlace) as 8-bit RGBA. Used for screenshots and for texture files in assets/.
// Bad or truncated data is refused with a reason, never trusted: libpng checks the chunks, and the
// size is capped before the pixels are allocated.

#include "engine/gl/PixelImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

namespace Png {
/// Images wider or taller than this are refused when reading.
inline constexpr int kMaxSide = 8192;
/// The most pixels a decoded image may hold: 8192 x 4096, 128 MB of RGBA (a square of the largest
/// side would be twice that).
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{kMaxSide} * (kMaxSide / 2);

std::vector<uint8_t> Encode(const PixelImage& image);
/// False (and `error` set when given) for data that is not a readable PNG.
bool Decode(const std::vector<uint8_t>& bytes, PixelImage& out, std::string* error = nullptr);

/// Writes the file; false with an error line when it cannot.
bool Write(const std::string& path, const PixelImage& image);
/// Reads the file; false with an error line when it cannot.
bool Read(const std::string& path, PixelImage& out);
} // namespace Png

} // namespace engine::gl
