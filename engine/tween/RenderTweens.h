#pragma once
// Tween shortcuts on what the renderers draw: sprite colours and material colours. Sprite and renderer
// tweens have the component as target and die silently with it. A material is no engine object: its
// tween holds it weakly, has the material as target (Tween::KillTarget(material.get())) and ends silently
// once the last owner lets it go.
//
//     RenderTweens::MaterialColor(hair->Material(), dyeColor, 0.4f, "_TintColor");

#include "engine/tween/Tween.h"

#include <memory>
#include <string_view>

namespace engine {

class Material;
class Renderer;
class SpriteRenderer;

struct RenderTweens {
    static Tween ToColor(SpriteRenderer* sprite, Color end, float duration);
    static Tween Fade(SpriteRenderer* sprite, float alpha, float duration);

    /// A colour property of the material, by name ("_Color", the main colour, unless given).
    static Tween MaterialColor(const std::shared_ptr<Material>& material, Color end, float duration,
                               std::string_view property = "_Color");
    static Tween MaterialFade(const std::shared_ptr<Material>& material, float alpha, float duration,
                              std::string_view property = "_Color");
    /// The same on the renderer's own material (Renderer::Material()); it lives and dies with the renderer.
    static Tween MaterialColor(Renderer* renderer, Color end, float duration,
                               std::string_view property = "_Color");
};

} // namespace engine
