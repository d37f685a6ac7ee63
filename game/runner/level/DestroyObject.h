#pragma once
// DestroyObject: a track prop that hides itself once the run camera has passed it, and, at a revive,
// when it lies behind or just ahead of the runner.

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace StudioZorvik {

class DestroyObject : public engine::Component {
public:
    static constexpr float ReviveClearance = 3.0f;

    bool destroyParent = false;
    float destroyTime = 0;

    /// Hides the prop while a run is going on (not in the level editor).
    void Destroy();
    void DestroyNow();
    /// Hides the prop when it is less than 3 ahead of the runner.
    void ForceCheck(const engine::Transform* runner);
    /// Every active prop of the scene.
    static void ForceCheckAll(const engine::Transform* runner);
};

} // namespace StudioZorvik
