/*
 * Checks the easing function against known points of its curves, then its general rules: the
 * values at both ends, the mapping from stored numbers, and the effect of the extra parameters.
 * The table feeds one parameterized test, while the plain tests below sample the curves
 * themselves. No state is shared, so the tests can run in any order.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Here t is the share of the duration that has passed, from 0 to 1, not a time in seconds.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheCurveAtGivenTimes) {
    const EaseCase& c = GetParam();
    // The duration is 2 rather than 1, so an ease that forgot to divide by it would fail: t = 0.25
    // is passed as time 0.5 of 2.
    EXPECT_NEAR(EvaluateEase(c.ease, c.t * 2.0f, 2.0f), c.expected, 1e-4f)
        << "ease " << static_cast<int>(c.ease);
}

// The in-out rows sit at 0.25 or 0.75 where the middle would give 0.5 for any symmetric curve.
// InOutQuad gives 2 * 0.25^2 = 0.125 and, mirrored, 1 - 0.125 = 0.875. InBounce mirrors OutBounce,
// 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half of that. Unset is expected to match
// OutQuad, the default.
INSTANTIATE_TEST_SUITE_P(
    Standard, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::InSine, 0.5f, 0.292893f},
                      EaseCase{Ease::OutSine, 0.5f, 0.707107f}, EaseCase{Ease::InOutSine, 0.25f, 0.146447f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InQuart, 0.5f, 0.0625f},
                      EaseCase{Ease::OutQuart, 0.5f, 0.9375f}, EaseCase{Ease::InOutQuart, 0.25f, 0.03125f},
                      EaseCase{Ease::InQuint, 0.5f, 0.03125f}, EaseCase{Ease::OutQuint, 0.5f, 0.96875f},
                      EaseCase{Ease::InOutQuint, 0.25f, 0.015625f}, EaseCase{Ease::InExpo, 0.5f, 0.03125f},
                      EaseCase{Ease::OutExpo, 0.5f, 0.96875f}, EaseCase{Ease::InOutExpo, 0.25f, 0.015625f},
                      EaseCase{Ease::InCirc, 0.5f, 0.133975f}, EaseCase{Ease::OutCirc, 0.5f, 0.866025f},
                      EaseCase{Ease::InOutCirc, 0.25f, 0.0669873f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InOutBack, 0.5f, 0.5f},
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                      EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f}, EaseCase{Ease::Unset, 0.5f, 0.75f}));

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 1; i <= static_cast<int>(Ease::OutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(EvaluateEase(e, 0.0f, 1.5f), 0.0f, 1e-4f) << i;
        EXPECT_NEAR(EvaluateEase(e, 1.5f, 1.5f), 1.0f, 1e-4f) << i;
    }
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 0.0f, 0.0f), 1.0f); // no duration: already at the end
}

TEST(Ease, StoredNumbersMapOntoTheEnumAndUnknownOnesGiveTheDefault) {
    EXPECT_EQ(EaseFromIndex(1), Ease::Linear);
    EXPECT_EQ(EaseFromIndex(6), Ease::OutQuad);
    EXPECT_EQ(EaseFromIndex(27), Ease::OutBack);
    EXPECT_EQ(EaseFromIndex(30), Ease::OutBounce);
    EXPECT_EQ(EaseFromIndex(35), Ease::InOutFlash);
    // 36 is one past the last valid number and -1 lies below the first, so both ends of the range
    // check are covered.
    EXPECT_EQ(EaseFromIndex(36), DefaultEase);
    EXPECT_EQ(EaseFromIndex(-1), DefaultEase);
    EXPECT_EQ(DefaultEase, Ease::OutQuad);
}

TEST(Ease, OvershootAndAmplitudeChangeTheCurve) {
    // The overshoot of OutBack: its peak rises with the value.
    auto peak = [](float overshoot) {
        // The highest of 101 samples stands for the peak. They include the end, where the curve is
        // 1, so the result cannot drop below about 1.
        float best = 0.0f;
        for (int i = 0; i <= 100; ++i)
            best = std::max(best, EvaluateEase(Ease::OutBack, i / 100.0f, 1.0f, overshoot));
        return best;
    };
    EXPECT_GT(peak(3.0f), peak(DefaultOvershoot) + 0.05f);
    // With overshoot 0 the curve is 1 + (t - 1)^3, which rises to 1 without passing it.
    EXPECT_NEAR(peak(0.0f), 1.0f, 1e-4f); // no overshoot: a plain cubic out

    // Elastic: a larger amplitude swings further past the end.
    auto swing = [](float amplitude) {
        // The amplitude goes into the argument that OutBack uses for its overshoot; the period
        // follows it.
        float best = 0.0f;
        for (int i = 0; i <= 200; ++i)
            best = std::max(best, EvaluateEase(Ease::OutElastic, i / 200.0f, 1.0f, amplitude, 0.0f));
        return best;
    };
    EXPECT_GT(swing(1.0f), 1.1f);
    EXPECT_GT(swing(3.0f), swing(1.0f) + 0.2f);
}

TEST(Ease, FlashRunsBackAndForthTheGivenNumberOfTimes) {
    // Three flashes: up, down, up.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f / 6.0f, 1.0f, 3.0f), 0.5f, 1e-4f);
    // Each of the three runs lasts a third of the time: 1/6 is halfway up the first, 1/3 its top,
    // 1/2 halfway down the second, and 1 the top of the third.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f / 3.0f, 1.0f, 3.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, 1.0f, 3.0f), 0.5f, 1e-4f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f, 1.0f, 3.0f), 1.0f, 1e-4f);
    // An even count ends back at the start.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f, 1.0f, 2.0f), 0.0f, 1e-4f);
    // In and out shapes bend each flash.
    EXPECT_LT(EvaluateEase(Ease::InFlash, 1.0f / 6.0f, 1.0f, 3.0f), 0.5f);
    // At the same moment the plain flash gives exactly 0.5, so the in shape must lie below it and
    // the out shape above.
    EXPECT_GT(EvaluateEase(Ease::OutFlash, 1.0f / 6.0f, 1.0f, 3.0f), 0.5f);
    // A negative period fades the swing out.
    EXPECT_LT(EvaluateEase(Ease::Flash, 1.0f / 3.0f + 0.5f, 1.0f, 3.0f, -1.0f),
              EvaluateEase(Ease::Flash, 1.0f / 3.0f, 1.0f, 3.0f, -1.0f));
}

} // namespace
