/*
 * Turns each transform shortcut into a call on the current TweenManager. For moves, Euler
 * rotations and scales, a property tag says what to animate, a number picks the axis, and the end
 * value travels as a Vector4 whatever its own shape. Quaternion rotations and paths have manager
 * calls of their own, in which a bool chooses between world and local space.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Transform.h"

namespace engine {

using P = tween_detail::TransformProperty;

namespace {
// Widens a vector to the four-component form ToTransform takes; w is just filled with 0.
Vector4 V(Vector3 v) {
    return {v.x, v.y, v.z, 0.0f};
}
// A single value goes into x whichever axis it is meant for: MoveY to 5 sends {5, 0, 0, 0} with
// axis 1.
Vector4 V(float v) {
    return {v, 0.0f, 0.0f, 0.0f};
}
// Asked anew on each call and not cached, so a tween is created in whichever manager is current at
// that moment.
TweenManager& M() {
    return TweenManager::Current();
}
} // namespace

// Whole-vector properties pass 0 in the axis slot; the axis variants below pass 0, 1 or 2 for x, y
// or z.
Tween TransformTweens::Move(Transform* t, Vector3 end, float d) {
    return M().ToTransform(t, P::Position, 0, V(end), d);
}
Tween TransformTweens::MoveX(Transform* t, float end, float d) {
    return M().ToTransform(t, P::PositionAxis, 0, V(end), d);
}
Tween TransformTweens::MoveY(Transform* t, float end, float d) {
    return M().ToTransform(t, P::PositionAxis, 1, V(end), d);
}
Tween TransformTweens::MoveZ(Transform* t, float end, float d) {
    return M().ToTransform(t, P::PositionAxis, 2, V(end), d);
}
Tween TransformTweens::LocalMove(Transform* t, Vector3 end, float d) {
    return M().ToTransform(t, P::LocalPosition, 0, V(end), d);
}
Tween TransformTweens::LocalMoveX(Transform* t, float end, float d) {
    return M().ToTransform(t, P::LocalPositionAxis, 0, V(end), d);
}
Tween TransformTweens::LocalMoveY(Transform* t, float end, float d) {
    return M().ToTransform(t, P::LocalPositionAxis, 1, V(end), d);
}
Tween TransformTweens::LocalMoveZ(Transform* t, float end, float d) {
    return M().ToTransform(t, P::LocalPositionAxis, 2, V(end), d);
}

// The angles go on as given, in degrees and not converted to a quaternion here, since `mode`
// decides how they are read and a quaternion could not tell 360 from 0.
Tween TransformTweens::Rotate(Transform* t, Vector3 euler, float d, RotateMode mode) {
    return M().ToTransform(t, P::RotationEuler, 0, V(euler), d, mode);
}
Tween TransformTweens::LocalRotate(Transform* t, Vector3 euler, float d, RotateMode mode) {
    return M().ToTransform(t, P::LocalRotationEuler, 0, V(euler), d, mode);
}
// The bool is the space: false for world, true for local. No RotateMode is needed, as the end is
// already a rotation.
Tween TransformTweens::RotateQuaternion(Transform* t, Quaternion end, float d) {
    return M().ToTransformRotation(t, false, end, d);
}
Tween TransformTweens::LocalRotateQuaternion(Transform* t, Quaternion end, float d) {
    return M().ToTransformRotation(t, true, end, d);
}

Tween TransformTweens::Scale(Transform* t, Vector3 end, float d) {
    return M().ToTransform(t, P::LocalScale, 0, V(end), d);
}
// Forwards to the vector overload, so a uniform scale drives all three axes with one tween.
Tween TransformTweens::Scale(Transform* t, float uniform, float d) {
    return Scale(t, Vector3{uniform, uniform, uniform}, d);
}
Tween TransformTweens::ScaleX(Transform* t, float end, float d) {
    return M().ToTransform(t, P::LocalScaleAxis, 0, V(end), d);
}
Tween TransformTweens::ScaleY(Transform* t, float end, float d) {
    return M().ToTransform(t, P::LocalScaleAxis, 1, V(end), d);
}
Tween TransformTweens::ScaleZ(Transform* t, float end, float d) {
    return M().ToTransform(t, P::LocalScaleAxis, 2, V(end), d);
}

// World and local paths differ only in the bool, false here and true in LocalPath.
Tween TransformTweens::Path(Transform* t, std::span<const Vector3> points, float d, PathType type,
                            int resolution) {
    return M().TransformPath(t, false, points, d, type, resolution);
}
Tween TransformTweens::LocalPath(Transform* t, std::span<const Vector3> points, float d, PathType type,
                                 int resolution) {
    return M().TransformPath(t, true, points, d, type, resolution);
}

} // namespace engine
