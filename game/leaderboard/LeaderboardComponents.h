#pragma once
// The leaderboard's component types as the scene data names them (and the engine's list and scroll
// controls they sit on, when nothing registered those yet).

#include "engine/assets/ComponentRegistry.h"

namespace StudioZorvik {

class ZorvikPanel;
class ZorvikPanelController;

void RegisterLeaderboardComponents(engine::ComponentRegistry& r,
                                   const engine::ComponentBinding<ZorvikPanel>& panel,
                                   const engine::ComponentBinding<ZorvikPanelController>& controller);

} // namespace StudioZorvik
