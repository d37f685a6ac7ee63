#pragma once
// Analytics vocabularies the game core passes around.

#include "game/framework/EnumNames.h"

#include <cstdint>

namespace StudioZorvik::Analytics {

/// Where the player was when the application closed.
ZORVIK_ENUM(AppClosedLocation, std::uint8_t, tap_to_start = 3, chest_screen = 16, idle_level_end = 26);

/// The reward button that started an ad.
ZORVIK_ENUM(ADType, std::int32_t, None = 1);

} // namespace StudioZorvik::Analytics
