/*
 * Provides value types for geometry and colour, plus the scalar helpers they rest on. The structs
 * are passed by value and hold no shared state; most operations return a new value. Later types
 * build on earlier ones: Quaternion rotates through Vector3::Cross, and Matrix4x4::TRS uses
 * Quaternion to place its axes. The normalising and angle routines catch zero-length input and
 * return zero or identity, while plain division by a scalar has no such guard.
 */
#pragma once
// Small vector maths for the engine and the game.
// Conventions: left-handed, y up, z forward; angles in degrees at the API;
// Euler angles apply z, then x, then y (so rotation = Ry * Rx * Rz).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, not the gap between 1 and the next float. It serves as a "practically
// zero" threshold for squared lengths, and is far too small as a tolerance for comparing ordinary
// values.
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// t outside 0 to 1 extrapolates: from 10 to 20 at t = 1.5 gives 25.
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// The inverse of Lerp. It also works with a above b: (10, 0, 2.5) gives -7.5 / -10 = 0.75. Equal
// ends would divide by zero, so they give 0.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
// Lands exactly on target once it is within maxDelta, so repeated calls do not overshoot or
// jitter. A negative maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
/// Repeats t into [0, length).
inline float Repeat(float t, float length) {
    // floor rounds towards minus infinity, so negative input wraps too: -30 with length 360 gives
    // -30 + 360 = 330. Clamp catches rounding beyond the ends. length must be above zero.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Folds a saw wave of twice the length into a triangle: t = 7 with length 5 stays 7 in the period
// of 10, then gives 5 - |7 - 5| = 3.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
/// Shortest difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it is 340, which becomes
    // -20.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// Takes the short way round and does not wrap the result: halfway from 350 to 10 is 360, and t = 1
// gives 370.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
// The tolerance is a millionth of the larger value, so 1000 and 1000.0005 match. Near zero it
// shrinks to almost nothing: 0 and 1e-7 do not match.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// Zero counts as positive, so the result can be used as a factor without wiping out a value.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
inline int RoundToInt(float v) {
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4. The value must fit an int,
    // since the cast is undefined beyond that range.
    return static_cast<int>(std::nearbyint(v));
} // banker's rounding, like the runtime
// Differs from a plain cast below zero: -1.5 gives -2, where a cast gives -1.
inline int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
// Here t is the fraction of the way, not a value between from and to. The cubic 3t^2 - 2t^3 has
// zero slope at both ends: t = 0.25 becomes 0.15625, so going from 0 to 10 gives 1.5625.
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
} // namespace Mathf

// Equality accepts points less than 1e-5 apart (the squared distance is compared with 1e-10). It
// is therefore not transitive, which makes it a poor base for hashing or for grouping points.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // An index other than 0 reads y; there is no range check.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }
    /// Approximate equality, as the game compares positions.
    bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }

    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // A vector of length 1e-5 or less becomes zero rather than a direction made of rounding noise,
    // so callers must be ready for a zero result.
    Vector2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d = target - current;
        float m = d.Magnitude();
        // The zero test matters when maxDelta is negative, where the first test fails and d / m
        // would divide by zero. From (0, 0) towards (3, 4) with maxDelta 2, m is 5 and the result
        // is (1.2, 1.6).
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
};
inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Going from 2D to 3D is implicit because z = 0 loses nothing; the way back drops z and must
    // be spelled out.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // An index other than 0 or 1 reads z; there is no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    /// Approximate equality, as the game compares positions.
    bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }
    void Normalize() { *this = Normalized(); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // With these axes, Cross(Right, Up) is Forward and Cross(Up, Forward) is Right. Swapping the
    // arguments flips the sign, so the order matters to LookRotation and SignedAngle below.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Works per component, so the result may be neither input: (1, 5, 0) and (3, 2, 0) give (1, 2,
    // 0). Bounds relies on this to build its corners.
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float m = v.Magnitude();
        // Shorter vectors pass through unchanged. The m > 0 test guards the division when
        // maxLength is negative and v is zero.
        return m > maxLength && m > 0 ? v / m * maxLength : v;
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) is 6 / 4 = 1.5 times the normal, or (3, 0, 0). A zero normal gives zero, so
    // ProjectOnPlane then returns v unchanged.
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sq = Dot(onNormal, onNormal);
        return sq < Mathf::Epsilon ? Zero() : onNormal * (Dot(v, onNormal) / sq);
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    /// Unsigned angle in degrees.
    static float Angle(Vector3 from, Vector3 to) {
        float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the cosine slightly past 1 or -1, where acos would return NaN; hence
        // the clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // The axis supplies only the sign, so its length does not matter. From Right to Up about
    // Forward is +90, and about Back it is -90. Where the dot product is zero, as for opposite
    // vectors, the angle stays positive.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0 ? -a : a;
    }
};
inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    bool operator==(Vector4 o) const {
        Vector4 d = *this - o;
        return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 1e-10f;
    }
};

