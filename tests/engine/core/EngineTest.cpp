/*
 * Checks the engine's frame loop, its clocks and its registry of systems. Step takes a delta,
 * scales it, runs as many fixed steps as the accumulated time allows, then the update phases, the
 * deferred destruction and the render hook. Recording systems and components write into one
 * journal, which shows how their calls interleave. Time and object creation refer to the current
 * engine, so the tests depend on engines being created and destroyed in nested order.
 */
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using coretest::Journal;
using coretest::Only;
using coretest::Recorder;
using coretest::RecordingSystem;
using ::testing::ElementsAre;

namespace {

TEST(EngineLoop, OneFrameRunsPhasesAndSystemHooksInOrder) {
    Journal j;
    Engine eng;
    // Added in the reverse of the expected order, so the journal shows that Order() decides,
    // lowest first, and not the order of adding.
    eng.AddSystem(std::make_unique<RecordingSystem>(&j, "late", 10));
    eng.AddSystem(std::make_unique<RecordingSystem>(&j, "early", -10));
    auto* go = SceneObject::Create("go");
    go->AddComponent<Recorder>(&j, "c");
    // A zero-length frame gets Awake and Start out of the way without running a fixed step,
    // leaving the journal to show one ordinary frame.
    eng.Step(0.0f);
    j.clear();
    // Only marks the object: it still takes part in every phase of the next frame and goes after
    // the end-of-frame hooks.
    Object::Destroy(go);
    eng.Step(0.04f);                                                                      // two fixed steps
    // Systems run before components in a fixed step, but after them in Update and LateUpdate. 0.04
    // / 0.02 gives two complete rounds of the fixed group. Destruction comes before OnRender, so
    // the destroyed object is gone by the time systems render.
    EXPECT_THAT(j, ElementsAre("early:OnBeginFrame", "late:OnBeginFrame",                 //
                               "early:OnFixedStep", "late:OnFixedStep", "c.FixedUpdate",  //
                               "early:OnAfterFixedStep", "late:OnAfterFixedStep",         //
                               "early:OnFixedStep", "late:OnFixedStep", "c.FixedUpdate",  //
                               "early:OnAfterFixedStep", "late:OnAfterFixedStep",         //
                               "c.Update", "early:OnUpdate", "late:OnUpdate",             //
                               "c.LateUpdate", "early:OnLateUpdate", "late:OnLateUpdate", //
                               "early:OnEndOfFrame", "late:OnEndOfFrame",                 //
                               "c.OnDisable",                                             //
                               "early:Destroyed:go", "late:Destroyed:go",                 // the transform
                               "c.OnDestroy", "early:Destroyed:go", "late:Destroyed:go",  // the recorder
                               "early:OnRender", "late:OnRender"));
}

TEST(EngineLoop, FixedStepsFollowTheAccumulator) {
    struct Case {
        std::vector<float> deltas;
        int fixedSteps;
    };
    // The remainder carries over between frames: 0.05 gives two steps and leaves 0.01, and the
    // next 0.01 completes a third. A long frame is not cut short, so 1.0 gives all 50. Six frames
    // of 1/60 add up to 0.1 and must give five steps despite float rounding.
    const Case cases[] = {
        {{0.02f}, 1},
        {{0.01f, 0.01f}, 1},
        {{0.019f}, 0},
        {{0.05f, 0.01f}, 3},
        {{1.0f}, 50},
        {{1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f}, 5},
    };
    for (const Case& c : cases) {
        // A new engine for each case starts with an empty accumulator and a frame count of zero,
        // so no case inherits time from the one before.
        Journal j;
        Engine eng;
        eng.AddSystem(std::make_unique<RecordingSystem>(&j, "s"));
        for (float dt : c.deltas)
            eng.Step(dt);
        EXPECT_EQ(static_cast<int>(Only(j, "s:OnFixedStep").size()), c.fixedSteps)
            << "first delta " << c.deltas[0];
        // Frames count calls to Step, however many fixed steps each one ran, even none.
        EXPECT_EQ(Time::FrameCount(), static_cast<int>(c.deltas.size()));
    }
}

// Keeps the clock values seen inside each hook. The -1 start values cannot be mistaken for a real
// reading if a hook never runs.
struct ClockProbe : Component {
    float fixedDelta = -1, fixedTime = -1, updateDelta = -1;
    // Can run several times in a frame, so the fields end up with the values of the last fixed
    // step.
    void FixedUpdate() override {
        fixedDelta = Time::DeltaTime();
        fixedTime = Time::Time();
    }
    void Update() override { updateDelta = Time::DeltaTime(); }
};

TEST(EngineClock, ScaledUnscaledAndFixedClocks) {
    Engine eng;
    auto* probe = SceneObject::Create("p")->AddComponent<ClockProbe>();
    eng.Step(0.1f);
    EXPECT_FLOAT_EQ(probe->fixedDelta, 0.02f) << "DeltaTime inside FixedUpdate is the fixed delta";
    // 0.1 / 0.02 makes five fixed steps, and the fifth sees the time at its own end, 5 * 0.02 =
    // 0.1.
    EXPECT_NEAR(probe->fixedTime, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(probe->updateDelta, 0.1f);
    // Read outside the frame, DeltaTime is the frame's delta again and not the fixed one that
    // FixedUpdate saw.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);

    // Only the scaled clock slows down: 0.1 * 0.5 = 0.05 brings Time to 0.1 + 0.05 = 0.15, while
    // the unscaled clocks reach 0.2.
    Time::SetTimeScale(0.5f);
    eng.Step(0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::Time(), 0.15f, 1e-5f);
    EXPECT_NEAR(Time::UnscaledTime(), 0.2f, 1e-5f);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.2f, 1e-5f);
    EXPECT_EQ(Time::FrameCount(), 2);

    Time::SetTimeScale(-1.0f); // refused
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
}

TEST(EngineClock, TimeScaleZeroStopsScaledTimeAndFixedStepsButNotUpdates) {
    Journal j;
    Engine eng;
    SceneObject::Create("go")->AddComponent<Recorder>(&j, "c");
    eng.Step(0.02f);
    const float before = Time::Time();
    Time::SetTimeScale(0.0f);
    j.clear();
    for (int i = 0; i < 10; ++i)
        eng.Step(0.02f);
    EXPECT_FLOAT_EQ(Time::Time(), before);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    // One frame before the stop and ten during it: 11 * 0.02 = 0.22.
    EXPECT_NEAR(Time::UnscaledTime(), 0.22f, 1e-5f);
    EXPECT_TRUE(Only(j, "c.FixedUpdate").empty());
    EXPECT_EQ(Only(j, "c.Update").size(), 10u);
    Time::SetTimeScale(1.0f);
    j.clear();
    eng.Step(0.02f);
    EXPECT_EQ(Only(j, "c.FixedUpdate").size(), 1u) << "no backlog from the paused frames";
}

TEST(EngineSystems, CurrentEngineNestsAndSystemsAreFoundByType) {
    // Holds only if each earlier test in this process has destroyed its engine.
    EXPECT_EQ(Engine::Current(), nullptr);
    {
        Engine outer;
        EXPECT_EQ(Engine::Current(), &outer);
        {
            // Constructing an engine makes it the current one, and destroying it brings back the
            // one before, like a stack.
            Engine inner;
            EXPECT_EQ(Engine::Current(), &inner);
            // Create takes no engine argument, so the object lands in whichever engine is current.
            SceneObject::Create("inner-only");
            EXPECT_EQ(inner.ObjectCount(), 1);
            EXPECT_EQ(outer.ObjectCount(), 0);
        }
        EXPECT_EQ(Engine::Current(), &outer);

        struct Counter : EngineSystem {
            int updates = 0;
            void OnUpdate(float) override { ++updates; }
        };
        // GetSystem only looks and returns null on a miss; System creates the system when it is
        // absent.
        EXPECT_EQ(outer.GetSystem<Counter>(), nullptr);
        Counter* c = outer.System<Counter>();
        EXPECT_EQ(outer.System<Counter>(), c) << "created once";
        EXPECT_EQ(c->GetEngine(), &outer);
        // A system created on demand is driven by Step like one that was added explicitly.
        outer.Step(0.01f);
        EXPECT_EQ(c->updates, 1);
    }
    EXPECT_EQ(Engine::Current(), nullptr);
}

TEST(EngineSystems, LookUpsFindSystemsAddedAfterAMissAndStayWithTheirEngine) {
    struct Base : EngineSystem {};
    struct Derived : Base {};
    struct Other : EngineSystem {};
    Engine a;
    // Asked before anything is added, so that a remembered miss would show up in the look-ups
    // below.
    EXPECT_EQ(a.GetSystem<Base>(), nullptr);
    EXPECT_EQ(a.GetSystem<Derived>(), nullptr);
    // The engine takes ownership through the unique_ptr; the returned pointer is only borrowed.
    // The cast restores the concrete type.
    auto* d = static_cast<Derived*>(a.AddSystem(std::make_unique<Derived>()));
    EXPECT_EQ(a.GetSystem<Base>(), d) << "a base type finds the derived system";
    EXPECT_EQ(a.GetSystem<Derived>(), d);
    EXPECT_EQ(a.GetSystem<Other>(), nullptr);
    auto* o = static_cast<Other*>(a.AddSystem(std::make_unique<Other>()));
    EXPECT_EQ(a.GetSystem<Other>(), o);
    EXPECT_EQ(a.GetSystem<Base>(), d);
    {
        // The same types are looked up in a second engine, so a result kept per type rather than
        // per engine would return the wrong system here.
        Engine b;
        EXPECT_EQ(b.GetSystem<Derived>(), nullptr) << "another engine has its own systems";
        auto* mine = static_cast<Derived*>(b.AddSystem(std::make_unique<Derived>()));
        EXPECT_EQ(b.GetSystem<Base>(), mine);
    }
    // Asked again after b and its system are gone; an answer left over from b would dangle.
    EXPECT_EQ(a.GetSystem<Base>(), d);
}

TEST(EngineSystems, ActiveChangesAndDestroyedComponentsAreReported) {
    Journal j;
    Engine eng;
    eng.AddSystem(std::make_unique<RecordingSystem>(&j, "s"));
    auto* parent = SceneObject::Create("parent");
    SceneObject::Create("child", parent->GetTransform());
    j.clear();
    // The child's own flag does not change, but its state in the hierarchy does, so it is reported
    // too.
    parent->SetActive(false);
    EXPECT_THAT(j, ElementsAre("s:Active:child", "s:Active:parent"))
        << "children first, then the object itself";
    j.clear();
    parent->SetActive(false); // no change
    EXPECT_TRUE(j.empty());
}

TEST(EngineLoop, StepInsideAFrameIsRefused) {
    struct Reentrant : Component {
        Engine* eng = nullptr;
        int updates = 0;
        void Update() override {
            ++updates;
            // If this were accepted, Update would call itself through Step without end. The
            // refusal leaves both the update count and the frame count at 1.
            eng->Step(0.02f);
        }
    };
    Engine eng;
    LogCapture log;
    auto* r = SceneObject::Create("r")->AddComponent<Reentrant>();
    // Must be set before the first Step, because Update uses it unchecked.
    r->eng = &eng;
    eng.Step(0.02f);
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "inside a frame"));
}

} // namespace
