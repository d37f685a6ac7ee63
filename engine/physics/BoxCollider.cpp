/*
 * Stores the box's measures, reports each change through ShapeChanged and describes the box on
 * request.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 s) {
    // A length of -2 is stored as 2.
    size_ = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    ShapeChanged();
}

ShapeDesc BoxCollider::Shape() const {
    ShapeDesc d;
    d.kind = ColliderShape::Box;
    d.center = center_;
    d.size = size_;
    return d;
}

} // namespace engine
