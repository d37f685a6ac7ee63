/*
 * Steps tweens by hand with fixed frame times and checks what they write, which callbacks they run
 * and what their handles report. The tween makers take no manager argument, yet the manager inside
 * Clock runs the tweens, so a Clock has to exist before a tween is made; the fixture holds one for
 * each of its tests. A test then moves time on with Frames or Physics and reads the local
 * variables that the setters write by reference. Most expected values are elapsed time over
 * duration, put through the ease.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A manager stepped by hand with a fixed frame time.
struct Clock {
    TweenManager manager;
    // A negative unscaled time stands for the same as dt. Giving both, as in Frames(4, 0.0f,
    // 0.1f), plays a paused game whose unscaled time still runs.
    void Frames(int n, float dt = 0.1f, float unscaled = -1.0f) {
        for (int i = 0; i < n; ++i)
            manager.Update(TweenClock::Frame, dt, unscaled < 0.0f ? dt : unscaled);
    }
    void Physics(int n, float dt = 0.02f, float unscaled = -1.0f) {
        for (int i = 0; i < n; ++i)
            manager.Update(TweenClock::PhysicsStep, dt, unscaled < 0.0f ? dt : unscaled);
    }
};

// Both lambdas hold v by reference, so v has to be alive whenever a step or a completing call runs
// the tween.
Tween FloatTween(float& v, float end, float duration) {
    return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
}

class TweenBasics : public ::testing::Test {
protected:
    Clock clock;
    float value = 0.0f;
};

TEST_F(TweenBasics, MovesToTheEndWithTheDefaultEaseAndEnds) {
    Tween t = FloatTween(value, 10.0f, 1.0f);
    clock.Frames(5);
    EXPECT_NEAR(value, 7.5f, 1e-4f); // OutQuad at half time
    EXPECT_TRUE(t.IsPlaying());
    clock.Frames(5);
    EXPECT_NEAR(value, 10.0f, 1e-4f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(clock.manager.ActiveCount(), 0);
}

TEST_F(TweenBasics, StartValueIsTakenWhenTheDelayEnds) {
    Tween t = FloatTween(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    value = 4.0f; // changed during the delay
    // Five frames use up the 0.5 s delay without a write. The start is then read as 4, not the 0
    // it was at creation, so half of the remaining way gives 4 + 0.5 * 6 = 7.
    clock.Frames(5);
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_TRUE(t.IsDelayComplete());
    clock.Frames(5);
    EXPECT_NEAR(value, 7.0f, 1e-4f);
}

TEST_F(TweenBasics, RelativeEndIsAnOffsetFromTheStart) {
    value = 3.0f;
    FloatTween(value, 2.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    clock.Frames(10);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST_F(TweenBasics, CallbacksRunInOrder) {
    std::vector<std::string> log;
    FloatTween(value, 1.0f, 0.2f)
        .SetLoops(2)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    // Each 0.2 s loop takes two frames, so the tween ends on the fourth and the fifth must add
    // nothing. Within a frame the update comes before the step, and the last step before complete
    // and kill.
    clock.Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "step", "update", "update", "step",
                                             "complete", "kill"}));
}

TEST_F(TweenBasics, ZeroDurationCompletesOnTheFirstStep) {
    bool done = false;
    FloatTween(value, 5.0f, 0.0f).OnComplete([&] { done = true; });
    // Even without a duration nothing finishes inside the call that makes the tween, so callbacks
    // chained after it are still in time.
    EXPECT_FALSE(done);
    clock.Frames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

struct LoopCase {
    LoopType type;
    int loops;
    int frames; // of 0.25 s, duration 1 s
    float expected;
};

class TweenLoops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(TweenLoops, LoopKindsShapeTheValue) {
    const LoopCase& c = GetParam();
    Clock clock;
    float value = 0.0f;
    FloatTween(value, 4.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    // A quarter second is exact in binary, so loop ends fall exactly on frames. Five frames are
    // 1.25 s, a quarter into the second loop: Restart gives 0.25 * 4 = 1, Yoyo runs back to 4 - 1
    // = 3, and Incremental adds the finished loop for 4 + 1 = 5.
    clock.Frames(c.frames, 0.25f);
    EXPECT_NEAR(value, c.expected, 1e-4f);
}

// Forty-one frames of endless Yoyo are 10.25 legs: ten finished legs end at the start, so the
// eleventh runs forward and stands at 1.
INSTANTIATE_TEST_SUITE_P(Kinds, TweenLoops,
                         ::testing::Values(LoopCase{LoopType::Restart, 3, 5, 1.0f},  // second loop, 1/4
                                           LoopCase{LoopType::Restart, 3, 12, 4.0f}, // ends at the end
                                           LoopCase{LoopType::Yoyo, 3, 5, 3.0f},     // on the way back
                                           LoopCase{LoopType::Yoyo, 2, 8, 0.0f},     // back at the start
                                           LoopCase{LoopType::Yoyo, -1, 41, 1.0f},   // endless
                                           LoopCase{LoopType::Incremental, 3, 5, 5.0f},
                                           LoopCase{LoopType::Incremental, 3, 12, 12.0f},
                                           LoopCase{LoopType::Incremental, -1, 20, 20.0f}));

TEST_F(TweenBasics, EndlessLoopsNeverCompleteAndCountLegs) {
    int legs = 0;
    Tween t = FloatTween(value, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++legs; });
    // 100 frames are 10 s, or 20 legs of 0.5 s; each direction of the yoyo counts as a loop of its
    // own.
    clock.Frames(100);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(legs, 20);
    EXPECT_EQ(t.CompletedLoops(), 20);
    // Completing an endless tween ends it at the end of the loop it is in.
    t.Complete();
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, KillWithAndWithoutComplete) {
    float other = 0.0f;
    int completes = 0;
    Tween a = FloatTween(value, 8.0f, 1.0f).OnComplete([&] { ++completes; });
    Tween b = FloatTween(other, 8.0f, 1.0f).OnComplete([&] { ++completes; });
    clock.Frames(2);
    float before = value;
    a.Kill();
    // Kill(true) writes the end value and runs OnComplete before the tween goes. The plain Kill
    // above does neither, which is why completes is 1.
    b.Kill(true);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FLOAT_EQ(value, before);
    EXPECT_FLOAT_EQ(other, 8.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(a.IsComplete());
    EXPECT_TRUE(b.IsComplete());
    clock.Frames(10);
    EXPECT_FLOAT_EQ(value, before);
}

TEST_F(TweenBasics, StaleHandlesNeverReachARecycledSlot) {
    Tween old = FloatTween(value, 1.0f, 0.1f);
    clock.Frames(2);
    ASSERT_FALSE(old.IsActive());
    float other = 0.0f;
    Tween fresh = FloatTween(other, 5.0f, 1.0f);
    // If the pool had grown instead, the calls below could not reach the new tween by mistake and
    // would prove nothing.
    ASSERT_EQ(clock.manager.PoolSize(), 1); // the slot was reused
    // Calls on the old handle leave the new tween alone.
    old.Pause();
    old.Kill(true);
    old.SetLoops(3);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(fresh.Loops(), 1);
    EXPECT_TRUE(old.IsComplete());
    EXPECT_FALSE(fresh.IsComplete());
    clock.Frames(10);
    EXPECT_FLOAT_EQ(other, 5.0f);
}

TEST_F(TweenBasics, PoolIsReusedOnceWarm) {
    // Three frames outlast the 0.2 s tweens, so the 50 slots are free again before the next round.
    // The rounds make 250 tweens, but the pool stays at the 50 alive at once.
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 50; ++i)
            FloatTween(value, 1.0f, 0.2f);
        clock.Frames(3);
    }
    EXPECT_EQ(clock.manager.PoolSize(), 50);
}

TEST_F(TweenBasics, PauseAndResumeById) {
    float a = 0, b = 0, c = 0;
    FloatTween(a, 1.0f, 1.0f).SetId("Obstacle").SetEase(Ease::Linear);
    FloatTween(b, 1.0f, 1.0f).SetId("Obstacle").SetEase(Ease::Linear);
    FloatTween(c, 1.0f, 1.0f).SetId(100).SetEase(Ease::Linear);
    clock.Frames(2);
    // Pausing by id reaches both tweens and returns their number. A paused tween still counts as
    // tweening, but not as playing.
    EXPECT_EQ(Tween::PauseById("Obstacle"), 2);
    EXPECT_TRUE(Tween::IsTweeningId("Obstacle"));
    EXPECT_FALSE(Tween::IsPlayingId("Obstacle"));
    EXPECT_TRUE(Tween::IsPlayingId(100));
    clock.Frames(3);
    EXPECT_NEAR(a, 0.2f, 1e-4f);
    EXPECT_NEAR(b, 0.2f, 1e-4f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    EXPECT_EQ(Tween::PlayById("Obstacle"), 2);
    EXPECT_TRUE(Tween::IsPlayingId("Obstacle"));
    // The pause adds no time: a had two frames before it and gets three now, which makes 0.5.
    clock.Frames(3);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(Tween::PauseById("Nothing"), 0);
    EXPECT_EQ(Tween::KillById(100), 1);
    EXPECT_FALSE(Tween::IsTweeningId(100));
    // Integer and string ids are different ids.
    EXPECT_FALSE(Tween::IsTweeningId("100"));
}

TEST_F(TweenBasics, CompleteByIdJumpsToTheEnd) {
    int shown = 0;
    Tween::Counter(0, 50, 2.0f, [&](int v) { shown = v; }).SetId("hairScoreCounter");
    clock.Frames(1);
    EXPECT_EQ(Tween::CompleteById("hairScoreCounter"), 1);
    EXPECT_EQ(shown, 50);
    EXPECT_FALSE(Tween::IsTweeningId("hairScoreCounter"));
}

TEST_F(TweenBasics, KillAndQueryByTarget) {
    int targetA = 0, targetB = 0;
    float a = 0, b = 0;
    FloatTween(a, 1.0f, 1.0f).SetTarget(&targetA);
    Tween tb = FloatTween(b, 1.0f, 1.0f).SetTarget(&targetB);
    EXPECT_TRUE(Tween::IsTweening(&targetA));
    tb.Pause();
    EXPECT_TRUE(Tween::IsTweening(&targetB));
    EXPECT_FALSE(Tween::IsTweening(&targetB, true));
    EXPECT_EQ(Tween::KillTarget(&targetA), 1);
    EXPECT_FALSE(Tween::IsTweening(&targetA));
    EXPECT_TRUE(Tween::IsTweening(&targetB));
    EXPECT_EQ(Tween::KillAll(), 1);
    EXPECT_EQ(clock.manager.ActiveCount(), 0);
}

TEST_F(TweenBasics, TweenOnAGoneTargetIsKilledSilently) {
    bool alive = true;
    bool called = false;
    // The second argument of SetTarget is asked whether the target is still there. Once it says
    // no, the next frame ends the tween with no write, no OnComplete and no OnKill.
    Tween t = FloatTween(value, 1.0f, 1.0f)
                  .SetTarget(&alive, [&] { return alive; })
                  .OnComplete([&] { called = true; })
                  .OnKill([&] { called = true; });
    clock.Frames(2);
    float before = value;
    alive = false;
    clock.Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(called);
    EXPECT_FLOAT_EQ(value, before);
}

TEST_F(TweenBasics, ScaledAndUnscaledTime) {
    float scaled = 0, unscaled = 0;
    FloatTween(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    FloatTween(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    clock.Frames(4, 0.0f, 0.1f); // time scale 0: only the unscaled tween moves
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.4f, 1e-4f);
    clock.Frames(2, 0.05f, 0.1f); // time scale 0.5
    EXPECT_NEAR(scaled, 0.1f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.6f, 1e-4f);
}

TEST_F(TweenBasics, PhysicsStepClockOnlyMovesWithPhysicsSteps) {
    float frame = 0, physics = 0;
    FloatTween(frame, 1.0f, 1.0f).SetEase(Ease::Linear);
    FloatTween(physics, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(TweenClock::PhysicsStep, true);
    clock.Frames(3);
    EXPECT_FLOAT_EQ(physics, 0.0f);
    clock.Physics(10);
    EXPECT_NEAR(physics, 0.2f, 1e-4f);
    EXPECT_NEAR(frame, 0.3f, 1e-4f);
}

TEST_F(TweenBasics, DelayedCallWithIdCanBeKilled) {
    // Adding 1 or 10 shows in the sum which call ran. The 3 s call is killed at 0.5 s; the 40
    // frames after that would otherwise have brought the sum to 11.
    int calls = 0;
    Tween::DelayedCall(3.0f, [&] { ++calls; }).SetId("ContinueIndicatorDelay");
    Tween::DelayedCall(0.3f, [&] { calls += 10; });
    clock.Frames(5);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(Tween::KillById("ContinueIndicatorDelay"), 1);
    clock.Frames(40);
    EXPECT_EQ(calls, 10);
}

TEST_F(TweenBasics, CountersWriteNumbersAndTexts) {
    std::vector<int> ints;
    std::string text, floatText;
    Tween::Counter(0, 4, 0.4f, [&](int v) { ints.push_back(v); }).SetEase(Ease::Linear);
    Tween::CounterText(990, 1250, 1.0f, [&](std::string_view s) { text = s; }).SetEase(Ease::Linear);
    Tween::CounterText(
        0.0f, 1.5f, 1.0f, [&](std::string_view s) { floatText = s; }, 2)
        .SetEase(Ease::Linear);
    // A tenth of the way: 990 + 0.1 * 260 = 1016, and 0.1 * 1.5 = 0.15 with two decimals.
    clock.Frames(1);
    EXPECT_EQ(text, "1016");
    EXPECT_EQ(floatText, "0.15");
    clock.Frames(9);
    // The first counter ends on the fourth frame and writes nothing after it; its start value 0 is
    // not written either.
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(text, "1250"); // no thousands separator
    EXPECT_EQ(floatText, "1.50");
}

TEST_F(TweenBasics, TypingRevealsVisibleCharacters) {
    std::vector<std::string> shown;
    Tween t = Tween::Typing("<b>Hi</b> you", 0.6f, [&](std::string_view s) {
                  shown.emplace_back(s);
              }).SetEase(Ease::Linear);
    clock.Frames(3);
    EXPECT_EQ(shown.back(), "<b>Hi</b> "); // 3 of 6 characters
    t.Complete();
    EXPECT_EQ(shown.back(), "<b>Hi</b> you");
    // The closing tag is there although the text is cut before it, so the partial text keeps its
    // tags in pairs.
    EXPECT_EQ(shown.front(), "<b>H</b>");
}

TEST_F(TweenBasics, ColourAndAlpha) {
    Color c{1.0f, 0.5f, 0.0f, 1.0f};
    Tween::ToAlpha([&] { return c; }, [&](Color x) { c = x; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    clock.Frames(5);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    Color d = Color::Black();
    Tween::To([&] { return d; }, [&](Color x) { d = x; }, Color::White(), 1.0f).SetEase(Ease::Linear);
    clock.Frames(5);
    EXPECT_NEAR(d.r, 0.5f, 1e-4f);
    EXPECT_NEAR(d.a, 1.0f, 1e-4f);
}

TEST_F(TweenBasics, CustomCurveAndOvershoot) {
    FloatTween(value, 10.0f, 1.0f).SetEase([](float t) { return t * t * t; });
    clock.Frames(5);
    EXPECT_NEAR(value, 1.25f, 1e-4f);
    // The tween ends on 1, so the overshoot shows only on the way and the setter keeps the highest
    // value. On the common back curve with overshoot 3, 1 + 4u^3 + 3u^2 for u = t - 1, the top is
    // at t = 0.5: 1 - 0.5 + 0.75 = 1.25. The usual 1.70158 peaks near 1.1 and would miss the bound
    // of 1.2.
    float back = 0.0f;
    float peak = 0.0f;
    Tween::To([&] { return back; },
              [&](float v) {
                  back = v;
                  peak = std::max(peak, v);
              },
              1.0f, 1.0f)
        .SetEase(Ease::OutBack, 3.0f);
    clock.Frames(10);
    EXPECT_GT(peak, 1.2f);
    EXPECT_FLOAT_EQ(back, 1.0f);
}

TEST_F(TweenBasics, LevelDataEaseNumbers) {
    // The default ease would give 0.75 at half time, so 0.5 shows that the number was taken.
    FloatTween(value, 1.0f, 1.0f).SetEase(1); // Linear
    clock.Frames(5);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(TweenBasics, PathTweenStartsWhereTheValueIs) {
    Vector3 pos{0, 0, 0};
    std::vector<Vector3> pts{{2, 0, 0}, {2, 2, 0}};
    Tween::Path([&] { return pos; }, [&](Vector3 p) { pos = p; }, pts, 1.0f, PathType::Linear)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Incremental);
    // The path begins at the getter's (0, 0, 0), ahead of the first listed point. Both legs are 2
    // long, so half time is the corner at (2, 0, 0).
    clock.Frames(5);
    EXPECT_NEAR(pos.x, 2.0f, 1e-3f);
    EXPECT_NEAR(pos.y, 0.0f, 1e-3f);
    clock.Frames(5);
    EXPECT_NEAR(pos.y, 2.0f, 1e-3f);
    clock.Frames(10);
    EXPECT_NEAR(pos.x, 4.0f, 1e-3f); // second loop moved on by the path's end-to-start offset
    EXPECT_NEAR(pos.y, 4.0f, 1e-3f);
}

TEST_F(TweenBasics, CallbacksMayMakeAndKillTweensSafely) {
    float second = 0.0f;
    Tween a;
    a = FloatTween(value, 1.0f, 0.1f).OnComplete([&] {
        a.Kill(); // already ending
        Tween::KillAll();
        // Made after KillAll, so it has to survive, and it is the one tween counted below.
        FloatTween(second, 2.0f, 0.1f);
    });
    clock.Frames(1);
    EXPECT_EQ(clock.manager.ActiveCount(), 1);
    clock.Frames(2);
    EXPECT_FLOAT_EQ(second, 2.0f);
}

TEST(TweenManagerLife, HandlesOutlivingTheirManagerDoNothing) {
    Tween t;
    {
        Clock clock;
        float v = 0.0f;
        t = FloatTween(v, 1.0f, 1.0f);
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    // v has ended with the block too, so Kill(true) must not write the end value through the
    // setter.
    t.Kill(true);
    t.Pause();
}

} // namespace
