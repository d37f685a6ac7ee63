#include "engine/render/SpriteRenderer.h"

namespace engine {

Vector2 SpriteRenderer::Size() const {
    if (drawMode_ != SpriteDrawMode::Simple) return size_;
    return sprite_ ? sprite_->WorldSize() : Vector2{0, 0};
}

Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite_ && drawMode_ == SpriteDrawMode::Simple) return Renderer::LocalBounds();
    Vector2 size = Size();
    Vector2 pivot = sprite_ ? sprite_->Pivot() : Vector2{0.5f, 0.5f};
    // The pivot sits at the object's origin; flipping mirrors the rectangle about it.
    float cx = (0.5f - pivot.x) * size.x * (flipX_ ? -1.0f : 1.0f);
    float cy = (0.5f - pivot.y) * size.y * (flipY_ ? -1.0f : 1.0f);
    return Bounds({cx, cy, 0}, {size.x, size.y, 0});
}

} // namespace engine
