#pragma once
// Fills the run's hooks for the player's visuals and the boosters (RunnerLinks), so the player, the run
// end and the contact router reach them (the hair set is called directly). Safe to call more than once; the
// hair set, the visuals and the booster manager call it when they wake.

namespace StudioZorvik {

void InstallHairLinks();

} // namespace StudioZorvik
