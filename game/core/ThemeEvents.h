#pragma once
// The theme switch as the rooms below the themes hear it: the theme manager (meta) raises it, the music,
// the swings and the player's looks listen without naming the themes' room.

#include "game/core/records/ThemeType.h"
#include "game/framework/ZorvikAction.h"

namespace StudioZorvik {

struct ThemeEvents {
    ThemeEvents() = delete;

    /// The active theme changed (0.01 s after every switch; ThemeManager::OnThemeChanged is this event).
    static inline ZorvikAction<ThemeType> OnThemeChanged;
};

} // namespace StudioZorvik
