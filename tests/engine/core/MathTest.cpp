/*
 * Checks quaternion, Euler and matrix maths against hand-worked results and against the plain
 * formulas. The quaternion tests compare rotations by what they do to the forward and up vectors,
 * since different angle triples can describe the same turn. The matrix tests use two standards:
 * inverses and sample points are held to a tolerance, while products and transformed points must
 * match a reference sum computed in the test, bit for bit.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

// Compares component by component, so eps bounds the error on each axis rather than the distance
// between the points.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathQuaternion, EulerAnglesRoundTripIncludingGimbalLock) {
    const Vector3 cases[] = {{0, 0, 0},   {10, 20, 30}, {-45, 170, -10}, {89.9f, 40, 25},
                             {90, 30, 0}, {90, 30, 45}, {-90, 10, 20},   {270, 0, 0},
                             {0, 359, 0}, {45, 45, 45}, {-89.5f, 0, 80}, {180, 0, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        SCOPED_TRACE(testing::Message() << "euler (" << e.x << "," << e.y << "," << e.z << ") came back as ("
                                        << back.x << "," << back.y << "," << back.z << ")");
        // The angles need not come back as they went in: -45 has to return as 315 to fall in [0,
        // 360). Rebuilding a rotation from them and turning two axes tests the rotation itself,
        // with a looser tolerance because errors near x = 90 grow in the round trip.
        Quaternion again = Quaternion::Euler(back);
        ExpectNear(again * Vector3::Forward(), q * Vector3::Forward(), 5e-4f);
        ExpectNear(again * Vector3::Up(), q * Vector3::Up(), 5e-4f);
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
    ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30});
    // Here y - z is 30 - 45 = -15, which wraps to 345, and z is reported as 0.
    ExpectNear(Quaternion::Euler(90, 30, 45).EulerAngles(), {90, 345, 0}); // at x = 90 only y - z is defined
}

TEST(MathQuaternion, EulerOrderAndLookRotation) {
    // z first, then x, then y.
    Quaternion q = Quaternion::Euler(90, 90, 0);
    // The x turn takes forward (0, 0, 1) to (0, -1, 0), which lies on the y axis, so the y turn
    // leaves it there. With y first the result would be (1, 0, 0).
    ExpectNear(q * Vector3::Forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), {1, 0, 0});
    const Vector3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0.001f}};
    for (Vector3 d : dirs) {
        Quaternion look = Quaternion::LookRotation(d);
        ExpectNear(look * Vector3::Forward(), d.Normalized());
        // For a direction straight up or almost straight down, level has no useful meaning, so
        // only the forward axis is checked there.
        if (std::fabs(d.Normalized().y) < 0.99f) {
            EXPECT_NEAR((look * Vector3::Right()).y, 0.0f, 1e-4f) << "stays level";
            EXPECT_GT((look * Vector3::Up()).y, 0.0f);
        }
    }
    // The second argument is the up hint: looking along z with x as up rolls the view a quarter
    // turn.
    Quaternion rolled = Quaternion::LookRotation({0, 0, 1}, {1, 0, 0});
    ExpectNear(rolled * Vector3::Up(), {1, 0, 0});
}

TEST(MathMatrix, InverseAndTransformPoint) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(30, 60, 10), {2, 3, 0.5f});
    Matrix4x4 id = m * m.Inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(id.Get(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    Vector3 p{4, -1, 2};
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    // Scale first, then turn, then move: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (3, 0,
    // 0).
    ExpectNear(Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2}).MultiplyPoint({0, 0, 1}),
               {3, 0, 0});
    Matrix4x4 singular = Matrix4x4::TRS({}, Quaternion::Identity(), {0, 1, 1});
    EXPECT_EQ(singular.Inverse().Get(0, 0), 0.0f) << "no infinities from a zero scale";
}

// Products and points are the written row-by-column sums to the last bit, however they are computed:
// turned, scaled, flattened and projective matrices, with negative zeros and tiny values.
TEST(MathMatrix, ProductsAndPointsAreTheSumsBitForBit) {
    // Comparing bits tells -0.0 from 0.0, which == treats as equal.
    auto sameBits = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    Matrix4x4 projective;
    const float rows[4][4] = {
        {1.3f, 0, -0.2f, 0}, {0, 1.7f, 0.1f, 0}, {0, 0, -1.002f, -0.2f}, {0.01f, 0, -1, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            projective.Set(r, c, rows[r][c]);
    const std::vector<Matrix4x4> matrices = {
        Matrix4x4::Identity(),
        Matrix4x4::TRS({1, -0.0f, 3}, Quaternion::Euler(30, 60, 10), {2, 3, 0.5f}),
        Matrix4x4::TRS({-7e5f, 2e-30f, 0.25f}, Quaternion::Euler(-80, 5, 170), {-1, 1, 1e-3f}),
        Matrix4x4::TRS({}, Quaternion::Identity(), {0, 1, 1}),
        projective,
    };
    const Vector3 points[] = {{0, 0, 0}, {-0.0f, 2, -0.0f}, {4, -1, 2}, {1e-20f, 3e6f, -0.5f}};
    for (const Matrix4x4& a : matrices)
        for (const Matrix4x4& b : matrices) {
            const Matrix4x4 product = a * b;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) {
                    // Float addition is not associative, so the order of the terms matters as well
                    // as their values. Starting from +0 also turns a sum made up of negative zeros
                    // into +0.
                    float sum = 0;
                    for (int k = 0; k < 4; ++k)
                        sum += a.Get(r, k) * b.Get(k, c);
                    EXPECT_TRUE(sameBits(product.Get(r, c), sum)) << r << "," << c;
                }
        }
    for (const Matrix4x4& a : matrices)
        for (Vector3 p : points) {
            float v[4];
            for (int r = 0; r < 4; ++r)
                v[r] = a.Get(r, 0) * p.x + a.Get(r, 1) * p.y + a.Get(r, 2) * p.z + a.Get(r, 3);
            // The divide is skipped for w of 0 and 1. With the projective matrix the origin gives
            // w = 0 and stays undivided, while (4, -1, 2) gives 0.04 - 2 = -1.96 and is divided.
            const float w = v[3];
            const Vector3 expected =
                w != 0 && w != 1 ? Vector3{v[0] / w, v[1] / w, v[2] / w} : Vector3{v[0], v[1], v[2]};
            const Vector3 got = a.MultiplyPoint(p);
            EXPECT_TRUE(sameBits(got.x, expected.x) && sameBits(got.y, expected.y) &&
                        sameBits(got.z, expected.z));
        }
}

} // namespace
