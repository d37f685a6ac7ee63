/*
 * Stores the capsule's measures, reports accepted changes through ShapeChanged and describes the
 * capsule on request.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

void CapsuleCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::fabs(r);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    // The diameter is not applied here: with radius 0.5, a height of 0.4 is stored and passed to
    // Shape as 0.4.
    height_ = std::fabs(h);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // A refused axis returns before ShapeChanged, so nothing is rebuilt for it.
    if (axis < 0 || axis > 2) {
        Log::Warningf("CapsuleCollider: direction {} is not 0, 1 or 2; kept {}", axis, direction_);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::Shape() const {
    ShapeDesc d;
    d.kind = ColliderShape::Capsule;
    d.center = center_;
    d.radius = radius_;
    d.height = height_;
    d.direction = direction_;
    return d;
}

} // namespace engine
