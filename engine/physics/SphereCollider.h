#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere around `Center()`; the object's largest scale axis scales its radius.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 c);
    float Radius() const { return radius_; }
    void SetRadius(float r);

    ShapeDesc Shape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

} // namespace engine
