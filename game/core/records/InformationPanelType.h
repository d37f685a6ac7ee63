#pragma once
// The one-time information pages; "Is" + the value's name + "Shown" is the key of each.

#include "game/framework/EnumNames.h"

namespace StudioZorvik {

ZORVIK_ENUM(InformationPanelType, int, InformationPanel = 0, BoosterInformationPanel = 1,
            MovingRoadsInformationPanel = 2, LeaderboardInformationPanel = 3,
            DailyMissionInformationPanel = 4);

} // namespace StudioZorvik
