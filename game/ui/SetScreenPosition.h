#pragma once
// Places an object by the shape of the screen: an iPad-shaped screen, a phone taller than 16:9 or a
// lower phone each get their own position and scale (scene data). Interface elements take the
// position as their anchored position and may pop in with their ScaleAnimation.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace StudioZorvik {

class SetScreenPosition : public engine::Component {
public:
    engine::Vector3 IpadPos{0, 0, 0};
    engine::Vector3 IpadScale{1, 1, 1};
    engine::Vector3 LowPhonePos{0, 0, 0};
    engine::Vector3 LowPhoneScale{1, 1, 1};
    engine::Vector3 HighPhonePos{0, 0, 0};
    engine::Vector3 HighPhoneScale{1, 1, 1};
    bool animateOnEnable = false;

    void Start() override;
    /// Applies the placement of a screen of that shape.
    void Apply(bool isIpad, bool aboveIphone8);
};

} // namespace StudioZorvik
