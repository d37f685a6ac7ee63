#pragma once

#include "game/framework/EnumNames.h"

namespace StudioZorvik::BoosterSystem {

/// The run's boosters; ComingSoon is a placeholder kind without a duration.
ZORVIK_ENUM(BoosterType, int, Magnet = 0, x2 = 1, ComingSoon = 2);

} // namespace StudioZorvik::BoosterSystem
