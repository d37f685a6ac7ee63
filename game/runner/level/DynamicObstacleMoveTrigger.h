#pragma once
// DynamicObstacleMoveTrigger: the range of a dynamic obstacle; the character entering it starts the
// charge (also during fever).

#include "engine/core/Component.h"

namespace StudioZorvik {

class DynamicObstacle;

class DynamicObstacleMoveTrigger : public engine::Component {
public:
    DynamicObstacle* dynamic = nullptr;

    void OnTriggerEnter(engine::Collider* other) override;
};

} // namespace StudioZorvik
