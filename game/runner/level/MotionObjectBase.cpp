/*
 * Toggles a motion object when its button is pressed and registers it with that button through an
 * optional TrackLinks hook.
 */
#include "game/runner/level/MotionObjectBase.h"

#include "game/runner/level/TrackLinks.h"

namespace StudioZorvik {

void MotionObjectBase::MotionButtonPressed() {
    if (IsStopped()) {
        // Cleared before the start, because MovingRoad, for one, does not move while the flag is
        // set.
        IsStopped(false);
        StartMovement(MotionID());
    } else {
        IsStopped(true);
        StopMovement();
    }
}

void MotionObjectBase::SetButtonData(const std::optional<StudioZorvik::ButtonActivatorData>& data) {
    ButtonActivatorData = data;
    if (!data || data->ButtonID == 0) return;
    if (TrackLinks::SetMotionObjectsButtonData) TrackLinks::SetMotionObjectsButtonData(*data, this);
}

} // namespace StudioZorvik
