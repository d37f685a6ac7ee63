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
    ChainPose Child(Vector3 localPosition, Quaternion q, Vector3 localScale) const {
        // The local rotation's matrix columns, each scaled by its axis, through this pose's axes.
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        ChainPose c;
        c.x = Linear({1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)}, localScale.x);
        c.y = Linear({2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)}, localScale.y);
        c.z = Linear({2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)}, localScale.z);
        c.origin = Point(localPosition);
        c.rotation = rotation * q;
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
    Vector3 Linear(Vector3 v, float s) const { return (x * v.x + y * v.y + z * v.z) * s; }
};

} // namespace engine
