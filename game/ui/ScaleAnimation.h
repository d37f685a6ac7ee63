#pragma once
// Pop-in and pop-out of an object: in from scale 0 to the scale it had at start, out to 0 and then
// deactivated. Both take 0.25 s with an out-back ease on the physics-step clock, independent of the
// time scale. Used by the fever bars and by SetScreenPosition.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace StudioZorvik {

class ScaleAnimation : public engine::Component {
public:
    engine::Vector3 initialScale{1, 1, 1};

    void Awake() override;
    void OnDestroy() override;
    void PlayAnimation(bool active);
    /// The scale a pop-in grows to from now on.
    void SetInitialScale(engine::Vector3 scale);

private:
    void TakeScale();

    bool _scaleTaken = false;
};

} // namespace StudioZorvik
