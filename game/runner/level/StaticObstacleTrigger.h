#pragma once
// StaticObstacleTrigger: the kill trigger of a static obstacle. It ignores the character while the fever
// bar runs.

#include "engine/core/Component.h"

#include "game/framework/ZorvikAction.h"

namespace StudioZorvik {

class StaticObstacle;

class StaticObstacleTrigger : public engine::Component {
public:
    StudioZorvik::StaticObstacle* StaticObstacle = nullptr;

    bool FeverActive() const { return fever_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void OnFeverActive(bool active) { fever_ = active; }
    bool fever_ = false;
};

} // namespace StudioZorvik
