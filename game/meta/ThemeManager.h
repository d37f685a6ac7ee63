#pragma once
// The seasonal look of the world. ThemeManager keeps the active ThemeType (stored under "ActiveTheme"),
// applies a theme's look (skybox, fog colour, ambient light and the shared materials it rewrites, from
// the theme list file) and tells the game through OnThemeChanged, 0.01 s after every SetTheme and every
// SetActiveTheme. The level builder's end of build (LevelManager::OnLevelCreated) re-applies the theme
// 0.1 s later, so every new level wears it. At start-up the Halloween end date is checked against the
// server time: once it has passed the game falls back to the normal theme and OnSetDefaultUI is raised.
// After the shared materials, every ThemeMaterialController and ThemeParticleObject of the scene gets
// the theme too (they carry the looks of single props and effects).

#include "game/core/ThemeEvents.h"
#include "game/core/records/ThemeType.h"
#include "game/framework/ZorvikAction.h"
#include "game/meta/ThemeData.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine {
class Material;
}

namespace StudioZorvik {

class ThemeManager : public engine::Component {
public:
    static inline ZorvikAction<ThemeType>& OnThemeChanged = ThemeEvents::OnThemeChanged;
    static inline ZorvikAction<> OnSetDefaultUI;
    /// Finds a shared material by the text the scene files give it; set where the scene's looks are bound.
    static inline ThemeList::MaterialResolver ResolveMaterial;

    // Scene data: the normal theme's look and the theme list file.
    std::shared_ptr<engine::Material> _defaultSkyBox;
    engine::Color _defaultFogColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color _defaultAmbientColor{0.212f, 0.227f, 0.259f, 1};
    std::string _themeListFile = "Data/Themes";
    ThemeList _themeList;

    /// The boot step: reads the stored theme, resets and re-checks the events' ended flags.
    void Initialize();
    /// Re-applies the active theme (after each level build).
    void SetActiveTheme();
    /// Switches to a theme and stores it.
    void SetTheme(ThemeType theme);
    ThemeType ActiveTheme() const { return activeTheme_; }
    bool IsInitialized() const { return initialized_; }
    const ThemeMaterialList* ActiveMaterialList() const { return _activeMaterialList; }

    /// Reads the theme list file (once; also called by Initialize).
    void LoadThemeList();
    /// The end-date check of an event theme: once 00:00 UTC of the "dd/MM/yyyy" date has passed,
    /// returns to the normal theme, raises OnSetDefaultUI and writes the event's ended flag.
    void ControlEventEnd(ThemeType theme, const std::string& endDate);

    void OnDestroy() override;
    /// The level builder's end of build: the theme is re-applied 0.1 s later.
    void LevelCreated(int levelId);

private:
    void Apply(ThemeType theme);
    void SetSkybox(ThemeType theme);
    void SetMaterialValues();
    /// ThemeChanged on every ThemeMaterialController and ThemeParticleObject of the scene.
    void SetThemedObjects(ThemeType theme);

    const ThemeMaterialList* _activeMaterialList = nullptr;
    ThemeType activeTheme_ = ThemeType::normal_theme;
    bool initialized_ = false;
    bool listLoaded_ = false;
    bool subscribed_ = false;
    ZorvikHandler<int> _onLevelCreated;
};

} // namespace StudioZorvik
