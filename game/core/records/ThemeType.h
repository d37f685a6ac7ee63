#pragma once
// The seasonal themes; the active value's name is stored under "ActiveTheme".

#include "game/framework/EnumNames.h"

namespace StudioZorvik {

ZORVIK_ENUM(ThemeType, int, normal_theme = 0, halloween_theme = 1, christmas_theme = 2, valentines_theme = 3,
            spring_break_theme = 4, summer_theme = 5);

} // namespace StudioZorvik
