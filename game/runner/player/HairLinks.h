#pragma once
// Fills the run's hooks for the hair set, the player's visuals and the boosters (RunnerLinks), so the
// player, the run end, the revive and the run camera reach them. Safe to call more than once; the hair
// set, the visuals and the booster manager call it when they wake.

namespace StudioZorvik {

void InstallHairLinks();

} // namespace StudioZorvik
