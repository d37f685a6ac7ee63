#pragma once
// The game manager's statuses; shared by every screen and the runner.

#include "game/framework/EnumNames.h"

namespace StudioZorvik {

ZORVIK_ENUM(GameStatus, int, MainPanel = 0, InGame = 1, Shop = 2, Finish = 3, SettingPanel = 4,
            GameEndPanel = 5, ShowroomPanel = 6, ChestPanel = 7, IdleArea = 8);

} // namespace StudioZorvik
