#pragma once
// Hands the run's screen calls (run end, swipe hint, confetti)
// to the runner's hooks. Kept apart from the UI manager's header so the runner's hook table and the
// analytics parameter types never meet in one file.

#include "game/core/records/GameResult.h"

#include <functional>

namespace StudioZorvik {

struct RunnerScreenHooks {
    std::function<void(GameResult, float)> OnGameEnd;
    std::function<void(bool)> SwipeToPlayControl;
    std::function<void()> ConfettiShow;
};

/// Fills the runner's screen hooks; empty members leave them empty.
void SetRunnerScreenHooks(const RunnerScreenHooks& hooks);

} // namespace StudioZorvik