// The integer vectors compare exactly, unlike the float ones.
struct Vector2Int {
    int x = 0, y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
};
struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vector3Int&) const = default;
};

// Holds a rotation as a unit quaternion, identity by default. Rotating a vector, comparing and
// slerping assume unit length and do not check it, so normalise values built from raw components
// first.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // The right operand acts first: (a * b) * v equals a * (b * v). Swapping the operands
    // generally gives a different rotation.
    Quaternion operator*(Quaternion r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vector3 q{x, y, z};
        // Cheaper than two quaternion products. A 90-degree turn about y applied to (0, 0, 1) has
        // t = (1.414, 0, 0); t * w adds (1, 0, 0), the last cross product adds (0, 0, -1), and the
        // result is (1, 0, 0).
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    /// Same rotation (q and -q are equal), approximately.
    bool operator==(Quaternion o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }

    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    Quaternion Normalized() const {
        float m = std::sqrt(Dot(*this, *this));
        return m < Mathf::Epsilon ? Identity() : Quaternion{x / m, y / m, z / m, w / m};
    }
    // The conjugate divided by the squared length, so it undoes a quaternion that is not unit
    // length as well. A zero quaternion has no inverse and gives identity.
    static Quaternion Inverse(Quaternion q) {
        float n = Dot(q, q);
        if (n < Mathf::Epsilon) return Identity();
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 a = axis.Normalized();
        // A quaternion stores half the angle: 90 degrees about y gives (0, 0.7071, 0, 0.7071). The
        // axis may have other lengths than 1, but must be longer than 1e-5 to survive Normalized.
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
               AngleAxis(zDeg, Vector3::Forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    /// Euler angles in degrees, each in [0, 360). At x = +-90 (gimbal lock) y carries the whole turn
    /// about the vertical and z is 0.
    Vector3 EulerAngles() const;
    // Builds an orthonormal frame whose z axis is forward and whose y axis is as near to up as
    // that allows, then converts the frame to a quaternion. A zero forward gives identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up()) {
        Vector3 f = forward.Normalized();
        if (f.SqrMagnitude() < 1e-12f) return Identity();
        Vector3 r = Vector3::Cross(up, f);
        // up is parallel to forward (or zero), so it cannot fix the roll. World up replaces it
        // unless forward is itself nearly vertical; then the x axis does, which cannot be parallel
        // to it.
        if (r.SqrMagnitude() < 1e-12f)
            r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Right(), f);
        r = r.Normalized();
        Vector3 u = Vector3::Cross(f, r);
        // Rotation matrix with columns r, u, f.
        float m00 = r.x, m01 = u.x, m02 = f.x;
        float m10 = r.y, m11 = u.y, m12 = f.y;
        float m20 = r.z, m21 = u.z, m22 = f.z;
        float tr = m00 + m11 + m22;
        Quaternion q;
        // s is four times the component being divided out. The branches choose a component that is
        // well away from zero, since dividing by a tiny s would magnify rounding. Looking along
        // (0, 0, -1) has trace -1 and m11 = 1, so the y branch runs with s = 4 and gives (0, 1, 0,
        // 0), a half turn about y.
        if (tr > 0) {
            float s = std::sqrt(tr + 1.0f) * 2.0f;
            q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
        } else if (m00 > m11 && m00 > m22) {
            float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
            q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
        } else if (m11 > m22) {
            float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
            q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
        } else {
            float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
            q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
        }
        return q.Normalized();
    }
    // Gives the shortest turn that takes one direction onto the other; the lengths do not matter.
    // A zero vector makes both the dot and cross products zero, which ends as identity.
    static Quaternion FromToRotation(Vector3 from, Vector3 to) {
        Vector3 f = from.Normalized(), t = to.Normalized();
        float d = Vector3::Dot(f, t);
        if (d > 0.999999f) return Identity();
        // For opposite directions the cross product vanishes and names no axis, so a perpendicular
        // one is picked: from the x axis, or from the y axis when f itself lies along x.
        if (d < -0.999999f) {
            Vector3 axis = Vector3::Cross(Vector3::Right(), f);
            if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), f);
            return AngleAxis(180.0f, axis);
        }
        Vector3 c = Vector3::Cross(f, t);
        // The cross product has length sin(angle) and 1 + d is 1 + cos(angle); their ratio is
        // tan(angle / 2), so normalising gives the half-angle form without trigonometry. Right to
        // Up gives (0, 0, 1, 1), a 90-degree turn about z.
        return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
    }
    static float Angle(Quaternion a, Quaternion b) {
        // The dot product is the cosine of half the angle, and its absolute value treats q and -q
        // as one rotation. Above 1 - 1e-6, about 0.16 degrees, the result is reported as exactly
        // 0.
        float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
        float d = Dot(a, b);
        // b and -b are the same rotation, but the one with a positive dot product lies on the
        // shorter arc. Without the flip the blend could turn the long way round.
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // Below about 3.6 degrees of rotation sin(th) gets small and the division loses precision,
        // so a straight blend followed by normalising stands in; over so short an arc the
        // difference is negligible.
        if (d > 0.9995f) {
            return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                              a.w + (b.w - a.w) * t}
                .Normalized();
        }
        float th = std::acos(d);
        float s = std::sin(th);
        // Sine weights keep the turning speed even: a third of the way through a 90-degree turn is
        // 30 degrees.
        float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
        return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
            .Normalized();
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // The same as Slerp, so it costs the same and also turns at an even speed.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Slerp(a, b, t); }
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
        float angle = Angle(from, to);
        // Angle reports 0 for nearly equal rotations, which both avoids the division and snaps to
        // the target. Otherwise 90 degrees apart with maxDegrees 30 gives t = 1/3.
        if (angle == 0.0f) return to;
        return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
    }
};

