#include "engine/tween/TweenPath.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TweenPath, LinearPathIsWalkedAtConstantSpeed) {
    std::vector<Vector3> pts{{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}; // lengths 1 and 3
    TweenPath path;
    path.Build(pts, PathType::Linear, 10);
    EXPECT_FLOAT_EQ(path.Length(), 4.0f);
    ExpectNear(path.Evaluate(0.0f), {0, 0, 0});
    ExpectNear(path.Evaluate(0.125f), {0.5f, 0, 0});
    ExpectNear(path.Evaluate(0.25f), {1, 0, 0});
    ExpectNear(path.Evaluate(0.625f), {1, 1.5f, 0});
    ExpectNear(path.Evaluate(1.0f), {1, 3, 0});
    ExpectNear(path.Evaluate(1.5f), {1, 3, 0}); // overshooting eases stay on the path
    ExpectNear(path.Evaluate(-0.5f), {0, 0, 0});
}

TEST(TweenPath, CatmullRomPassesThroughEveryPointInThreeDimensions) {
    std::vector<Vector3> pts{{0, 0, 0}, {1, 1, 1}, {2, 0, 2}, {3, 1, 0}};
    TweenPath path;
    path.Build(pts, PathType::CatmullRom, 20);
    // The curve is longer than the straight segments between the same points, but not by much.
    TweenPath straight;
    straight.Build(pts, PathType::Linear, 1);
    EXPECT_GT(path.Length(), straight.Length());
    EXPECT_LT(path.Length(), straight.Length() * 1.3f);
    // Each point lies on the curve: some progress reaches it.
    for (const Vector3& p : pts) {
        float best = 1e9f;
        for (int i = 0; i <= 2000; ++i)
            best = std::min(best, Vector3::Distance(path.Evaluate(i / 2000.0f), p));
        EXPECT_LT(best, 0.01f);
    }
    // Off the straight line between the middle points: a real curve, with depth.
    Vector3 mid = path.Evaluate(0.5f);
    EXPECT_GT(mid.z, 0.5f);
    ExpectNear(path.Evaluate(1.0f), pts.back());
}

TEST(TweenPath, ResolutionRefinesTheMeasuredLength) {
    std::vector<Vector3> pts{{0, 0, 0}, {1, 2, 0}, {3, -1, 0}, {4, 0, 0}};
    TweenPath coarse, fine, finest;
    coarse.Build(pts, PathType::CatmullRom, 1);
    fine.Build(pts, PathType::CatmullRom, 10);
    finest.Build(pts, PathType::CatmullRom, 200);
    EXPECT_LT(coarse.Length(), fine.Length());
    EXPECT_NEAR(fine.Length(), finest.Length(), finest.Length() * 0.01f);
}

TEST(TweenPath, SinglePointPathStaysThere) {
    std::vector<Vector3> pts{{2, 3, 4}};
    TweenPath path;
    path.Build(pts, PathType::CatmullRom, 10);
    ExpectNear(path.Evaluate(0.5f), {2, 3, 4});
    EXPECT_FLOAT_EQ(path.Length(), 0.0f);
}

} // namespace
