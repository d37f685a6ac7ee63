#pragma once
// The hair styles whose cut pieces fall from the hair; hair-style item ids parse to these names.

#include "game/framework/EnumNames.h"

namespace StudioZorvik {

ZORVIK_ENUM(HotHairStyleType, int, StraightHair = 0, BraidHair = 1, WavyHair = 2, CurlyHair = 3,
            PonyTailHair = 4, RabbitHair = 5);

} // namespace StudioZorvik
