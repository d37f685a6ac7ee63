/*
 * Builds sprites over a shared texture, covering either its whole area or a given rectangle.
 */
#include "engine/render/Sprite.h"

namespace engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture)
    : name_(std::move(name)), texture_(std::move(texture)) {
    if (texture_)
        rect_ = Rect(0, 0, static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height()));
}

// A pixelsPerUnit of zero or less becomes 100, so WorldSize never divides by zero.
Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
               float pixelsPerUnit)
    : name_(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

std::shared_ptr<Sprite> Sprite::Create(std::string name, int width, int height) {
    // The name is copied here and moved only afterwards, so texture and sprite both carry it.
    auto texture = Texture::Create(name, width, height);
    return std::make_shared<Sprite>(std::move(name), std::move(texture));
}

} // namespace engine
