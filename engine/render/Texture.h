#pragma once
// Texture: an image a material or sprite refers to, known here by name and pixel size. Pixel data is
// optional (generated textures, or what the backend loads); headless code only reads sizes and names.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

class Texture {
public:
    Texture() = default;
    Texture(std::string name, int width, int height);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Vector2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    FilterMode GetFilterMode() const { return filter_; }
    void SetFilterMode(FilterMode mode) { filter_ = mode; }
    TextureWrapMode GetWrapMode() const { return wrap_; }
    void SetWrapMode(TextureWrapMode mode) { wrap_ = mode; }

    /// RGBA pixels, row by row from the bottom; empty unless set.
    const std::vector<Color>& Pixels() const { return pixels_; }
    /// Sizes the texture to width x height and fills it with `fill`. Negative sizes become 0.
    void Resize(int width, int height, Color fill = Color::Clear());
    /// Out-of-range reads give a clear colour; writes outside are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    static std::shared_ptr<Texture> Create(std::string name, int width, int height) {
        return std::make_shared<Texture>(std::move(name), width, height);
    }
    /// The one texture of an asset name ("Themes/Road_halloween"), shared by every material that names
    /// it. It holds no pixels: the window backend draws Sprites/<name>.png (or placeholder art). An empty
    /// name gives null.
    static std::shared_ptr<Texture> Named(const std::string& name);

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrap_ = TextureWrapMode::Repeat;
    std::vector<Color> pixels_;
};

} // namespace engine
