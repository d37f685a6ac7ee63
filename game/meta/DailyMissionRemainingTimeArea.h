#pragma once
// A countdown to the missions' midnight that stands on its own: each frame, once the day cycle has been
// set up, it estimates the time to the next midnight from the cycle's last set-up and writes it into its
// text. When the countdown jumps upward (the cycle was set up again on a later date, as the developer
// rewind does) it asks the missions for one more day change.

#include "engine/core/Component.h"

#include <limits>

namespace engine {
class Text;
}

namespace StudioZorvik::DailyMissions {

class DailyMissionRemainingTimeArea : public engine::Component {
public:
    engine::Text* TimeDisplayText = nullptr;
    float lastRemainingTime = std::numeric_limits<float>::max();
    /// Shared by every area: one day change for one jump, however many areas see it.
    static inline bool dayChanged = false;

    void Update() override;
    /// Seconds from the estimated now to the midnight after the cycle's last set-up.
    static float RemainingSeconds();
};

} // namespace StudioZorvik::DailyMissions
