/*
 * Keeps a key turning and collectable while it is enabled, and stops the turn when it is disabled.
 */
#include "game/ui/ChestKey.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace StudioZorvik {

void ChestKey::OnEnable() {
    if (Collider == nullptr) Collider = GetSceneObject()->GetComponent<engine::Collider>();
    if (Collider != nullptr) Collider->SetEnabled(true);
    engine::Transform* t = GetTransform();
    // Without this, each enable would add another endless turn. A full 360 degrees at constant
    // speed makes the restart seamless: at 2 seconds, 180 degrees per second.
    engine::Tween::KillTarget(this);
    engine::TransformTweens::LocalRotate(t, engine::Vector3{360, 0, 0}, time,
                                         engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetTarget(this);
}

void ChestKey::OnDisable() {
    engine::Tween::KillTarget(this);
}

} // namespace StudioZorvik
