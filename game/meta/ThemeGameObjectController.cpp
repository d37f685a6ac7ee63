/*
 * Sorts the scene's parallel object and theme lists into one group per theme at Awake, then
 * switches the grouped objects on or off each time the component is enabled or the theme event
 * arrives.
 */
#include "game/meta/ThemeGameObjectController.h"

#include "game/core/PrefManager.h"
#include "game/meta/GuardedHandler.h"
#include "game/meta/ThemeManager.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace StudioZorvik {

void ThemeGameObjectController::Awake() {
    // Stops at the shorter list: with 3 objects and 2 themes, the third object joins no group from
    // here.
    for (std::size_t i = 0; i < _objects.size() && i < _objectThemes.size(); ++i) {
        auto it = std::find_if(_themeGameObjectDatas.begin(), _themeGameObjectDatas.end(),
                               [&](const ThemeGameObjectData& d) { return d.ThemeType == _objectThemes[i]; });
        // insert may move the entries in memory, so the iterator it returns replaces the old one
        // before it is used below.
        if (it == _themeGameObjectDatas.end())
            it = _themeGameObjectDatas.insert(_themeGameObjectDatas.end(),
                                              ThemeGameObjectData{_objectThemes[i], {}});
        it->ThemeGameObjects.push_back(_objects[i]);
    }
    _onThemeChanged =
        GuardedHandler(this, &ThemeGameObjectController::ThemeChanged, "ThemeGameObjectController");
    ThemeManager::OnThemeChanged += _onThemeChanged;
}

void ThemeGameObjectController::OnDestroy() {
    ThemeManager::OnThemeChanged -= _onThemeChanged;
}

void ThemeGameObjectController::OnEnable() {
    _activeTheme = EnumNames::ParseOr(PrefManager::ActiveTheme(), ThemeType::normal_theme);
    Apply();
}

void ThemeGameObjectController::ThemeChanged(ThemeType theme) {
    _activeTheme = theme;
    Apply();
}

void ThemeGameObjectController::Apply() {
    for (const ThemeGameObjectData& data : _themeGameObjectDatas)
        for (engine::SceneObject* object : data.ThemeGameObjects)
            if (object != nullptr) object->SetActive(_activeTheme == data.ThemeType);
}

} // namespace StudioZorvik
