/*
 * Builds colour and alpha tweens for sprites and materials. Each entry point asks
 * TweenTarget::Missing first and hands back an empty Tween if the sprite, material or renderer is
 * missing. The sprite calls and the renderer overload then go through TweenTarget with the
 * component as target, whereas the calls given a shared material build the Tween here from weak
 * captures and attach the material as target afterwards.
 */
#include "engine/tween/RenderTweens.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenTarget.h"

#include <string>

namespace engine {

namespace {

// Getter and setter of one colour property through a weak hold on the material.
struct MaterialAccess {
    // Weak, because the getter and setter stored in the tween each carry a copy of this struct and
    // would otherwise keep the material alive.
    std::weak_ptr<Material> material;
    int property;
    Color Get() const {
        // The lock keeps the material alive for this one call; once it has expired the getter
        // yields a default Color.
        auto m = material.lock();
        return m ? m->GetColor(property) : Color{};
    }
    void Set(Color c) const {
        if (auto m = material.lock()) m->SetColor(property, c);
    }
};

// The liveness test captures only the weak pointer. Capturing `material` itself would keep it
// alive, and the test could then never fail.
Tween Weakly(Tween tween, const std::shared_ptr<Material>& material) {
    std::weak_ptr<Material> weak = material;
    return tween.SetTarget(material.get(), [weak] { return !weak.expired(); });
}

} // namespace

Tween RenderTweens::ToColor(SpriteRenderer* s, Color end, float duration) {
    if (TweenTarget::Missing(s, "sprite")) return {};
    return TweenTarget::ColorOf(s, end, duration);
}

Tween RenderTweens::Fade(SpriteRenderer* s, float alpha, float duration) {
    if (TweenTarget::Missing(s, "sprite")) return {};
    return TweenTarget::FadeOf(s, alpha, duration);
}

Tween RenderTweens::MaterialColor(const std::shared_ptr<Material>& material, Color end, float duration,
                                  std::string_view property) {
    if (TweenTarget::Missing(material.get(), "material")) return {};
    // The name is resolved to an id once, so the getter and setter need no lookup by name.
    MaterialAccess a{material, Shader::PropertyToID(property)};
    return Weakly(Tween::To([a] { return a.Get(); }, [a](Color c) { a.Set(c); }, end, duration), material);
}

Tween RenderTweens::MaterialFade(const std::shared_ptr<Material>& material, float alpha, float duration,
                                 std::string_view property) {
    if (TweenTarget::Missing(material.get(), "material")) return {};
    MaterialAccess a{material, Shader::PropertyToID(property)};
    return Weakly(Tween::ToAlpha([a] { return a.Get(); }, [a](Color c) { a.Set(c); }, alpha, duration),
                  material);
}

Tween RenderTweens::MaterialColor(Renderer* renderer, Color end, float duration, std::string_view property) {
    if (TweenTarget::Missing(renderer, "renderer")) return {};
    // The lambdas below share ownership of the material, so they can use it without the lock that
    // MaterialAccess needs.
    std::shared_ptr<Material> material = renderer->Material();
    if (TweenTarget::Missing(material.get(), "material")) return {};
    const int id = Shader::PropertyToID(property);
    return TweenTarget::ToColor(
        renderer, [material, id] { return material->GetColor(id); },
        [material, id](Color c) { material->SetColor(id, c); }, end, duration);
}

} // namespace engine
