#pragma once
// The headless play's visit to the shop: when the menu's shop button wobbles (the diamonds reach a
// random unlock's full price) it taps the button, unlocks one item at random on the page the shop
// opens on and leaves by the exit button, the way a player would. The engine's random generator (the
// play's seed) picks the item, so a visit is repeatable.

#include "engine/core/Math.h"

#include <optional>

namespace engine {
class InputDriver;
}

namespace StudioZorvik {

/// Visits the shop once when the menu's button wobbles; false when it does not (nothing happens).
bool VisitShopWhenAffordable(engine::InputDriver& finger, float frameDelta);
/// The centre of the menu's shop button on screen (pixels), while it is shown.
std::optional<engine::Vector2> ShopMenuButtonOnScreen();

} // namespace StudioZorvik
