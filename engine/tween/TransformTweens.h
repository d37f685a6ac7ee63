#pragma once
// Tween shortcuts on transforms: moves, rotations, scales and paths. Every one has the transform as its
// target (Tween::KillTarget(transform), Tween::IsTweening(transform)) and dies silently with it.
//
//     TransformTweens::MoveY(saw, top, 1.2f).SetLoops(-1, LoopType::Yoyo).SetUpdate(TweenClock::PhysicsStep,
//     true);

#include "engine/tween/Tween.h"

#include <span>

namespace engine {

class Transform;

struct TransformTweens {
    // World and local moves, whole or along one axis.
    static Tween Move(Transform* t, Vector3 end, float duration);
    static Tween MoveX(Transform* t, float end, float duration);
    static Tween MoveY(Transform* t, float end, float duration);
    static Tween MoveZ(Transform* t, float end, float duration);
    static Tween LocalMove(Transform* t, Vector3 end, float duration);
    static Tween LocalMoveX(Transform* t, float end, float duration);
    static Tween LocalMoveY(Transform* t, float end, float duration);
    static Tween LocalMoveZ(Transform* t, float end, float duration);

    /// To Euler angles in degrees. Fast takes the shortest way; FastBeyond360 runs every angle to its
    /// value (a z of 360 is a whole turn); the add modes turn by `euler` about the world or own axes.
    /// With SetRelative, `euler` is an amount added to the current angles.
    static Tween Rotate(Transform* t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
    /// To a rotation, the shortest way.
    static Tween RotateQuaternion(Transform* t, Quaternion end, float duration);
    static Tween LocalRotateQuaternion(Transform* t, Quaternion end, float duration);

    static Tween Scale(Transform* t, Vector3 end, float duration);
    static Tween Scale(Transform* t, float uniform, float duration);
    static Tween ScaleX(Transform* t, float end, float duration);
    static Tween ScaleY(Transform* t, float end, float duration);
    static Tween ScaleZ(Transform* t, float end, float duration);

    /// Along a path through world (or local) points, starting at the current position; `resolution` is
    /// the number of samples per segment a curved path is measured with.
    static Tween Path(Transform* t, std::span<const Vector3> points, float duration,
                      PathType type = PathType::Linear, int resolution = 10);
    static Tween LocalPath(Transform* t, std::span<const Vector3> points, float duration,
                           PathType type = PathType::Linear, int resolution = 10);
};

} // namespace engine
