/*
 * Stores a texture's size and its optional pixels, which stay unallocated until Resize or a first
 * SetPixel, and keeps one shared instance per asset name.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace engine {

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::max(width, 0)), height_(std::max(height, 0)) {}

std::shared_ptr<Texture> Texture::Named(const std::string& name) {
    if (name.empty()) return nullptr;
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    std::lock_guard guard(lock);
    // A new name gets a null slot, filled under the same lock; the map's own reference keeps the
    // texture alive after its users let go.
    auto& slot = textures[name];
    if (!slot) slot = std::make_shared<Texture>(name, 0, 0);
    return slot;
}

void Texture::Resize(int width, int height, Color fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return Color::Clear();
    // With width 4, pixel (1, 2) is index 2 * 4 + 1 = 9.
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // The first write allocates; the clear fill matches what GetPixel gave before.
    if (pixels_.empty())
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color::Clear());
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

} // namespace engine
