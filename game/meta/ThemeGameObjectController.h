#pragma once
// Scene objects that exist in one season only: each entry lists the objects of a theme, and exactly
// the active theme's objects are shown (an object listed under several entries ends as its last entry
// says). It follows ThemeManager::OnThemeChanged and reads the stored theme when enabled.

#include "game/core/records/ThemeType.h"
#include "game/framework/ZorvikAction.h"

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace StudioZorvik {

struct ThemeGameObjectData {
    StudioZorvik::ThemeType ThemeType = StudioZorvik::ThemeType::normal_theme;
    std::vector<engine::SceneObject*> ThemeGameObjects;
};

class ThemeGameObjectController : public engine::Component {
public:
    std::vector<ThemeGameObjectData> _themeGameObjectDatas;
    /// Scene data: each object with the theme it belongs to, side by side (grouped into the entries
    /// above when the component wakes).
    std::vector<engine::SceneObject*> _objects;
    std::vector<ThemeType> _objectThemes;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void ThemeChanged(ThemeType theme);
    ThemeType ActiveTheme() const { return _activeTheme; }

private:
    void Apply();
    ThemeType _activeTheme = ThemeType::normal_theme;
    ZorvikHandler<ThemeType> _onThemeChanged;
};

} // namespace StudioZorvik
