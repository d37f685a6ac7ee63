/*
 * Holds the enabled managers as plain pointers, which SpringManager adds in OnEnable and removes
 * in OnDisable, and passes the fixed time step to those still active.
 */
#include "engine/render/SpringBoneSystem.h"

#include "engine/render/SpringManager.h"

#include <algorithm>

namespace engine {

void SpringBoneSystem::Register(SpringManager* manager) {
    if (std::find(managers_.begin(), managers_.end(), manager) == managers_.end())
        managers_.push_back(manager);
}

void SpringBoneSystem::Unregister(SpringManager* manager) {
    managers_.erase(std::remove(managers_.begin(), managers_.end(), manager), managers_.end());
}

void SpringBoneSystem::OnFixedStep(float fixedDeltaTime) {
    // A step may disable another manager: walk a copy.
    std::vector<SpringManager*>& walk = walk_;
    walk.assign(managers_.begin(), managers_.end());
    for (SpringManager* m : walk) {
        // A manager unregistered earlier in this walk may be gone, so its pointer is looked up
        // before use; a newly registered one waits for the next step.
        if (std::find(managers_.begin(), managers_.end(), m) == managers_.end()) continue;
        if (m->IsActiveAndEnabled()) m->Step(fixedDeltaTime);
    }
}

void SpringBoneSystem::OnComponentDestroyed(Component* component) {
    if (auto* m = dynamic_cast<SpringManager*>(component)) Unregister(m);
}

} // namespace engine