// Channels are floats, nominally 0 to 1, and the arithmetic does not clamp them. The default is
// opaque black, and scaling by a number scales alpha along with the colour.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(Color o) const {
        Color d = *this - o;
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-9f;
    }
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return x + (y - x) * t;
    }
    static Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    /// From 8-bit channels.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color HSVToRGB(float h, float s, float v) {
        // The hue is a fraction of a turn and wraps, then splits into six sectors with f the
        // position inside one. Hue 0.5 with s = v = 1 gives h = 3, f = 0, p = 0 and q = 1, so case
        // 3 returns (0, 1, 1), cyan.
        h = Mathf::Repeat(h, 1.0f) * 6.0f;
        int i = static_cast<int>(std::floor(h));
        float f = h - static_cast<float>(i);
        float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        // The remainder sends a hue that rounded up to 6 back to the red sector.
        switch (i % 6) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
        }
    }
    static void RGBToHSV(Color c, float& h, float& s, float& v) {
        float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
        v = mx;
        float d = mx - mn;
        s = mx > 0 ? d / mx : 0;
        // Grey has no hue, so 0 is reported and the divisions by d below are skipped.
        if (d <= 0) {
            h = 0;
            return;
        }
        // The largest channel picks the sector and the other two the offset in it. Cyan (0, 1, 1)
        // takes the green case: 1 + 2 = 3, or 0.5 after dividing by 6. The extra 6 for red keeps
        // hues on the blue side positive: magenta gives -1 + 6 = 5.
        if (mx == c.r)
            h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
        else if (mx == c.g)
            h = (c.b - c.r) / d + 2.0f;
        else
            h = (c.r - c.g) / d + 4.0f;
        h /= 6.0f;
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 size() const { return {width, height}; }
    // The low edges are inside and the high edges outside, so a point on the border between two
    // adjoining rectangles belongs to one of them. A zero or negative size contains nothing.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

/// Axis-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 extents; // half size
    Bounds() = default;
    // Takes the full size and stores half of it. A default Bounds is a point at the origin, so
    // growing one with Encapsulate also takes in the origin; start from the first point instead.
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Both faces count as inside, unlike Rect::Contains. Intersects likewise accepts boxes that
    // merely touch.
    bool Contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    void Encapsulate(Vector3 p) {
        // Both corners are worked out before center changes, because min() and max() depend on it.
        // A size-2 box at the origin extended to (3, 0, 0) gets center (1, 0, 0) and extents (2,
        // 1, 1).
        Vector3 a = Vector3::Min(min(), p), b = Vector3::Max(max(), p);
        center = (a + b) * 0.5f;
        extents = (b - a) * 0.5f;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
};

/// Column-major 4x4 matrix (m[col][row]), for cameras and transforms.
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Matrix4x4 Identity() { return {}; }
    // Get and Set take row then column and swap them for storage, so code that indexes m directly
    // must put the column first.
    float Get(int row, int col) const { return m[col][row]; }
    void Set(int row, int col, float v) { m[col][row] = v; }
    // With SSE2 a column's four rows go in the lanes of one register. Each lane does the scalar
    // form's operations in its order (the sum starts at zero and adds the products left to right),
    // so the results are the same bit for bit; the UI's layout pass runs these for every element.
    Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
#if defined(__SSE2__)
        // Column c of the product is a blend of these four left-hand columns, weighted by column c
        // of o. The unaligned loads are needed because m has no 16-byte alignment guarantee.
        const __m128 a0 = _mm_loadu_ps(m[0]), a1 = _mm_loadu_ps(m[1]), a2 = _mm_loadu_ps(m[2]),
                     a3 = _mm_loadu_ps(m[3]);
        for (int c = 0; c < 4; ++c) {
            __m128 s = _mm_setzero_ps();
            s = _mm_add_ps(s, _mm_mul_ps(a0, _mm_set1_ps(o.m[c][0])));
            s = _mm_add_ps(s, _mm_mul_ps(a1, _mm_set1_ps(o.m[c][1])));
            s = _mm_add_ps(s, _mm_mul_ps(a2, _mm_set1_ps(o.m[c][2])));
            s = _mm_add_ps(s, _mm_mul_ps(a3, _mm_set1_ps(o.m[c][3])));
            _mm_storeu_ps(r.m[c], s);
        }
#else
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += Get(rr, k) * o.Get(k, c);
                r.Set(rr, c, s);
            }
