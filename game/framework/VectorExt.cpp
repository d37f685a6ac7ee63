/*
 * Computes the vector results that need trigonometry or random numbers. Each works from its
 * arguments alone, except RandomRotation, which ignores its argument and advances the engine's
 * shared generator.
 */
#include "game/framework/VectorExt.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace StudioZorvik {

using engine::Vector2;
using engine::Vector3;

float VectorExt::Angle(Vector2 me, Vector2 other) {
    const float s = std::sqrt(me.SqrMagnitude() * other.SqrMagnitude());
    // Guards the division below: a zero vector makes s zero.
    if (s < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp.
    return std::acos(std::clamp(Dot(me, other) / s, -1.0f, 1.0f)) * 57.29578f;
}

Vector3 VectorExt::SlerpTo(Vector3 me, Vector3 towards, float t) {
    t = engine::Mathf::Clamp01(t);
    const float la = me.Magnitude();
    const float lb = towards.Magnitude();
    // A near-zero vector has no direction to turn, so blend linearly.
    if (la < 1e-6f || lb < 1e-6f) return LerpTo(me, towards, t);
    const Vector3 a = me / la;
    const Vector3 b = towards / lb;
    const float length = la + (lb - la) * t;
    const float dot = std::clamp(Dot(a, b), -1.0f, 1.0f);
    const float theta = std::acos(dot);
    // Nearly parallel: sin(theta), the divisor below, would be close to zero.
    if (theta < 1e-5f) return LerpTo(me, towards, t);
    Vector3 dir;
    if (dot < -0.99999f) {
        // Opposite directions: turn about any axis perpendicular to them.
        Vector3 axis = Vector3::Cross(a, Vector3::Right());
        // When a lies along the x axis, the first cross product vanishes.
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::Up());
        dir = engine::Quaternion::AngleAxis(theta * t * 57.29578f, axis.Normalized()) * a;
    } else {
        const float s = std::sin(theta);
        dir = a * (std::sin((1.0f - t) * theta) / s) + b * (std::sin(t * theta) / s);
    }
    // Renormalizing removes rounding drift, so length alone sets the result's size.
    return dir.Normalized() * length;
}

Vector3 VectorExt::RandomRotation(Vector3) {
    const float x = static_cast<float>(engine::Random::Range(0, 360));
    const float y = static_cast<float>(engine::Random::Range(0, 360));
    const float z = static_cast<float>(engine::Random::Range(0, 360));
    return {x, y, z};
}

} // namespace StudioZorvik
