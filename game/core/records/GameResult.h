#pragma once
// The outcome of a run, passed with UIManager::OnGameEnd.

#include "game/framework/EnumNames.h"

namespace StudioZorvik {

ZORVIK_ENUM(GameResult, int, Undefined = 0, Win = 1, LevelEndFail = 2, PitFallFail = 3, ObstacleFail = 4);

} // namespace StudioZorvik
