#pragma once
// The kind of obstacle that ended a run, passed to the run end.

#include "game/framework/EnumNames.h"

namespace StudioZorvik {

ZORVIK_ENUM(ObstacleType, int, Undefined = 0, Dynamic = 1, Static = 2);

} // namespace StudioZorvik
