/*
 * Steps through the themes one key press at a time and paints each onto the materials a renderer
 * already uses. Update moves the shown theme on, then the list is loaded if needed, the renderer's
 * materials are fetched afresh and matching entries are written into them. The writes change the
 * shared material objects themselves, and nothing here keeps their earlier values.
 */
#include "game/devtools/ThemeMaterialDataEditor.h"

#include "game/devtools/DevBuild.h"
#include "game/framework/ZorvikLogger.h"
#include "game/meta/ThemeManager.h"

#include "engine/input/Input.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace StudioZorvik {

void ThemeMaterialDataEditor::LoadList() {
    if (loaded_) return;
    // Set before the read, so a failed load is not tried again on later key presses.
    loaded_ = true;
    if (auto text = engine::Resources::LoadText(_themeListFile))
        _themeList.FromJson(*text, _themeListFile, ThemeManager::ResolveMaterial);
}

void ThemeMaterialDataEditor::SaveMaterialData() {
    // Without a renderer the list becomes empty, so a preview writes nothing and returns 0.
    _sharedMaterials = _renderer != nullptr ? _renderer->SharedMaterials()
                                            : std::vector<std::shared_ptr<engine::Material>>{};
}

int ThemeMaterialDataEditor::ShowSelectedThemeMaterialData() {
    LoadList();
    SaveMaterialData();
    const ThemeMaterialList* list = _themeList.Find(_shownThemeType);
    if (list == nullptr) return 0;
    int written = 0;
    for (const MaterialData& data : list->MaterialDatas) {
        if (!data.Material) continue;
        for (const std::shared_ptr<engine::Material>& shared : _sharedMaterials) {
            // Matched by name, not by pointer; two shared materials with the same name are both
            // written and both counted.
            if (!shared || shared->Name() != data.Material->Name()) continue;
            engine::Material& m = *shared;
            m.DisableKeyword("_MK_ALBEDO_MAP");
            m.EnableKeyword("_MK_ALBEDO_MAP");
            m.SetMainTexture(data.AlbedoTexture);
            // Zero alpha means the entry sets no colour, and the material keeps its current one.
            if (data.AlbedoColor.a != 0) m.SetColor(data.AlbedoColor);
            if (data.EmissionTexture) m.SetTexture("_EmissionMap", data.EmissionTexture);
            if (data.EmissionColor.a != 0) m.SetColor("_EmissionColor", data.EmissionColor);
            // 0 skips grading, exactly 1 selects the albedo keyword, and other values such as 2
            // select final output.
            if (data.ColorGrading != 0) {
                m.EnableKeyword(data.ColorGrading == 1.0f ? "_MK_COLOR_GRADING_ALBEDO"
                                                          : "_MK_COLOR_GRADING_FINAL_OUTPUT");
                m.SetFloat("_ColorGrading", data.ColorGrading);
                m.SetFloat("_Contrast", data.Contrast);
                m.SetFloat("_Saturation", data.Saturation);
                m.SetFloat("_Brightness", data.Brightness);
            }
            ++written;
        }
    }
    return written;
}

void ThemeMaterialDataEditor::ShowNextTheme() {
    const auto values = ::EnumNames::Values<ThemeType>();
    std::size_t at = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == _shownThemeType) at = i;
    // Wraps at the end: with six values, position 5 gives (5 + 1) % 6 = 0.
    _shownThemeType = values[(at + 1) % values.size()];
    const int written = ShowSelectedThemeMaterialData();
    ZorvikLogger::Log("Theme preview: " + ::EnumNames::ToString(_shownThemeType) + " (" +
                      std::to_string(written) + " materials)");
}

void ThemeMaterialDataEditor::Update() {
    if (!DevBuild::Enabled()) return;
    if (engine::Input::GetKeyDown(engine::Key::F7)) ShowNextTheme();
}

} // namespace StudioZorvik
