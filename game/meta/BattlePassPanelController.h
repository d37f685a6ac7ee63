#pragma once
// The season pass's panel controller: the event raised when a tier's reward is claimed.

#include "game/framework/ZorvikAction.h"

#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace StudioZorvik::BattlePass {

class BattlePassPanelController {
public:
    /// The claim button's rectangle (where reward flights start), the tier's reward token
    /// ("diamond_500", "Player38_1", ...) and a callback that closes the pass panel (may be empty).
    static inline ZorvikAction<const engine::Transform*, std::string, std::function<void()>> OnGiveTierReward;
};

} // namespace StudioZorvik::BattlePass
