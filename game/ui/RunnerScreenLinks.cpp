#include "game/ui/RunnerScreenLinks.h"

#include "game/runner/player/RunnerLinks.h"

namespace StudioZorvik {

// The runner raises the tap-to-start and tap-and-hold events on the UI bus itself.
void SetRunnerScreenHooks(const RunnerScreenHooks& hooks) {
    RunnerLinks::OnGameEnd = hooks.OnGameEnd;
    RunnerLinks::SwipeToPlayControl = hooks.SwipeToPlayControl;
    RunnerLinks::ConfettiShow = hooks.ConfettiShow;
}

} // namespace StudioZorvik
