#pragma once
// The game's sound vocabulary; each sound table clip is named like one of these values.

#include "game/framework/EnumNames.h"

namespace Felmora {

ZORVIK_ENUM(AudioType, int, ClaimButton = 0, GeneralButton = 1, DiamondFly = 2, ChestOpen = 3,
            ChestDiamondEarn = 4, BigPrize = 5, Collect = 6, Cut = 7, BGMusic = 8, ElectricWall = 9,
            x2Booster = 10, MagnetBooster = 11, ButtonActivated = 12, PuzzleTiles = 13, ElectricHit = 14);

} // namespace Felmora
