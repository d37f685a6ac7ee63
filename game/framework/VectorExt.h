/*
 * Vectors come in by value and results go out as new values, so a caller has to use the return
 * value; its own vector never changes. The 2- and 3-component versions share names, and the
 * argument type picks the overload. Short functions are inline so that many sources can include
 * them, while the angle, spherical and random ones are only declared here. The swizzles at the end
 * are generated by macros that are undefined again afterwards, so only the functions reach the
 * including file.
 */
#pragma once
// Pure functions on 2- and 3-component vectors: copies with one component replaced or shifted,
// component-wise arithmetic and rounding, distances, angles, clamped interpolation, a tolerant
// equality, a random rotation, and swizzles (ToXY0, To1YX, ToXZ ...) between the two kinds.

#include "engine/core/Math.h"

namespace StudioZorvik::VectorExt {

using engine::Vector2;
using engine::Vector3;

// --- 2 components ---
inline Vector2 SetX(Vector2 target, float x) {
    return {x, target.y};
}
inline Vector2 SetY(Vector2 target, float y) {
    return {target.x, y};
}
// Same result as SetX; the caller's vector is not modified.
inline Vector2 ReturnX(Vector2 target, float xValue) {
    return SetX(target, xValue);
}
inline Vector2 AddX(Vector2 me, float v) {
    return {me.x + v, me.y};
}
inline Vector2 AddY(Vector2 me, float v) {
    return {me.x, me.y + v};
}
inline Vector2 Abs(Vector2 me) {
    return {std::fabs(me.x), std::fabs(me.y)};
}
// Rounds towards positive infinity, so -1.5 becomes -1.
inline Vector2 Ceil(Vector2 me) {
    return {std::ceil(me.x), std::ceil(me.y)};
}
// Rounds towards negative infinity, so -1.5 becomes -2, not -1.
inline Vector2 Floor(Vector2 me) {
    return {std::floor(me.x), std::floor(me.y)};
}
/// To the nearest integer, halves to the even neighbour.
inline Vector2 Round(Vector2 me) {
    // nearbyint follows the current floating-point rounding mode; under the default one 2.5 gives
    // 2 and 3.5 gives 4.
    return {std::nearbyint(me.x), std::nearbyint(me.y)};
}
inline Vector2 Multiply(Vector2 me, Vector2 o) {
    return {me.x * o.x, me.y * o.y};
}
inline Vector2 Divide(Vector2 me, Vector2 o) {
    // Multiplies by the reciprocal, so the last bit can differ from a direct division. Components
    // of o must be nonzero: there is no check, and a zero yields infinity or NaN under IEEE
    // arithmetic.
    return {me.x * (1.0f / o.x), me.y * (1.0f / o.y)};
}
// Angle divides this by the product of the lengths to get the cosine.
inline float Dot(Vector2 me, Vector2 o) {
    return me.x * o.x + me.y * o.y;
}
// Avoids the square root; compare it with a squared radius. From (0, 0) to (3, 4) it gives 25,
// where Distance gives 5.
inline float DistanceSqr(Vector2 me, Vector2 o) {
    return (me - o).SqrMagnitude();
}
inline float Distance(Vector2 me, Vector2 o) {
    return (me - o).Magnitude();
}
inline float SqrMagnitude(Vector2 me) {
    return me.SqrMagnitude();
}
inline float Magnitude(Vector2 me) {
    return me.Magnitude();
}
inline Vector2 Normalized(Vector2 me) {
    return me.Normalized();
}
/// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
float Angle(Vector2 me, Vector2 other);
inline Vector2 LerpTo(Vector2 me, Vector2 towards, float t) {
    return me + (towards - me) * engine::Mathf::Clamp01(t);
}
// Not normalized: the length of the result is the distance between the points.
inline Vector2 Towards(Vector2 from, Vector2 to) {
    return to - from;
}

// --- 3 components ---
inline Vector3 SetX(Vector3 target, float x) {
    return {x, target.y, target.z};
}
inline Vector3 SetY(Vector3 target, float y) {
    return {target.x, y, target.z};
}
inline Vector3 SetZ(Vector3 target, float z) {
    return {target.x, target.y, z};
}
inline Vector3 AddX(Vector3 me, float v) {
    return {me.x + v, me.y, me.z};
}
inline Vector3 AddY(Vector3 me, float v) {
    return {me.x, me.y + v, me.z};
}
inline Vector3 AddZ(Vector3 me, float v) {
    return {me.x, me.y, me.z + v};
}
// The argument's value is ignored.
inline Vector3 Zero(Vector3) {
    return {0, 0, 0};
}
inline Vector3 Abs(Vector3 me) {
    return {std::fabs(me.x), std::fabs(me.y), std::fabs(me.z)};
}
inline Vector3 Ceil(Vector3 me) {
    return {std::ceil(me.x), std::ceil(me.y), std::ceil(me.z)};
}
inline Vector3 Floor(Vector3 me) {
    return {std::floor(me.x), std::floor(me.y), std::floor(me.z)};
}
// Halves go to the even neighbour here too, as in the 2-component version.
inline Vector3 Round(Vector3 me) {
    return {std::nearbyint(me.x), std::nearbyint(me.y), std::nearbyint(me.z)};
}
inline Vector3 Multiply(Vector3 me, Vector3 o) {
    return {me.x * o.x, me.y * o.y, me.z * o.z};
}
inline float Dot(Vector3 me, Vector3 o) {
    return me.x * o.x + me.y * o.y + me.z * o.z;
}
// Order matters: swapping the arguments flips the sign of the result.
inline Vector3 Cross(Vector3 me, Vector3 o) {
    return Vector3::Cross(me, o);
}
inline float DistanceSqr(Vector3 me, Vector3 o) {
    return (me - o).SqrMagnitude();
}
inline float Distance(Vector3 me, Vector3 o) {
    return (me - o).Magnitude();
}
inline float SqrMagnitude(Vector3 me) {
    return me.SqrMagnitude();
}
inline float Magnitude(Vector3 me) {
    return me.Magnitude();
}
inline Vector3 Normalized(Vector3 me) {
    return me.Normalized();
}
// Moves along the straight line, so the length can dip midway between two directions. SlerpTo
// falls back to this when a vector is nearly zero or the directions nearly match.
inline Vector3 LerpTo(Vector3 me, Vector3 towards, float t) {
    return me + (towards - me) * engine::Mathf::Clamp01(t);
}
/// Spherical interpolation: the direction turns and the length blends, t clamped to 0..1.
Vector3 SlerpTo(Vector3 me, Vector3 towards, float t);
/// me - 2 dot(me, n) n, with the normal used as given.
inline Vector3 Reflect(Vector3 me, Vector3 byNormal) {
    // The normal should have unit length for a true mirror image. With me = (1, -1, 0) and normal
    // (0, 1, 0) the dot product is -1, so twice the normal is added and the result is (1, 1, 0). A
    // normal of (0, 2, 0) would give (1, 7, 0).
    return me - byNormal * (2.0f * Dot(me, byNormal));
}
inline Vector3 Towards(Vector3 from, Vector3 to) {
    return to - from;
}
// Scales in the XY plane only; z passes through unchanged, so depth is kept.
inline Vector3 ReturnMultByCoeffXY(Vector3 me, float coeffX, float coeffY) {
    return {me.x * coeffX, me.y * coeffY, me.z};
}
inline Vector3 ReturnMultByCoeffXY(Vector3 me, Vector2 coeff) {
    return ReturnMultByCoeffXY(me, coeff.x, coeff.y);
}
// One factor for both x and y, with z still untouched.
inline Vector3 ReturnMultByCoeff2D(Vector3 me, float coeff) {
    return ReturnMultByCoeffXY(me, coeff, coeff);
}
/// Points closer than 0.01 count as equal.
inline bool SafeEqual(Vector3 a, Vector3 b) {
    // Works on the squared distance, so the limit is 0.01 squared. The comparison is strict, and
    // NaN in a component makes it false. Equality does not chain: x values 0, 0.006 and 0.012
    // match their neighbours, but the first and last differ.
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    const float sqr = dx * dx + dy * dy + dz * dz;
    return static_cast<double>(sqr) < 0.0001;
}
/// Whole degrees 0..359 per axis, drawn x, y, z from the engine's global generator.
Vector3 RandomRotation(Vector3 me = {});

// --- swizzles ---
#define ZORVIK_SWIZZLE_X(v) (v).x
#define ZORVIK_SWIZZLE_Y(v) (v).y
#define ZORVIK_SWIZZLE_Z(v) (v).z
// The constant selectors drop their argument, which lets a 0 or 1 stand in any position of a
// swizzle name.
#define ZORVIK_SWIZZLE_0(v) 0.0f
#define ZORVIK_SWIZZLE_1(v) 1.0f
// Each letter is pasted both into the function name and into a selector macro, so the name spells
// the output components in order. ToX0Y turns (3, 5) into (3, 0, 5). The parameter is marked
// maybe_unused because names made only of 0 and 1, such as To010, never read it.
#define ZORVIK_SWIZZLE3(a, b, c)                                                                             \
    inline Vector3 To##a##b##c([[maybe_unused]] Vector2 v) {                                                 \
        return {ZORVIK_SWIZZLE_##a(v), ZORVIK_SWIZZLE_##b(v), ZORVIK_SWIZZLE_##c(v)};                        \
    }
// The reverse direction, where Z can be selected as well: ToXZ turns (3, 9, 5) into (3, 5),
// dropping the height.
#define ZORVIK_SWIZZLE2(a, b)                                                                                \
    inline Vector2 To##a##b([[maybe_unused]] Vector3 v) {                                                    \
        return {ZORVIK_SWIZZLE_##a(v), ZORVIK_SWIZZLE_##b(v)};                                               \
    }

// The three-letter list covers all 64 combinations of X, Y, 0 and 1; the two-letter list after it
// covers all 25 of X, Y, Z, 0 and 1. A repeated entry would define the same function twice and
// fail to compile.
ZORVIK_SWIZZLE3(X, X, X)
ZORVIK_SWIZZLE3(X, X, Y)
ZORVIK_SWIZZLE3(X, X, 0)
ZORVIK_SWIZZLE3(X, X, 1)
ZORVIK_SWIZZLE3(X, Y, X)
ZORVIK_SWIZZLE3(X, Y, Y)
ZORVIK_SWIZZLE3(X, Y, 0)
ZORVIK_SWIZZLE3(X, Y, 1)
ZORVIK_SWIZZLE3(X, 0, X)
ZORVIK_SWIZZLE3(X, 0, Y)
ZORVIK_SWIZZLE3(X, 0, 0)
ZORVIK_SWIZZLE3(X, 0, 1)
ZORVIK_SWIZZLE3(X, 1, X)
ZORVIK_SWIZZLE3(X, 1, Y)
ZORVIK_SWIZZLE3(X, 1, 0)
ZORVIK_SWIZZLE3(X, 1, 1)
ZORVIK_SWIZZLE3(Y, X, X)
ZORVIK_SWIZZLE3(Y, X, Y)
ZORVIK_SWIZZLE3(Y, X, 0)
ZORVIK_SWIZZLE3(Y, X, 1)
ZORVIK_SWIZZLE3(Y, Y, X)
ZORVIK_SWIZZLE3(Y, Y, Y)
ZORVIK_SWIZZLE3(Y, Y, 0)
ZORVIK_SWIZZLE3(Y, Y, 1)
ZORVIK_SWIZZLE3(Y, 0, X)
ZORVIK_SWIZZLE3(Y, 0, Y)
ZORVIK_SWIZZLE3(Y, 0, 0)
ZORVIK_SWIZZLE3(Y, 0, 1)
ZORVIK_SWIZZLE3(Y, 1, X)
ZORVIK_SWIZZLE3(Y, 1, Y)
ZORVIK_SWIZZLE3(Y, 1, 0)
ZORVIK_SWIZZLE3(Y, 1, 1)
ZORVIK_SWIZZLE3(0, X, X)
ZORVIK_SWIZZLE3(0, X, Y)
ZORVIK_SWIZZLE3(0, X, 0)
ZORVIK_SWIZZLE3(0, X, 1)
ZORVIK_SWIZZLE3(0, Y, X)
ZORVIK_SWIZZLE3(0, Y, Y)
ZORVIK_SWIZZLE3(0, Y, 0)
ZORVIK_SWIZZLE3(0, Y, 1)
ZORVIK_SWIZZLE3(0, 0, X)
ZORVIK_SWIZZLE3(0, 0, Y)
ZORVIK_SWIZZLE3(0, 0, 0)
ZORVIK_SWIZZLE3(0, 0, 1)
ZORVIK_SWIZZLE3(0, 1, X)
ZORVIK_SWIZZLE3(0, 1, Y)
ZORVIK_SWIZZLE3(0, 1, 0)
ZORVIK_SWIZZLE3(0, 1, 1)
ZORVIK_SWIZZLE3(1, X, X)
ZORVIK_SWIZZLE3(1, X, Y)
ZORVIK_SWIZZLE3(1, X, 0)
ZORVIK_SWIZZLE3(1, X, 1)
ZORVIK_SWIZZLE3(1, Y, X)
ZORVIK_SWIZZLE3(1, Y, Y)
ZORVIK_SWIZZLE3(1, Y, 0)
ZORVIK_SWIZZLE3(1, Y, 1)
ZORVIK_SWIZZLE3(1, 0, X)
ZORVIK_SWIZZLE3(1, 0, Y)
ZORVIK_SWIZZLE3(1, 0, 0)
ZORVIK_SWIZZLE3(1, 0, 1)
ZORVIK_SWIZZLE3(1, 1, X)
ZORVIK_SWIZZLE3(1, 1, Y)
ZORVIK_SWIZZLE3(1, 1, 0)
ZORVIK_SWIZZLE3(1, 1, 1)

ZORVIK_SWIZZLE2(X, X)
ZORVIK_SWIZZLE2(X, Y)
ZORVIK_SWIZZLE2(X, Z)
ZORVIK_SWIZZLE2(X, 0)
ZORVIK_SWIZZLE2(X, 1)
ZORVIK_SWIZZLE2(Y, X)
ZORVIK_SWIZZLE2(Y, Y)
ZORVIK_SWIZZLE2(Y, Z)
ZORVIK_SWIZZLE2(Y, 0)
ZORVIK_SWIZZLE2(Y, 1)
ZORVIK_SWIZZLE2(Z, X)
ZORVIK_SWIZZLE2(Z, Y)
ZORVIK_SWIZZLE2(Z, Z)
ZORVIK_SWIZZLE2(Z, 0)
ZORVIK_SWIZZLE2(Z, 1)
ZORVIK_SWIZZLE2(0, X)
ZORVIK_SWIZZLE2(0, Y)
ZORVIK_SWIZZLE2(0, Z)
ZORVIK_SWIZZLE2(0, 0)
ZORVIK_SWIZZLE2(0, 1)
ZORVIK_SWIZZLE2(1, X)
ZORVIK_SWIZZLE2(1, Y)
ZORVIK_SWIZZLE2(1, Z)
ZORVIK_SWIZZLE2(1, 0)
ZORVIK_SWIZZLE2(1, 1)

#undef ZORVIK_SWIZZLE3
#undef ZORVIK_SWIZZLE2
#undef ZORVIK_SWIZZLE_X
#undef ZORVIK_SWIZZLE_Y
#undef ZORVIK_SWIZZLE_Z
#undef ZORVIK_SWIZZLE_0
#undef ZORVIK_SWIZZLE_1

} // namespace StudioZorvik::VectorExt
