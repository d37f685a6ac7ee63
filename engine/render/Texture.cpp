#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::max(width, 0)), height_(std::max(height, 0)) {}

void Texture::Resize(int width, int height, Color fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return Color::Clear();
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (pixels_.empty())
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color::Clear());
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

} // namespace engine
