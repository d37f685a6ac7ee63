#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box around `Center()` with edge lengths `Size()`, in its object's space.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 c);
    Vector3 Size() const { return size_; }
    /// Negative lengths count as their size.
    void SetSize(Vector3 s);

    ShapeDesc Shape() const override;

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

} // namespace engine
