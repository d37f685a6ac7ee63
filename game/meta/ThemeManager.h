#pragma once
// The seasonal theme of the world. Initialize selects the saved theme; OnThemeChanged follows 0.01 s
// after a theme is set.

#include "game/framework/ZorvikAction.h"
#include "game/meta/ThemeType.h"

#include "engine/core/Component.h"

namespace StudioZorvik {

class ThemeManager : public engine::Component {
public:
    static inline ZorvikAction<ThemeType> OnThemeChanged;

    /// Selects the saved theme ("ActiveTheme", normal_theme when none or unknown).
    void Initialize();
    void SetTheme(ThemeType theme);
    ThemeType ActiveTheme() const { return activeTheme_; }
    bool IsInitialized() const { return initialized_; }

private:
    void Apply(ThemeType theme);
    ThemeType activeTheme_ = ThemeType::normal_theme;
    bool initialized_ = false;
};

} // namespace StudioZorvik
