#pragma once
// How a screen was opened: by the player, or by the game once a level or count was reached.

#include "game/framework/EnumNames.h"

#include <cstdint>

namespace StudioZorvik::UI {

ZORVIK_ENUM(OpenType, std::uint8_t, self_open = 0, forced_open = 1);

} // namespace StudioZorvik::UI
