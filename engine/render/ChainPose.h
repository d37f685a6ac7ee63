#pragma once
// The world pose of one transform in a chain worked out from its parent's, for passes that walk a chain
// from its root down and pose each link in turn (the spring bones, the hair's follower chain). A
// transform asked for its world pose walks all its parents; a pass that keeps each link's pose asks the
// parents once per chain instead of once per link.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

struct ChainPose {
    // Points go to the world as x * p.x + y * p.y + z * p.z + origin (scale and rotation of every level
    // above folded in), directions by the rotation, sizes by the lossy scale.
    Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    Vector3 origin;
    Quaternion rotation = Quaternion::Identity();
    Vector3 scale = Vector3::One();

    Vector3 Point(Vector3 p) const { return x * p.x + y * p.y + z * p.z + origin; }

    /// The pose of a child with this local pose.
    ChainPose Child(Vector3 localPosition, Quaternion localRotation, Vector3 localScale) const {
        ChainPose c;
        c.x = Linear(localRotation * Vector3{localScale.x, 0, 0});
        c.y = Linear(localRotation * Vector3{0, localScale.y, 0});
        c.z = Linear(localRotation * Vector3{0, 0, localScale.z});
        c.origin = Point(localPosition);
        c.rotation = rotation * localRotation;
        c.scale = Vector3::Scale(scale, localScale);
        return c;
    }
    ChainPose Child(const Transform* t) const {
        return Child(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
    }

    /// A world point in the space of this pose (what a child placed there takes as local position).
    Vector3 InversePoint(Vector3 p) const {
        const Vector3 d = p - origin;
        const Vector3 cx = Vector3::Cross(y, z), cy = Vector3::Cross(z, x), cz = Vector3::Cross(x, y);
        const float det = Vector3::Dot(x, cx);
        if (det == 0) return Vector3::Zero();
        return Vector3{Vector3::Dot(cx, d), Vector3::Dot(cy, d), Vector3::Dot(cz, d)} / det;
    }
    /// A world rotation as the local rotation of a child of this pose.
    Quaternion InverseRotation(Quaternion q) const {
        return (Quaternion::Inverse(rotation) * q.Normalized()).Normalized();
    }

    /// The world pose of `t`, from the root of its hierarchy down (one walk).
    static ChainPose Of(const Transform* t) {
        if (!t) return {};
        return Of(t->Parent()).Child(t);
    }

private:
    Vector3 Linear(Vector3 v) const { return x * v.x + y * v.y + z * v.z; }
};

} // namespace engine
