#pragma once
// The headless play's turn at the season pass after a level: it waits for the menu entry to bank the
// run's points and settle, lets a pass panel that opened by itself (or the entry, when a reward waits)
// show, taps the claim button of the first reward that is ready, and leaves through the exit button,
// the way a player would. Returns the words for the level's line (" pass +2 claimed diamond_500"), empty
// when the pass is not on.

#include <string>

namespace engine {
class InputDriver;
}

namespace StudioZorvik::BattlePass {

std::string VisitBattlePass(engine::InputDriver& finger, float frameDelta);
/// Steps until the menu entry has finished banking and animating (the menu is blocked meanwhile).
void WaitForBattlePassMenu(engine::InputDriver& finger, float frameDelta);

} // namespace StudioZorvik::BattlePass
