#pragma once
// Sprite: a rectangle of a texture drawn as a 2D image (sprite renderers, UI images). Its size in world
// units is its rectangle divided by pixelsPerUnit.

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

class Sprite {
public:
    Sprite() = default;
    /// The whole texture, pivot at the centre, 100 pixels per unit.
    Sprite(std::string name, std::shared_ptr<Texture> texture);
    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f);

    /// A sprite over a fresh texture of that pixel size (for generated images and tests).
    static std::shared_ptr<Sprite> Create(std::string name, int width, int height);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    /// The sprite's rectangle in texture pixels.
    Rect GetRect() const { return rect_; }
    /// Normalised pivot within the rectangle (0,0 bottom-left).
    Vector2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    /// Size in world units.
    Vector2 WorldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    /// Border widths in pixels (left, bottom, right, top) for sliced drawing.
    Vector4 Border() const { return border_; }
    void SetBorder(Vector4 border) { border_ = border; }

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_;
};

} // namespace engine
