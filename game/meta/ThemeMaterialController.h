#pragma once
// A shared material with its own look per theme (a prop's body, a road part): ThemeChanged writes the
// theme's first look into the material, so every object drawn with it changes at once. The theme
// manager calls ThemeChanged on every controller in the scene after each switch and each level build;
// a theme the controller has no look for keeps the look it wears.

#include "game/core/records/ThemeType.h"
#include "game/meta/ThemeData.h"

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace StudioZorvik {

class ThemeMaterialController : public engine::Component, public ThemedInstances<ThemeMaterialController> {
public:
    std::shared_ptr<engine::Material> _sharedMaterial;
    std::vector<ThemeData> _themeDatas;

    /// Applies the theme's look: main texture when the look has one, main colour always, emission
    /// texture when set and emission colour when its alpha is not 0.
    void ThemeChanged(ThemeType theme);
    const ThemeData* ActiveThemeData() const { return _activeThemeData; }

private:
    const ThemeData* _activeThemeData = nullptr;
};

} // namespace StudioZorvik
