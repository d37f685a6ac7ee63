#pragma once
// Hands the run's screen calls (run end, tap-to-start surface, swipe hint, confetti, tap-and-hold hint)
// to the runner's hooks. Kept apart from the UI manager's header so the runner's hook table and the
// analytics parameter types never meet in one file.

#include "game/ui/GameResult.h"

#include <functional>

namespace StudioZorvik {

struct RunnerScreenHooks {
    std::function<void(GameResult, float)> OnGameEnd;
    std::function<void(bool)> SwipeToPlayControl;
    std::function<void(bool)> FirstClickControl;
    std::function<void()> ConfettiShow;
    std::function<void(bool)> TapAndHoldTutorial;
};

/// Fills the runner's screen hooks; empty members leave them empty.
void SetRunnerScreenHooks(const RunnerScreenHooks& hooks);

} // namespace StudioZorvik
