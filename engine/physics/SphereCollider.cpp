/*
 * Keeps a sphere's center and radius, reports changes through `ShapeChanged` and describes them as
 * a `ShapeDesc`.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    // The sign is dropped: -2 is stored as 2.
    radius_ = std::fabs(r);
    ShapeChanged();
}

ShapeDesc SphereCollider::Shape() const {
    ShapeDesc d;
    d.kind = ColliderShape::Sphere;
    d.center = center_;
    d.radius = radius_;
    return d;
}

} // namespace engine
