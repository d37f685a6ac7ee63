#pragma once
// The hair-colour kinds shared by pickups, the player and every preview.

#include "game/framework/EnumNames.h"

namespace StudioZorvik {

ZORVIK_ENUM(HairColorType, int, Normal = 0, Gradient = 1, Rainbow = 2);
ZORVIK_ENUM(HairColorGroupType, int, Group1 = 0, Group2 = 1, Group3 = 2, Group4 = 3, Group5 = 4);
ZORVIK_ENUM(GradientTypes, int, Gradient0 = 0, Gradient1 = 1, Gradient2 = 2, Gradient3 = 3, Gradient4 = 4,
            Gradient5 = 5);

} // namespace StudioZorvik
