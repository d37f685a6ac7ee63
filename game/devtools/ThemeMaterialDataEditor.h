#pragma once
// Previews a theme's material looks on the scene without switching the theme (development builds):
// the materials its renderer draws with are rewritten by the entries of the theme list whose material
// has the same name, as the theme manager would write them. In a window with --dev, F7 shows the next
// theme (normal, Halloween, Christmas, Valentine's Day, spring break, summer and round again); the next
// level build puts the active theme back.

#include "game/core/records/ThemeType.h"
#include "game/meta/ThemeData.h"

#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Renderer;
} // namespace engine

namespace StudioZorvik {

class ThemeMaterialDataEditor : public engine::Component {
public:
    /// A renderer whose shared materials are the ones to preview (the road's, in the game scene).
    engine::Renderer* _renderer = nullptr;
    std::vector<std::shared_ptr<engine::Material>> _sharedMaterials;
    /// The theme list file, read on first use.
    std::string _themeListFile = "Data/Themes";
    ThemeList _themeList;
    ThemeType _shownThemeType = ThemeType::normal_theme;
    ThemeType _newThemeType = ThemeType::valentines_theme;

    /// Writes the shown theme's entries into the renderer's shared materials of the same names; the
    /// number of materials written.
    int ShowSelectedThemeMaterialData();
    /// Reads the renderer's shared materials again.
    void SaveMaterialData();
    /// Kept for the authoring menu; theme looks are written by tools/make_themes.py.
    void CreateThemeMaterialData() {}
    /// Shows the theme after the shown one.
    void ShowNextTheme();

    void Update() override;

private:
    void LoadList();
    bool loaded_ = false;
};

} // namespace StudioZorvik
