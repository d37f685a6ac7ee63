#pragma once
// The theme switch as the rooms below the themes hear it: the theme manager (meta) raises it, the music,
// the swings and the player's looks listen without naming the themes' room.

#include "game/core/records/ThemeType.h"
#include "game/framework/ZorvikAction.h"

#include <functional>
#include <optional>

namespace StudioZorvik {

struct ThemeEvents {
    ThemeEvents() = delete;

    /// The active theme changed (0.01 s after every switch; ThemeManager::OnThemeChanged is this event).
    static inline ZorvikAction<ThemeType> OnThemeChanged;
    /// The theme the game manager's theme manager has active; none without a theme manager. The scene
    /// points it at the theme manager.
    static inline std::function<std::optional<ThemeType>()> ActiveTheme;
};

} // namespace StudioZorvik