#endif
        return r;
    }
    // Treats p as having w = 1, so the translation column is added in full.
    Vector3 MultiplyPoint(Vector3 p) const {
#if defined(__SSE2__)
        __m128 v = _mm_mul_ps(_mm_loadu_ps(m[0]), _mm_set1_ps(p.x));
        v = _mm_add_ps(v, _mm_mul_ps(_mm_loadu_ps(m[1]), _mm_set1_ps(p.y)));
        v = _mm_add_ps(v, _mm_mul_ps(_mm_loadu_ps(m[2]), _mm_set1_ps(p.z)));
        v = _mm_add_ps(v, _mm_loadu_ps(m[3]));
        // _mm_store_ps requires a 16-byte aligned target.
        alignas(16) float out[4];
        _mm_store_ps(out, v);
        const float x = out[0], y = out[1], z = out[2], w = out[3];
#else
        float x = Get(0, 0) * p.x + Get(0, 1) * p.y + Get(0, 2) * p.z + Get(0, 3);
        float y = Get(1, 0) * p.x + Get(1, 1) * p.y + Get(1, 2) * p.z + Get(1, 3);
        float z = Get(2, 0) * p.x + Get(2, 1) * p.y + Get(2, 2) * p.z + Get(2, 3);
        float w = Get(3, 0) * p.x + Get(3, 1) * p.y + Get(3, 2) * p.z + Get(3, 3);
#endif
        // Affine matrices give w = 1 and skip the divide; a projection needs it. When w is 0 the
        // undivided values are returned instead of infinities.
        return w != 0 && w != 1 ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
    }
    // For directions: translation and the perspective divide are left out, but scale still
    // applies, so the length may change.
    Vector3 MultiplyVector(Vector3 v) const {
        return {Get(0, 0) * v.x + Get(0, 1) * v.y + Get(0, 2) * v.z,
                Get(1, 0) * v.x + Get(1, 1) * v.y + Get(1, 2) * v.z,
                Get(2, 0) * v.x + Get(2, 1) * v.y + Get(2, 2) * v.z};
    }
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        Matrix4x4 r;
        // The columns are the scaled axes after rotation, so a point is scaled, then rotated, then
        // moved: with t = (5, 0, 0), no rotation and scale 2, (1, 0, 0) goes to (7, 0, 0). The
        // bottom row keeps its 0, 0, 0, 1 from the default matrix.
        Vector3 cx = q * Vector3{s.x, 0, 0}, cy = q * Vector3{0, s.y, 0}, cz = q * Vector3{0, 0, s.z};
        r.Set(0, 0, cx.x);
        r.Set(1, 0, cx.y);
        r.Set(2, 0, cx.z);
        r.Set(0, 1, cy.x);
        r.Set(1, 1, cy.y);
        r.Set(2, 1, cy.z);
        r.Set(0, 2, cz.x);
        r.Set(1, 2, cz.y);
        r.Set(2, 2, cz.z);
        r.Set(0, 3, t.x);
        r.Set(1, 3, t.y);
        r.Set(2, 3, t.z);
        return r;
    }
    Matrix4x4 Inverse() const;
};

} // namespace engine
