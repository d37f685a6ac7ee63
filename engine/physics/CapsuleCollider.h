#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule around `Center()`: `Height()` end to end (never less than the diameter) along the axis
/// `Direction()` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 c);
    float Radius() const { return radius_; }
    void SetRadius(float r);
    float Height() const { return height_; }
    void SetHeight(float h);
    int Direction() const { return direction_; }
    /// Values outside 0..2 are refused (logged).
    void SetDirection(int axis);

    ShapeDesc Shape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
