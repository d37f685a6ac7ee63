/*
 * Reads Euler angles back out of a quaternion and inverts a 4x4 matrix. Both routines work on
 * plain matrix entries, and both branch for the case where the usual formula breaks down: gimbal
 * lock in one, a determinant near zero in the other. Neither changes the object it is called on.
 */
#include "engine/core/Math.h"

namespace engine {

Vector3 Quaternion::EulerAngles() const {
    // Rotation = Ry * Rx * Rz, so with the matrix M of this rotation:
    //   M12 = -sin x,  (M10, M11) = cos x (sin z, cos z),  (M02, M22) = cos x (sin y, cos y).
    Quaternion q = Normalized();
    // These entry formulas hold for a unit quaternion, which is why q was normalised first.
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float cosX = std::sqrt(m10 * m10 + m11 * m11);
    // With a second argument that is not negative, atan2 keeps x within -90 to 90 and, unlike
    // asin, accepts a sine that rounding pushed slightly past 1.
    float ex = std::atan2(-m12, cosX) * Mathf::Rad2Deg;
    float ey, ez;
    if (cosX > 1e-4f) {
        ey = std::atan2(m02, m22) * Mathf::Rad2Deg;
        ez = std::atan2(m10, m11) * Mathf::Rad2Deg;
    } else {
        // Gimbal lock: only y - z (x = 90) or y + z (x = -90) is defined; put it all in y.
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        // At x = 90, m00 = cos(y - z) and m20 = -sin(y - z), so Euler(90, 30, 10) comes back as
        // (90, 20, 0): the same rotation with z folded into y.
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        ey = std::atan2(-m20, m00) * Mathf::Rad2Deg;
        ez = 0.0f;
    }
    // Brings -30 to 330, and snaps values just under 360 to 0 so that a tiny negative rounding
    // error does not read as almost a full turn.
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        if (a < 0) a += 360.0f;
        if (a >= 360.0f - 1e-4f) a = 0.0f;
        return a;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion on a flat row-major copy.
    float a[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[r * 4 + c] = Get(r, c);
    float inv[16];
    // inv becomes the adjugate: its entry (r, c) is the signed 3x3 minor left after removing row c
    // and column r. Swapping r and c is the transpose the inverse formula needs, so keep the index
    // pattern when editing a term.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first row. The cofactors of a[0] to a[3] sit at 0, 4, 8 and 12 because of
    // that transpose.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 result;
    // A uniform scale s has determinant s cubed: 0.001 gives 1e-9 and still inverts, while 1e-7
    // gives 1e-21 and counts as singular.
    if (std::fabs(det) < 1e-20f) {
        // Singular (a zero scale): no inverse exists; hand back zeros rather than infinities.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                result.Set(r, c, 0.0f);
        return result;
    }
    const float invDet = 1.0f / det;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.Set(r, c, inv[r * 4 + c] * invDet);
    return result;
}

} // namespace engine
