#pragma once
// The static events by which the bonus-level offers start their levels.

#include "game/meta/BonusLevels.h"
#include "game/meta/DirectSales.h"
