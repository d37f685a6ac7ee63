#pragma once
// A particle effect whose particles take a texture per theme (leaves, bats, snowflakes, hearts ...).
// ThemeChanged sets the theme's first look's texture as the main texture of the effect renderer's own
// material copy, so only this effect changes; when the object is enabled again it puts the chosen look
// back. The theme manager calls ThemeChanged on every effect in the scene after each switch and each
// level build.

#include "game/core/records/ThemeType.h"
#include "game/meta/ThemeData.h"

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class ParticleSystemRenderer;
}

namespace StudioZorvik {

class ThemeParticleObject : public engine::Component, public ThemedInstances<ThemeParticleObject> {
public:
    std::vector<ThemeData> _themeDatas;
    /// The effect's renderer; taken from the object's particle system when the object wakes.
    engine::ParticleSystemRenderer* _renderer = nullptr;

    void Awake() override;
    void OnEnable() override;
    void ThemeChanged(ThemeType theme);
    const ThemeData* ActiveThemeData() const { return _activeThemeData; }

private:
    void Apply();
    const ThemeData* _activeThemeData = nullptr;
};

} // namespace StudioZorvik
