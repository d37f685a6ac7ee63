#pragma once
// MovingRoadTrigger: carries the runner on a moving road: boarding re-parents it under the sliding
// part; leaving detaches it, unless it has already boarded the next moving road.

#include "game/runner/player/RunnerLinks.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace StudioZorvik {

class MovingRoadTrigger : public engine::Component {
public:
    /// While true the runner's steering moves its transform instead of its body (read by the movement).
    static inline bool& PlayerIsInMovingRoad = RunnerLinks::PlayerIsInMovingRoad;

    /// The sliding part of the moving road this trigger belongs to.
    engine::Ref<engine::Transform> Road;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

} // namespace StudioZorvik
