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
    // Each axis and the origin is followed by a spare float, so that it loads and stores as one register.
    Vector3 x{1, 0, 0};
    float xSpare_ = 0;
    Vector3 y{0, 1, 0};
    float ySpare_ = 0;
    Vector3 z{0, 0, 1};
    float zSpare_ = 0;
    Vector3 origin;
    float originSpare_ = 0;
    Quaternion rotation = Quaternion::Identity();
    Vector3 scale = Vector3::One();

    Vector3 Point(Vector3 p) const { return x * p.x + y * p.y + z * p.z + origin; }

    /// The pose of a child with this local pose. Each axis, the origin and the rotation go through one
    /// SSE register, every lane doing the scalar operations of its component in their order (the same
    /// floats as the written formulas, a third of the instructions).
    // Inlined into the chain passes: as a call, passing the pose's parts in registers costs a sixth of it.
    [[gnu::always_inline]] ChainPose Child(Vector3 localPosition, Quaternion q, Vector3 localScale) const {
        // The local rotation's matrix columns, each scaled by its axis, through this pose's axes.
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        ChainPose c;
#if defined(__SSE2__)
        const __m128 ax = Load(x), ay = Load(y), az = Load(z);
        Store(c.x, Linear(ax, ay, az, {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)}, localScale.x));
        Store(c.y, Linear(ax, ay, az, {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)}, localScale.y));
        Store(c.z, Linear(ax, ay, az, {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)}, localScale.z));
        Store(c.origin, _mm_add_ps(Combine(ax, ay, az, localPosition), Load(origin)));
        c.rotation = Product(rotation, q);
#else
        c.x = Linear({1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)}, localScale.x);
        c.y = Linear({2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)}, localScale.y);
        c.z = Linear({2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)}, localScale.z);
        c.origin = Point(localPosition);
        c.rotation = rotation * q;
#endif
        c.scale = Vector3::Scale(scale, localScale);
        return c;
    }
    [[gnu::always_inline]] ChainPose Child(const Transform* t) const {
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
    static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Quaternion) == 4 * sizeof(float));
#if defined(__SSE2__)
    // An axis or the origin with its spare float (only those members: the spare is what makes it safe).
    static __m128 Load(const Vector3& v) {
        return _mm_loadu_ps(&v.x);
    }
    static void Store(Vector3& v, __m128 lanes) {
        _mm_storeu_ps(&v.x, lanes);
    }
    // x * v.x + y * v.y + z * v.z, added left to right.
    static __m128 Combine(__m128 ax, __m128 ay, __m128 az, Vector3 v) {
        const __m128 s = _mm_add_ps(_mm_mul_ps(ax, _mm_set1_ps(v.x)), _mm_mul_ps(ay, _mm_set1_ps(v.y)));
        return _mm_add_ps(s, _mm_mul_ps(az, _mm_set1_ps(v.z)));
    }
    static __m128 Linear(__m128 ax, __m128 ay, __m128 az, Vector3 v, float s) {
        return _mm_mul_ps(Combine(ax, ay, az, v), _mm_set1_ps(s));
    }
    // Quaternion's product a * b: x, y and z are (w b + v w' + ...) - ..., w is ((w w' - x x') - y y') -
    // z z'; a lane that subtracts where the others add takes the negated product (exact in IEEE).
    static Quaternion Product(Quaternion a, Quaternion b) {
        const __m128 sign = _mm_setr_ps(0.0f, 0.0f, 0.0f, -0.0f);
        const __m128 qa = _mm_loadu_ps(&a.x), qb = _mm_loadu_ps(&b.x);
        const __m128 t1 = _mm_mul_ps(_mm_shuffle_ps(qa, qa, _MM_SHUFFLE(3, 3, 3, 3)), qb);
        const __m128 t2 = _mm_xor_ps(_mm_mul_ps(_mm_shuffle_ps(qa, qa, _MM_SHUFFLE(0, 2, 1, 0)),
                                                _mm_shuffle_ps(qb, qb, _MM_SHUFFLE(0, 3, 3, 3))),
                                     sign);
        const __m128 t3 = _mm_xor_ps(_mm_mul_ps(_mm_shuffle_ps(qa, qa, _MM_SHUFFLE(1, 0, 2, 1)),
                                                _mm_shuffle_ps(qb, qb, _MM_SHUFFLE(1, 1, 0, 2))),
                                     sign);
        const __m128 t4 = _mm_mul_ps(_mm_shuffle_ps(qa, qa, _MM_SHUFFLE(2, 1, 0, 2)),
                                     _mm_shuffle_ps(qb, qb, _MM_SHUFFLE(2, 0, 2, 1)));
        Quaternion r;
        _mm_storeu_ps(&r.x, _mm_sub_ps(_mm_add_ps(_mm_add_ps(t1, t2), t3), t4));
        return r;
    }
#else
    Vector3 Linear(Vector3 v, float s) const {
        return (x * v.x + y * v.y + z * v.z) * s;
    }
#endif
};

} // namespace engine
