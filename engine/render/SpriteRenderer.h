#pragma once
// SpriteRenderer: draws a sprite tinted by a colour, optionally mirrored, in simple or sized (sliced /
// tiled) mode.

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    const std::shared_ptr<engine::Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<engine::Sprite> sprite) { sprite_ = std::move(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool on) { flipX_ = on; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool on) { flipY_ = on; }
    SpriteDrawMode DrawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
    /// World size drawn: the sprite's own size in Simple mode, the set size otherwise.
    Vector2 Size() const;
    void SetSize(Vector2 size) { size_ = size; }

    /// The drawn rectangle around the sprite's pivot, on the XY plane.
    Bounds LocalBounds() const override;

private:
    std::shared_ptr<engine::Sprite> sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vector2 size_{1, 1};
};

} // namespace engine
