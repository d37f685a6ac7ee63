#pragma once
// The player's animation choice (the hub's SetAnimation).

#include "game/framework/EnumNames.h"

namespace StudioZorvik {

ZORVIK_ENUM(AnimationType, int, Idle = 0, Walk = 1, Run = 2);

} // namespace StudioZorvik
