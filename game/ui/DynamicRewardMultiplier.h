#pragma once
// One slot label of the win screen's multiplier meter: it shows "x" and the slot's multiplier, and
// pulses (scale 1 to 1.05 and back, 0.35 s each way, without end) once its slot has been chosen for
// the rewarded video, until the meter is shown again or hidden.

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace StudioZorvik {

class DynamicRewardMultiplier : public engine::Component {
public:
    static constexpr float PulseScale = 1.05f;
    static constexpr float PulseTime = 0.35f;

    int Multiplier() const { return multiplier_; }
    /// The slot pays n times the reward; the label reads "x" followed by n.
    void SetMultiplier(int n);
    /// Starts the endless pulse from scale 1.
    void AnimateDynamicReward();
    /// Ends the pulse and leaves the label at scale 1.
    void StopDynamicReward();
    bool IsPulsing() const { return pulse_.IsActive(); }

    void OnDisable() override;

private:
    int multiplier_ = 1;
    engine::Tween pulse_;
};

} // namespace StudioZorvik
