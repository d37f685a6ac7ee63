#include "game/ui/RunnerScreenLinks.h"

#include "game/runner/player/RunnerLinks.h"

namespace StudioZorvik {

void SetRunnerScreenHooks(const RunnerScreenHooks& hooks) {
    RunnerLinks::OnGameEnd = hooks.OnGameEnd;
    RunnerLinks::SwipeToPlayControl = hooks.SwipeToPlayControl;
    RunnerLinks::FirstClickControl = hooks.FirstClickControl;
    RunnerLinks::ConfettiShow = hooks.ConfettiShow;
    RunnerLinks::TapAndHoldTutorial = hooks.TapAndHoldTutorial;
}

} // namespace StudioZorvik
