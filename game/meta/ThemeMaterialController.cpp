/*
 * Picks the entry for the new theme, or stays with the earlier one, and writes its first look into
 * the shared material.
 */
#include "game/meta/ThemeMaterialController.h"

#include "engine/render/Material.h"

namespace StudioZorvik {

void ThemeMaterialController::ThemeChanged(ThemeType theme) {
    // This pointer aims into _themeDatas, so adding or removing entries there later can leave it
    // dangling.
    if (const ThemeData* found = FindThemeData(_themeDatas, theme)) _activeThemeData = found;
    if (_activeThemeData == nullptr || _activeThemeData->ThemeMaterialDatas.empty() || !_sharedMaterial)
        return;
    const ThemeMaterialData& look = _activeThemeData->ThemeMaterialDatas.front();
    engine::Material& m = *_sharedMaterial;
    if (look.AlbedoTexture) m.SetMainTexture(look.AlbedoTexture);
    m.SetColor(look.AlbedoColor);
    if (look.EmissionTexture) m.SetTexture("_EmissionMap", look.EmissionTexture);
    if (look.EmissionColor.a != 0) m.SetColor("_EmissionColor", look.EmissionColor);
}

} // namespace StudioZorvik
