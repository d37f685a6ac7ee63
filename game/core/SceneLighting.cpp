/*
 * Copies the component's light and fog fields into the current render system's settings when Awake
 * runs; fields changed afterwards have no effect by themselves.
 */
#include "game/core/SceneLighting.h"

#include "engine/render/RenderSystem.h"

namespace StudioZorvik {

void SceneLighting::Awake() {
    engine::RenderSystem* render = engine::RenderSystem::Current();
    // Without a render system there are no settings to fill.
    if (render == nullptr) return;
    engine::RenderSettingsState& settings = render->Settings();
    settings.ambientMode = engine::AmbientMode::Flat;
    settings.ambientLight = ambientLight;
    settings.fog = fog;
    settings.fogColor = fogColor;
    settings.fogMode = engine::FogMode::Linear;
    settings.fogStartDistance = fogStartDistance;
    settings.fogEndDistance = fogEndDistance;
}

} // namespace StudioZorvik
