/*
 * Picks an entry from the component's own theme records and puts its texture on the particle
 * renderer, both when a theme arrives and when the object is enabled again.
 */
#include "game/meta/ThemeParticleObject.h"

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace StudioZorvik {

void ThemeParticleObject::Awake() {
    if (_renderer == nullptr)
        if (auto* ps = GetComponent<engine::ParticleSystem>()) _renderer = ps->GetRenderer();
    // An effect drawn with no material yet gets the plain particle material to copy.
    if (_renderer != nullptr && _renderer->SharedMaterial() == nullptr)
        _renderer->SetSharedMaterial(
            engine::Material::Create("Default-Particle", "Particles/Standard Unlit"));
}

void ThemeParticleObject::OnEnable() {
    // Null until some theme has matched, so an effect enabled before that keeps its own texture.
    if (_activeThemeData != nullptr) Apply();
}

void ThemeParticleObject::ThemeChanged(ThemeType theme) {
    if (const ThemeData* found = FindThemeData(_themeDatas, theme)) _activeThemeData = found;
    if (_activeThemeData != nullptr) Apply();
}

void ThemeParticleObject::Apply() {
    // Callers make sure _activeThemeData is set. With no renderer the choice stays remembered, and
    // OnEnable can apply it later.
    if (_renderer == nullptr || _activeThemeData->ThemeMaterialDatas.empty()) return;
    const ThemeMaterialData& look = _activeThemeData->ThemeMaterialDatas.front();
    if (!look.AlbedoTexture) return;
    if (auto material = _renderer->Material()) material->SetMainTexture(look.AlbedoTexture);
}

} // namespace StudioZorvik
