#pragma once
// Steps every enabled SpringManager on each physics step, in the order they were enabled.

#include "engine/core/EngineSystem.h"

#include <vector>

namespace engine {

class SpringManager;

class SpringBoneSystem : public EngineSystem {
public:
    void Register(SpringManager* manager);
    void Unregister(SpringManager* manager);
    int Count() const { return static_cast<int>(managers_.size()); }

    void OnFixedStep(float fixedDeltaTime) override;
    void OnComponentDestroyed(Component* component) override;

private:
    std::vector<SpringManager*> managers_;
    std::vector<SpringManager*> walk_; // the copy a step walks, reused
};

} // namespace engine
