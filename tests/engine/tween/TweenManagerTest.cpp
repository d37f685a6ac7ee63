// The frame loop steps plain float tweens on a short path; these tests pin that path to the general one
// and check that every way of looking at or changing such a tween still sees the right state.

#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct Clock {
    TweenManager manager;
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            manager.Update(TweenClock::Frame, dt, dt);
    }
};

Tween FloatTween(float& v, float end, float duration) {
    return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
}

// Uneven frame times, a zero one among them, crossing the end of a 1.3 s tween.
const std::vector<float> kSteps = {0.016f, 0.033f, 0.0f, 0.1f, 0.0071f, 0.25f,
                                   0.016f, 0.4f,   0.3f, 0.2f, 0.1f};

// A tween with a per-step callback always takes the general path; one without, a plain setter or a float
// in place, takes the short one. Every ease gives the very same values on both at every step.
TEST(TweenLane, ShortPathGivesTheSameValuesAsTheGeneralOne) {
    for (int e = 0; e <= static_cast<int>(Ease::InOutFlash); ++e) {
        SCOPED_TRACE(e);
        Clock clock;
        float general = 2.0f, plain = 2.0f, inPlace = 2.0f;
        int updates = 0;
        FloatTween(general, -7.5f, 1.3f).SetEase(static_cast<Ease>(e)).OnUpdate([&] { ++updates; });
        FloatTween(plain, -7.5f, 1.3f).SetEase(static_cast<Ease>(e));
        Tween::To(&inPlace, -7.5f, 1.3f).SetEase(static_cast<Ease>(e));
        for (float dt : kSteps) {
            clock.manager.Update(TweenClock::Frame, dt, dt);
            ASSERT_EQ(plain, general);
            ASSERT_EQ(inPlace, general);
        }
        // The end of the curve: the end value, or back at the start after an even number of flashes.
        EXPECT_EQ(general, 2.0f - 9.5f * EvaluateEase(static_cast<Ease>(e), 1.0f, 1.0f));
        EXPECT_EQ(updates, static_cast<int>(kSteps.size()) - 1); // ended one step before the last
        EXPECT_EQ(clock.manager.ActiveCount(), 0);
    }
}

