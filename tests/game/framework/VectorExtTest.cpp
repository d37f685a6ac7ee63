/*
 * Checks the VectorExt helpers against results worked out by hand, and the random rotation against
 * the engine's own seeded generator. Only the random test creates an Engine; the other helpers are
 * called on plain vectors.
 */
#include "game/framework/VectorExt.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using namespace StudioZorvik;
using engine::Vector2;
using engine::Vector3;

namespace {
void ExpectVec(Vector2 a, Vector2 b) {
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
}
// An absolute tolerance, unlike the Vector2 overload, whose float comparison scales with the size
// of the values.
void ExpectVec(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}
} // namespace

TEST(VectorExt, AnglesRoundingAndInterpolation) {
    // A zero vector has no direction; the angle is 0, not NaN.
    EXPECT_EQ(VectorExt::Angle(Vector2{1, 0}, Vector2{0, 0}), 0.0f);
    EXPECT_NEAR(VectorExt::Angle(Vector2{1, 0}, Vector2{-1, 0}), 180.0f, 1e-4f);
    EXPECT_NEAR(VectorExt::Angle(Vector2{1, 0}, Vector2{0, 5}), 90.0f, 1e-4f);

    // Halves go to the even neighbour: 2.5 gives 2 and -3.5 gives -4.
    ExpectVec(VectorExt::Round(Vector2{2.5f, -3.5f}), {2, -4});
    ExpectVec(VectorExt::Round(Vector2{2.6f, -2.4f}), {3, -2});
    ExpectVec(VectorExt::Round(Vector2{0.5f, 1.5f}), {0, 2});
    ExpectVec(VectorExt::Round(Vector3{-2.5f, 0.49f, 7}), {-2, 0, 7});

    // The factor is clamped to 0..1, so 1.5 lands on the end and -1 on the start.
    ExpectVec(VectorExt::LerpTo(Vector2{0, 0}, Vector2{2, 4}, 1.5f), {2, 4});
    ExpectVec(VectorExt::LerpTo(Vector2{1, 1}, Vector2{2, 4}, -1), {1, 1});
    // Too short to normalise, so the result is zero and not a unit vector.
    ExpectVec(VectorExt::Normalized(Vector2{0.000001f, 0}), {0, 0});
    ExpectVec(VectorExt::Normalized(Vector2{3, 4}), {0.6f, 0.8f});
    ExpectVec(VectorExt::Divide(Vector2{1, 6}, Vector2{4, 3}), {0.25f, 2});

    // Direction and length are blended separately: 45 degrees between the axes, and length 1.5
    // between 1 and 2.
    ExpectVec(VectorExt::SlerpTo(Vector3{1, 0, 0}, Vector3{0, 2, 0}, 0.5f),
              Vector3{std::sqrt(0.5f), std::sqrt(0.5f), 0} * 1.5f);
    ExpectVec(VectorExt::SlerpTo(Vector3{1, 0, 0}, Vector3{0, 2, 0}, 3), {0, 2, 0});
    // Opposite vectors have no single arc between them, so only the length is checked.
    EXPECT_NEAR(VectorExt::SlerpTo(Vector3{1, 0, 0}, Vector3{-1, 0, 0}, 0.5f).Magnitude(), 1.0f, 1e-5f);
}

TEST(VectorExt, ComponentsEqualityAndSwizzles) {
    ExpectVec(VectorExt::Reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0});
    ExpectVec(VectorExt::SetY(Vector3{1, 2, 3}, 9), {1, 9, 3});
    ExpectVec(VectorExt::AddY(Vector3{1, 2, 3}, 1), {1, 3, 3});
    ExpectVec(VectorExt::SetY(Vector2{1, 2}, 9), {1, 9});
    ExpectVec(VectorExt::ReturnMultByCoeff2D({1, 2, 3}, 2), {2, 4, 3});
    ExpectVec(VectorExt::ReturnMultByCoeffXY({1, 2, 3}, Vector2{3, 4}), {3, 8, 3});

    EXPECT_TRUE(VectorExt::SafeEqual({0, 0, 0}, {0.009f, 0, 0}));
    EXPECT_FALSE(VectorExt::SafeEqual({0, 0, 0}, {0.011f, 0, 0}));

    // The letters name the source of each output component: (2, 3) as Y0X is (3, 0, 2).
    ExpectVec(VectorExt::ToY0X(Vector2{2, 3}), {3, 0, 2});
    ExpectVec(VectorExt::To1YX(Vector2{2, 3}), {1, 3, 2});
    ExpectVec(VectorExt::ToXY0(Vector2{2, 3}), {2, 3, 0});
    ExpectVec(VectorExt::ToZX(Vector3{1, 2, 3}), {3, 1});
    ExpectVec(VectorExt::To1Y(Vector3{1, 2, 3}), {1, 2});
}

TEST(VectorExt, RandomRotationIsWholeDegreesBelow360) {
    engine::Engine eng;
    engine::Random::InitState(11);
    const int x = engine::Random::Range(0, 360), y = engine::Random::Range(0, 360),
              z = engine::Random::Range(0, 360);
    // The same seed restarts the sequence, so the rotation must repeat the three draws above.
    engine::Random::InitState(11);
    ExpectVec(VectorExt::RandomRotation(), {float(x), float(y), float(z)}); // drawn x, y, z in order
    for (int i = 0; i < 500; ++i) {
        Vector3 r = VectorExt::RandomRotation();
        for (float c : {r.x, r.y, r.z}) {
            EXPECT_GE(c, 0.0f);
            EXPECT_LT(c, 360.0f);
            EXPECT_EQ(c, std::floor(c));
        }
    }
}
