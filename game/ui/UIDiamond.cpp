/*
 * Starts an endless linear turn about one chosen axis and kills it by its target when the
 * component is destroyed.
 */
#include "game/ui/UIDiamond.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace StudioZorvik {

void UIDiamond::Start() {
    engine::Vector3 turn{0, 0, 0};
    if (axis == RotationAxis::X)
        turn.x = 360.0f;
    else if (axis == RotationAxis::Y)
        turn.y = 360.0f;
    else
        turn.z = 360.0f;
    engine::Transform* t = GetTransform();
    // A full 360 degrees ends where it began, so the restart shows no jump. A time of zero or less
    // falls back to 2.5 seconds.
    engine::TransformTweens::LocalRotate(t, turn, time > 0.0f ? time : 2.5f, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetTarget(t);
}

void UIDiamond::OnDestroy() {
    engine::Tween::KillTarget(GetTransform());
}

} // namespace StudioZorvik
