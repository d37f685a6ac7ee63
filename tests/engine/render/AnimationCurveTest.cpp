/*
 * Checks AnimationCurve in three steps: evaluating between and beyond its keys, editing the keys,
 * and passing the curve through JSON. Evaluation relies on keys being sorted with no two at the
 * same time, which the editing test pins down through returned indices.
 */
#include "engine/render/AnimationCurve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndWrapModes) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Slopes 0 -> 2 over [0, 1]: h10 * 1 * 0 + h01 * 1 + h11 * 1 * 2 at t = 0.5 gives 0.5 - 0.25.
    AnimationCurve tangents({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 2, 0)});
    // An infinite out tangent turns the segment into a step: the value stays 1 right up to the
    // next key and becomes 5 exactly at time 1.
    AnimationCurve step({Keyframe(0, 1, 0, std::numeric_limits<float>::infinity()), Keyframe(1, 5)});
    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
    // Each side wraps on its own. After the end, 2.25 loops to 0.25; before the start, -0.25 is
    // mirrored to 0.25 and -1.25 runs back to 0.75.
    loop.SetPostWrapMode(WrapMode::Loop);
    loop.SetPreWrapMode(WrapMode::PingPong);

    struct Case {
        const char* name;
        const AnimationCurve* curve;
        float time;
        float expected;
    };
    // With flat tangents the ease is 3t^2 - 2t^3, so a quarter gives 0.1875 - 0.03125 = 0.15625.
    const Case cases[] = {
        {"linear middle", &linear, 1.0f, 2.0f},
        {"linear clamps after", &linear, 5.0f, 4.0f},
        {"linear clamps before", &linear, -1.0f, 0.0f},
        {"ease quarter", &ease, 0.25f, 0.15625f},
        {"ease half", &ease, 0.5f, 0.5f},
        {"tangents half", &tangents, 0.5f, 0.25f},
        {"step holds", &step, 0.99f, 1.0f},
        {"step end", &step, 1.0f, 5.0f},
        {"loop after", &loop, 2.25f, 0.25f},
        {"ping-pong before", &loop, -0.25f, 0.25f},
        {"ping-pong before back", &loop, -1.25f, 0.75f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f) << c.name;

    // No keys gives 0, and a single key gives its value at a time far outside it.
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(-10), 7.0f);
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 0.5f).Evaluate(0.3f), 0.5f);
}

TEST(AnimationCurveTest, KeysStayInTimeOrder) {
    // Two keys share time 1; the earlier one in the list is kept, so the value is 1 and not 9.
    AnimationCurve c({Keyframe(2, 2), Keyframe(0, 0), Keyframe(1, 1), Keyframe(1, 9)});
    ASSERT_EQ(c.Length(), 3);
    EXPECT_EQ(c.Keys()[1].value, 1.0f);
    EXPECT_EQ(c.AddKey(0.5f, 3), 1);
    EXPECT_EQ(c.AddKey(0.5f, 4), -1);
    // The times are 0, 0.5, 1, 2 here. Moving 0.5 to 3 makes it last, hence index 3.
    EXPECT_EQ(c.MoveKey(1, Keyframe(3, 3)), 3);
    // Time 2 is taken, so the move is refused and the key stays at 0. The final check depends on
    // that: removing index 0 leaves time 1 in front.
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 0)), -1);
    EXPECT_TRUE(c.RemoveKey(0));
    EXPECT_FALSE(c.RemoveKey(7));
    EXPECT_EQ(c.Keys().front().time, 1.0f);
}

TEST(AnimationCurveTest, JsonRoundTripAndBadInput) {
    // JSON has no number for infinity, so the round trip also tests that the step tangent survives
    // as text.
    AnimationCurve c({Keyframe(0, 1, 0, std::numeric_limits<float>::infinity()), Keyframe(0.5f, 2, 1, -1),
                      Keyframe(1, 0)});
    c.SetPostWrapMode(WrapMode::PingPong);
    std::string text = c.ToJsonString();
    auto back = AnimationCurve::FromJsonString(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c);

    // Wrap modes are accepted as numbers too, tangents may be left out, and a missing mode means
    // Clamp.
    auto numeric = AnimationCurve::FromJsonString(R"({"keys":[{"time":0,"value":3}],"preWrapMode":1})");
    ASSERT_TRUE(numeric.has_value());
    EXPECT_EQ(numeric->PreWrapMode(), WrapMode::Loop);
    EXPECT_EQ(numeric->PostWrapMode(), WrapMode::Clamp);

    const char* bad[] = {
        "not json",
        R"([1,2])",
        R"({"nokeys":[]})",
        R"({"keys":[{"time":0}]})",
        R"({"keys":[{"time":"soon","value":1}]})",
        R"({"keys":[],"postWrapMode":"Sideways"})",
    };
    for (const char* b : bad) {
        // Declared inside the loop, so a message from an earlier input cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(AnimationCurve::FromJsonString(b, &error).has_value()) << b;
        EXPECT_FALSE(error.empty()) << b;
    }
}

} // namespace
