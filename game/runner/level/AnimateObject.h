#pragma once
// AnimateObject: a prop that walks back and forth to a target point for ever, turning round at each
// end; the "Collider" sibling under the same parent walks with it without turning.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace StudioZorvik {

class AnimateObject : public engine::Component {
public:
    static constexpr const char* ColliderName = "Collider";

    bool animatable = false;
    engine::Ref<engine::Transform> targetPoint;
    float animationTime = 1;
    float delay = 0;
    engine::Ref<engine::Transform> colliderGO;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Tween walk_;
    engine::Tween colliderWalk_;
};

} // namespace StudioZorvik