TEST(TweenLane, OvershootAndElasticSettingsReachTheShortPath) {
    struct Case {
        Ease ease;
        float amplitude, period;
    };
    for (Case c : {Case{Ease::OutBack, 4.0f, 0.0f}, Case{Ease::InOutBack, 0.5f, 0.0f},
                   Case{Ease::OutElastic, 2.0f, 0.2f}, Case{Ease::Flash, 5.0f, -0.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        Clock clock;
        float general = 0.0f, plain = 0.0f;
        FloatTween(general, 1.0f, 2.0f).SetEase(c.ease, c.amplitude, c.period).OnUpdate([] {});
        FloatTween(plain, 1.0f, 2.0f).SetEase(c.ease, c.amplitude, c.period);
        for (int i = 0; i < 19; ++i) {
            clock.Frames(1);
            ASSERT_EQ(plain, general);
        }
    }
}

// Each row changes or reads a tween that is already stepping on the short path.
TEST(TweenLane, CallsOnARunningTweenSeeAndChangeItsState) {
    struct Case {
        const char* name;
        void (*act)(Tween&);
        float value;   // two frames after acting; linear 0 -> 1 over 1 s, acting 0.3 s in
        float elapsed; // of the tween when it is still active
        bool active;
    };
    const Case cases[] = {
        {"pause", [](Tween& t) { t.Pause(); }, 0.3f, 0.3f, true},
        {"pause by id", [](Tween&) { Tween::PauseById("bar"); }, 0.3f, 0.3f, true},
        {"kill", [](Tween& t) { t.Kill(); }, 0.3f, 0.0f, false},
        {"kill by target", [](Tween&) { Tween::KillTarget(&kSteps); }, 0.3f, 0.0f, false},
        {"complete", [](Tween& t) { t.Complete(); }, 1.0f, 0.0f, false},
        {"complete by id", [](Tween&) { Tween::CompleteById("bar"); }, 1.0f, 0.0f, false},
        {"kill all completing", [](Tween&) { Tween::KillAll(true); }, 1.0f, 0.0f, false},
        {"ease change", [](Tween& t) { t.SetEase(Ease::InQuad); }, 0.25f, 0.5f, true},
        {"per-step callback", [](Tween& t) { t.OnUpdate([] {}); }, 0.5f, 0.5f, true},
        {"read only", [](Tween& t) { EXPECT_NEAR(t.Elapsed(), 0.3f, 1e-5f); }, 0.5f, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock clock;
        float v = 0.0f;
        Tween t = FloatTween(v, 1.0f, 1.0f).SetEase(Ease::Linear).SetId("bar").SetTarget(&kSteps);
        clock.Frames(3);
        c.act(t);
        clock.Frames(2);
        EXPECT_NEAR(v, c.value, 1e-5f);
        EXPECT_EQ(t.IsActive(), c.active);
        if (c.active) {
            EXPECT_NEAR(t.Elapsed(), c.elapsed, 1e-5f);
        }
    }
}

TEST(TweenLane, EndsWithItsCallbacksOnceAndResumesAfterAPause) {
    Clock clock;
    float v = 0.0f;
    int completes = 0, kills = 0, steps = 0;
    Tween t = FloatTween(v, 4.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    clock.Frames(4);
    t.Pause();
    clock.Frames(3);
    EXPECT_NEAR(v, 1.6f, 1e-5f);
    t.Play();
    clock.Frames(5);
    EXPECT_NEAR(v, 3.6f, 1e-5f);
    EXPECT_EQ(completes, 0);
    clock.Frames(5);
    EXPECT_EQ(v, 4.0f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(t.IsComplete());
}

TEST(TweenLane, ClocksAndTimeScaleStillApply) {
    Clock clock;
    float scaled = 0, unscaled = 0, physics = 0;
    FloatTween(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    FloatTween(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    FloatTween(physics, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(TweenClock::PhysicsStep);
    clock.Frames(2);
    clock.manager.Update(TweenClock::Frame, 0.0f, 0.2f);
    clock.manager.Update(TweenClock::PhysicsStep, 0.05f, 0.1f);
    EXPECT_NEAR(scaled, 0.2f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.4f, 1e-5f);
    EXPECT_NEAR(physics, 0.05f, 1e-5f);
}

// A setter that makes many tweens grows the manager's tables while it runs.
TEST(TweenLane, SetterMayMakeTweens) {
    Clock clock;
    float v = 0.0f;
    std::vector<float> others(300, 0.0f);
    int calls = 0;
    Tween::To([&] { return v; },
              [&](float x) {
                  v = x;
                  if (++calls == 2)
                      for (float& o : others)
                          Tween::To(&o, 1.0f, 1.0f).SetEase(Ease::Linear);
              },
              1.0f, 1.0f)
        .SetEase(Ease::Linear);
    clock.Frames(3);
    EXPECT_NEAR(v, 0.3f, 1e-5f);
    EXPECT_NEAR(others.back(), 0.1f, 1e-5f);
    EXPECT_EQ(clock.manager.ActiveCount(), 301);
}

TEST(TweenLane, DiesSilentlyWithItsTargetObject) {
    Engine engine;
    SceneObject* owner = SceneObject::Create("Bar");
    float v = 0.0f;
    int calls = 0;
    bool ended = false;
    Tween t = Tween::To([&] { return v; },
                        [&](float x) {
                            v = x;
                            ++calls;
                        },
                        1.0f, 1.0f)
                  .SetTarget(owner)
                  .OnKill([&] { ended = true; });
    for (int i = 0; i < 3; ++i)
        engine.Step(0.1f);
    Object::DestroyImmediate(owner);
    const int before = calls;
    engine.Step(0.1f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(ended);
}

TEST(TweenLane, FloatInPlace) {
    Clock clock;
    float v = 1.0f;
    Tween t = Tween::To(&v, 3.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
    clock.Frames(5);
    EXPECT_NEAR(v, 2.5f, 1e-5f);
    clock.Frames(5);
    EXPECT_EQ(v, 4.0f);
    EXPECT_FALSE(t.IsActive());

    Tween none = Tween::To(static_cast<float*>(nullptr), 1.0f, 1.0f); // warns, does nothing
    EXPECT_FALSE(none.IsActive());
    clock.Frames(1);
    EXPECT_EQ(clock.manager.ActiveCount(), 0);
}

} // namespace
