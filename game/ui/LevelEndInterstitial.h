#pragma once
// An interstitial offered by a level-end button, then the button's own step. The step runs exactly
// once: when the ad closes (finished, skipped or failed), when the ad system says none is ready, and
// also when the ad controller shows nothing at all (below the starting level, pacing not yet due), so
// the player is never left on a screen without a way on. With the Tembrix show logic the interstitial
// is shown without pacing and the step follows at once.

#include "game/core/records/AnalyticsEnums.h"

#include <functional>
#include <string>

namespace StudioZorvik {

struct LevelEndInterstitial {
    /// True when the level-end interstitial sits on the buttons (InterOnGameEnd and InterToggle on).
    static bool OnButtons();
    static void ShowThen(const std::string& source, ADType button, std::function<void()> next);
};

} // namespace StudioZorvik
