#pragma once
// The analytics vocabularies the game core passes around (where the player is, the button that led to
// an interstitial); all of them live in AnalyticsEnums.h.

#include "game/core/records/AnalyticsEnums.h"
