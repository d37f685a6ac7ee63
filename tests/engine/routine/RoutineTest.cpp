/*
 * Checks coroutine routines that are started on an owner and resumed by the engine's frame loop. A
 * body runs up to its first real wait as soon as it is started, then goes on in the pass that fits
 * the wait: fixed step, after Update, or end of frame. Bodies write to a trace tagged with the
 * frame, so both order and timing can be compared. A counting object inside some bodies tells when
 * their coroutine frames are destroyed, whether by finishing, stopping, losing the owner, failing
 * or engine shutdown.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Core.h"
#include "engine/routine/DelayedCall.h"
#include "engine/routine/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// What happened, each entry tagged with the frame it happened in.
struct Trace {
    std::vector<std::string> events;
    // During a step this is the number of the frame being run; between steps it is the number of
    // the frame to come. Something done before the first step is therefore tagged @0, and after
    // four steps @4.
    void Add(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::FrameCount())); }
    bool Has(const std::string& what) const {
        for (const auto& e : events)
            if (e == what) return true;
        return false;
    }
};

// Counts how often routine frames holding one were destroyed.
struct Guard {
    // Points at a counter owned by the test, which has to outlive the routine: the count goes up
    // when the coroutine frame is destroyed, and that can be as late as engine shutdown.
    int* destroyed;
    explicit Guard(int* d) : destroyed(d) {}
    Guard(const Guard&) = delete;
    ~Guard() { ++*destroyed; }
};

class Host : public Component {};

// Records the frame loop's phases around the routines.
class PhaseRecorder : public Component {
public:
    explicit PhaseRecorder(Trace* t) : trace(t) {}
    Trace* trace;
    void FixedUpdate() override { trace->Add("FixedUpdate"); }
    void Update() override { trace->Add("Update"); }
    void LateUpdate() override { trace->Add("LateUpdate"); }
};

// The name is taken by value so that it lives in the coroutine frame; a reference to a temporary
// would dangle after the first suspension. The trace is a reference and has to outlive the
// routine. Calling this runs nothing yet: the first event is written when the routine is started.
Routine Marker(Trace& trace, std::string name) {
    trace.Add(name + ":start");
    co_await NextFrame();
    trace.Add(name + ":end");
}

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() {
        Log::SetStderr(false);
        object = SceneObject::Create("host");
        host = object->AddComponent<Host>();
    }
    ~RoutineTest() override { Log::SetStderr(true); }

    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i)
            eng.Step(dt);
    }

    // The trace, counter and log stand before the engine, so they are destroyed after it. Routines
    // still suspended at the end of a test are destroyed with the engine, and their guards then
    // write to the counter below.
    Trace trace;
    int destroyed = 0;
    LogCapture log;
    Engine eng;
    SceneObject* object = nullptr;
    Host* host = nullptr;
};

// ---- waits ------------------------------------------------------------------------------------

struct WaitCase {
    const char* name;
    Routine (*body)(Trace&);
    float timeScale;
    const char* expected; // the event, with the frame it must happen in
};

Routine NextFrameBody(Trace& t) {
    co_await NextFrame();
    t.Add("resumed");
}
Routine ThreeFramesBody(Trace& t) {
    co_await WaitFrames(3);
    t.Add("resumed");
}
Routine ZeroFramesBody(Trace& t) {
    co_await WaitFrames(0);
    t.Add("resumed");
}
Routine HalfSecondBody(Trace& t) {
    co_await WaitForSeconds(0.5f);
    t.Add("resumed");
}
Routine ZeroSecondsBody(Trace& t) {
    co_await WaitForSeconds(0.0f);
    t.Add("resumed");
}
Routine RealtimeBody(Trace& t) {
    co_await WaitForSecondsRealtime(0.75f);
    t.Add("resumed");
}
Routine EndOfFrameBody(Trace& t) {
    co_await WaitForEndOfFrame();
    t.Add("resumed");
}
Routine FixedStepBody(Trace& t) {
    co_await WaitForFixedUpdate();
    t.Add("resumed");
}

// The first frame stepped after the start counts towards the wait: three frames are 0, 1 and 2, so
// the body goes on in frame 2. Half a second takes two 0.25 s frames and ends in frame 1; at
// double speed a frame is worth 0.5 s and frame 0 is enough. The real-time wait needs 0.75 s,
// three frames, even with the scale at 0.
TEST_F(RoutineTest, EachWaitResumesOnItsFrame) {
    // Started between frames, stepped with 0.25 s frames (each runs fixed steps).
    const WaitCase cases[] = {
        {"next frame", NextFrameBody, 1, "resumed@0"},
        {"three frames", ThreeFramesBody, 1, "resumed@2"},
        {"zero frames does not wait", ZeroFramesBody, 1, "resumed@0"},
        {"half a second", HalfSecondBody, 1, "resumed@1"},
        {"half a second at double speed", HalfSecondBody, 2, "resumed@0"},
        {"zero seconds waits a frame", ZeroSecondsBody, 1, "resumed@0"},
        {"real time ignores the time scale", RealtimeBody, 0, "resumed@2"},
        {"end of frame", EndOfFrameBody, 1, "resumed@0"},
        {"physics step", FixedStepBody, 1, "resumed@0"},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        SceneObject* o = SceneObject::Create("o");
        Host* h = o->AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        Trace t;
        RoutineHandle handle = h->StartRoutine(c.body(t));
        // This compares the case's text, so renaming that case in the table changes what is
        // expected here.
        const bool immediate = std::string(c.name) == "zero frames does not wait";
        EXPECT_EQ(handle.IsRunning(), !immediate);
        for (int i = 0; i < 4; ++i)
            local.Step(0.25f);
        ASSERT_EQ(t.events.size(), 1u);
        // A wait that does not suspend continues before the first frame ("@0" between frames too).
        EXPECT_EQ(t.events[0], c.expected);
        EXPECT_FALSE(handle.IsRunning());
    }
}

TEST_F(RoutineTest, ScaledWaitsStopWithTheClock) {
    Time::SetTimeScale(0);
    RoutineHandle scaled = host->StartRoutine(HalfSecondBody(trace));
    RoutineHandle fixed = host->StartRoutine(FixedStepBody(trace));
    Frames(10);
    EXPECT_TRUE(trace.events.empty());
    EXPECT_TRUE(scaled.IsRunning());
    EXPECT_TRUE(fixed.IsRunning());
    Time::SetTimeScale(1);
    Frames(2);
    // Both bodies write the same word. The first entry is the fixed-step wait, which ends in frame
    // 10 when the clock moves again; the second is the half second, which needs frames 10 and 11.
    // The ten stopped frames added nothing to it.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"resumed@10", "resumed@11"}));
}

Routine Phases(Trace& t) {
    co_await WaitForFixedUpdate();
    t.Add("fixed-routine");
    // Awaited during the fixed step of frame 0, before that frame's routine pass, yet this goes on
    // in frame 1: the pass of the frame in which a wait began does not count.
    co_await NextFrame();
    t.Add("frame-routine");
    co_await WaitForEndOfFrame();
    t.Add("end-routine");
}

Routine DelayedCallOrder(Trace& t) {
    // Scheduled before the routine suspends, but it still runs after the routine resumes, since
    // the routine pass comes before the delayed calls in a frame.
    DelayedCall::Run(0, [&t] { t.Add("delayed-call"); });
    co_await NextFrame();
    t.Add("frame-routine");
}

TEST_F(RoutineTest, RoutinesRunAtTheirPhaseOfTheFrame) {
    object->AddComponent<PhaseRecorder>(&trace);
    host->StartRoutine(Phases(trace));
    // A fixed step is 0.02 s: 0.03 s makes one and leaves 0.01, and the two short frames bring
    // that to 0.018, which is not enough for another. The expected lists below depend on these
    // lengths.
    eng.Step(0.03f);  // one fixed step
    eng.Step(0.004f); // none
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"FixedUpdate@0", "fixed-routine@0", "Update@0", "LateUpdate@0",
                                        "Update@1", "frame-routine@1", "LateUpdate@1", "end-routine@1"}));
    trace.events.clear();
    host->StartRoutine(DelayedCallOrder(trace));
    eng.Step(0.004f);
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"Update@2", "frame-routine@2", "delayed-call@2", "LateUpdate@2"}));
}

Routine CountFixedSteps(int& steps) {
    for (;;) {
        // A wait begun here belongs to the next fixed step, even if that step falls in the same
        // frame, so the count matches the steps and not the frames.
        co_await WaitForFixedUpdate();
        ++steps;
    }
}

TEST_F(RoutineTest, PhysicsWaitResumesAfterEveryStep) {
    int steps = 0;
    host->StartRoutine(CountFixedSteps(steps));
    eng.Step(0.05f); // two fixed steps (0.01 s left over)
    EXPECT_EQ(steps, 2);
    eng.Step(0.015f); // with the left-over, a third
    EXPECT_EQ(steps, 3);
}

// ---- conditions -------------------------------------------------------------------------------

Routine UntilNamed(Trace& t, bool& flag, int& calls) {
    // The condition lives in the coroutine frame, so it survives the suspension, and it is passed
    // as an lvalue.
    auto ready = [&flag, &calls] {
        ++calls;
        return flag;
    };
    co_await WaitUntil(ready);
    t.Add("until");
}
Routine UntilInline(Trace& t, bool& flag, int& calls) {
    // Here the lambda is a temporary. It lasts until the whole co_await expression ends, so it is
    // still there when it is tested in later frames.
    co_await WaitUntil([&flag, &calls] {
        ++calls;
        return flag;
    });
    t.Add("until");
}
Routine WhileInline(Trace& t, bool& flag, int& calls) {
    co_await WaitWhile([&flag, &calls] {
        ++calls;
        // Inverted because this wait lasts as long as the condition is true; the shared test can
        // then drive all four bodies with one flag.
        return !flag;
    });
    t.Add("until");
}
Routine WaitForHook(Trace& t, bool& flag, int& calls) {
    std::function<bool()> done = [&flag, &calls] {
        ++calls;
        return flag;
    };
    co_await WaitFor(done);
    t.Add("until");
}

TEST_F(RoutineTest, ConditionsAreTestedOncePerFrame) {
    using Body = Routine (*)(Trace&, bool&, int&);
    const std::pair<const char*, Body> cases[] = {
        {"WaitUntil, named lambda", UntilNamed},
        {"WaitUntil, lambda inside co_await", UntilInline},
        {"WaitWhile", WhileInline},
        {"WaitFor", WaitForHook},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        Trace t;
        bool flag = false;
        int calls = 0;
        host->StartRoutine(body(t, flag, calls));
        EXPECT_EQ(calls, 1); // tested once at the co_await
        Frames(3);
        EXPECT_EQ(calls, 4);
        EXPECT_TRUE(t.events.empty());
        flag = true;
        Frames(1);
        EXPECT_EQ(calls, 5);
        Frames(2);
        EXPECT_EQ(calls, 5) << "not tested any more once it held";
        ASSERT_EQ(t.events.size(), 1u);
        // The cases share one engine, so the frame number runs on from case to case. The frame
        // that saw the flag and two more have passed, hence the count minus 3.
        EXPECT_EQ(t.events[0], "until@" + std::to_string(Time::FrameCount() - 3));

        // Already holding: goes on without waiting a frame.
        Trace now;
        host->StartRoutine(body(now, flag, calls));
        EXPECT_EQ(now.events.size(), 1u);
    }
}

// ---- nesting ----------------------------------------------------------------------------------

Routine Child(Trace& t, std::string name, int frames, int& destroyed) {
    Guard g(&destroyed);
    t.Add(name + ":start");
    co_await WaitFrames(frames);
    t.Add(name + ":end");
}

Routine Parent(Trace& t, int& destroyed) {
    t.Add("parent:start");
    // The nested body runs straight on from here: "a" waits through frames 0 and 1 and ends in 1,
    // "b" starts in that same frame and, waiting one frame, ends in 2.
    co_await Child(t, "a", 2, destroyed);
    Routine b = Child(t, "b", 1, destroyed); // an lvalue routine works too
    co_await b;
    t.Add("parent:end");
}

Routine GrandParent(Trace& t, int& destroyed) {
    co_await Parent(t, destroyed);
    t.Add("grandparent:end");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItNested) {
    RoutineHandle h = host->StartRoutine(GrandParent(trace, destroyed));
    // All three levels have run before any step, down to the first wait in the innermost body.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"parent:start@0", "a:start@0"}));
    Frames(3);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"parent:start@0", "a:start@0", "a:end@1", "b:start@1",
                                                      "b:end@2", "parent:end@2", "grandparent:end@2"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(eng.GetSystem<RoutineScheduler>()->Count(), 0);
}

Routine WaitForOther(Trace& t, RoutineHandle other) {
    co_await other;
    t.Add("waiter");
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
    RoutineHandle worker = host->StartRoutine(Child(trace, "worker", 3, destroyed));
    host->StartRoutine(WaitForOther(trace, worker));
    Frames(4);
    // The waiter goes on in the very frame in which the worker ends, not one later.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"worker:start@0", "worker:end@2", "waiter@2"}));

    // An ended routine (or an empty handle) does not hold anyone up.
    trace.events.clear();
    host->StartRoutine(WaitForOther(trace, worker));
    host->StartRoutine(WaitForOther(trace, RoutineHandle()));
    EXPECT_EQ(trace.events, (std::vector<std::string>{"waiter@4", "waiter@4"}));
}

Routine WaitForSelf(Trace& t, RoutineHandle* self) {
    // The handle is assigned only after StartRoutine returns, but the body already runs inside
    // that call. Waiting a frame first makes sure the pointer leads to a filled handle.
    co_await NextFrame();
    co_await *self;
    t.Add("went on");
}

TEST_F(RoutineTest, AwaitingItselfIsRefused) {
    RoutineHandle self;
    self = host->StartRoutine(WaitForSelf(trace, &self));
    Frames(1);
    // The refused await does not suspend: the body goes on in the same frame.
    EXPECT_TRUE(trace.Has("went on@0"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "waits for itself"));
}

// ---- stopping ---------------------------------------------------------------------------------

Routine Forever(int& destroyed, int& ticks) {
    Guard g(&destroyed);
    // The loop has no exit of its own, so the guard fires only when the routine is destroyed from
    // outside.
    for (;;) {
        co_await NextFrame();
        ++ticks;
    }
}

Routine ForeverNested(int& destroyed, int& ticks) {
    Guard g(&destroyed);
    co_await Forever(destroyed, ticks);
}

TEST_F(RoutineTest, StopByHandleDestroysTheWholeRoutine) {
    int ticks = 0;
    RoutineHandle plain = host->StartRoutine(Forever(destroyed, ticks));
    RoutineHandle nested = host->StartRoutine(ForeverNested(destroyed, ticks));
    Frames(2);
    EXPECT_EQ(ticks, 4);
    host->StopRoutine(plain);
    StopRoutine(nested);
    // One guard in the plain routine and two in the nested one, its own and that of the inner
    // body. They fire inside the stop calls, since no frame has run in between.
    EXPECT_EQ(destroyed, 3) << "locals of the nested routine die too";
    EXPECT_FALSE(plain.IsRunning());
    Frames(2);
    EXPECT_EQ(ticks, 4);
    // Stopping again, or an empty handle, is harmless.
    StopRoutine(plain);
    StopRoutine(RoutineHandle());
}

TEST_F(RoutineTest, StopAllStopsOnlyThatOwner) {
    Host* other = SceneObject::Create("other")->AddComponent<Host>();
    int mine = 0, theirs = 0;
    host->StartRoutine(Forever(destroyed, mine));
    host->StartRoutine(Forever(destroyed, mine));
    other->StartRoutine(Forever(destroyed, theirs));
    host->StopAllRoutines();
    Frames(2);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 2);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(RoutineTest, RoutineDiesWithItsOwner) {
    using Act = void (*)(SceneObject * parent, SceneObject * obj, Host * owner);
    struct Case {
        const char* name;
        Act act;
        int ticks; // resumes in all, one frame before the act and two after
    };
    const Case cases[] = {
        {"object deactivated", [](SceneObject*, SceneObject* o, Host*) { o->SetActive(false); }, 1},
        {"parent deactivated", [](SceneObject* p, SceneObject*, Host*) { p->SetActive(false); }, 1},
        {"component destroyed at once",
         [](SceneObject*, SceneObject*, Host* h) { Object::DestroyImmediate(h); }, 1},
        {"object destroyed at once", [](SceneObject*, SceneObject* o, Host*) { Object::DestroyImmediate(o); },
         1},
        // A requested destroy takes effect at the end of the frame: the routine still runs in it.
        {"component destroyed", [](SceneObject*, SceneObject*, Host* h) { Object::Destroy(h); }, 2},
        {"parent destroyed", [](SceneObject* p, SceneObject*, Host*) { Object::Destroy(p); }, 2},
        // Only the object's activity counts, not the component's enabled flag.
        {"component disabled", [](SceneObject*, SceneObject*, Host* h) { h->SetEnabled(false); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = SceneObject::Create("parent");
        Ref<SceneObject> parentRef = parent;
        SceneObject* obj = SceneObject::Create("child", parent->GetTransform());
        Host* owner = obj->AddComponent<Host>();
        int ticks = 0, gone = 0;
        RoutineHandle h = owner->StartRoutine(Forever(gone, ticks));
        Frames(1);
        c.act(parent, obj, owner);
        Frames(2);
        // Three resumes, one before the act and two after, mean that the act left the routine
        // running.
        const bool survives = c.ticks == 3;
        EXPECT_EQ(h.IsRunning(), survives);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(gone, survives ? 0 : 1);
        // The guard writes to a local of this iteration, so a surviving routine must be ended
        // before the loop goes on. The parent is touched only if the act has not destroyed it
        // already.
        if (parentRef) Object::DestroyImmediate(parentRef.Get());
        EXPECT_EQ(gone, 1);
    }
}

TEST_F(RoutineTest, SceneLoadEndsTheRoutinesOfItsObjects) {
    SceneManager::Register("next", [] { SceneObject::Create("in next"); });
    SceneObject* keeper = SceneObject::Create("keeper");
    Object::DontDestroyOnLoad(keeper);
    int gone = 0, ticks = 0, kept = 0;
    host->StartRoutine(Forever(gone, ticks));
    // This routine is still suspended when the test returns, so its guard gets the fixture's
    // counter: it fires as the engine goes down, when the locals of this test are gone.
    RoutineHandle survivor = keeper->AddComponent<Host>()->StartRoutine(Forever(destroyed, kept));
    Frames(1);
    ASSERT_TRUE(SceneManager::LoadScene("next"));
    Frames(2);
    EXPECT_EQ(gone, 1);
    // The load was asked for between frames, and the routine misses even the next frame, while the
    // kept object's routine gets all three.
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(survivor.IsRunning());
    EXPECT_EQ(kept, 3);
}

class Blinker : public Component {
public:
    int blinks = 0;
    // A member coroutine keeps only the pointer to its object, not the object, so the blinker has
    // to stay in existence as long as another owner runs this.
    Routine Blink() {
        for (;;) {
            co_await NextFrame();
            ++blinks;
        }
    }
};

TEST_F(RoutineTest, RoutineRunsOnAnotherOwner) {
    // The body is a member of `blinker` but runs on `other`: it lives and dies with `other`.
    Blinker* blinker = object->AddComponent<Blinker>();
    SceneObject* otherObject = SceneObject::Create("other");
    Host* other = otherObject->AddComponent<Host>();
    RoutineHandle h = other->StartRoutine(blinker->Blink());
    object->SetActive(false);
    Frames(1);
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(blinker->blinks, 1);
    blinker->StopAllRoutines(); // not its routine
    EXPECT_TRUE(h.IsRunning());
    otherObject->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Reactivating does not bring it back.
    otherObject->SetActive(true);
    Frames(1);
    EXPECT_EQ(blinker->blinks, 1);
}

TEST_F(RoutineTest, StartIsRefusedWhereItCannotRun) {
    object->SetActive(false);
    RoutineHandle h = host->StartRoutine(Marker(trace, "inactive"));
    EXPECT_FALSE(h.IsValid());
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "inactive"));

    SceneObject* prefab = SceneObject::CreateTemplate("prefab");
    EXPECT_FALSE(prefab->AddComponent<Host>()->StartRoutine(Marker(trace, "template")).IsValid());

    Routine r = Marker(trace, "twice");
    object->SetActive(true);
    EXPECT_TRUE(host->StartRoutine(std::move(r)).IsValid());
    EXPECT_FALSE(host->StartRoutine(std::move(r)).IsValid()); // NOLINT: moved-from on purpose
    EXPECT_TRUE(log.Contains(LogChannel::Error, "empty"));
    Frames(1);
    // The refused bodies left no events: a routine that is not started does not run even its first
    // line.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"twice:start@0", "twice:end@0"}));
}

TEST_F(RoutineTest, EngineOwnedRoutineRunsWithoutAComponent) {
    RoutineHandle h = StartRoutine(nullptr, Marker(trace, "free"));
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(trace.events, (std::vector<std::string>{"free:start@0", "free:end@0"}));
}

// ---- stopping from inside ---------------------------------------------------------------------

Routine StopsItself(Trace& t, RoutineHandle* self, int& destroyed) {
    Guard g(&destroyed);
    co_await NextFrame();
    // The coroutine frame cannot be destroyed while its code is running, so the stop takes hold at
    // the next suspension and the lines up to there still run.
    StopRoutine(*self);
    t.Add("after stop"); // the body goes on up to its next co_await
    co_await NextFrame();
    t.Add("never");
}

Routine DestroysItsOwner(Trace& t, SceneObject* owner, int& destroyed) {
    Guard g(&destroyed);
    co_await NextFrame();
    Object::DestroyImmediate(owner);
    t.Add("after destroy");
    co_await NextFrame();
    t.Add("never");
}

Routine StopsItselfInACondition(Trace& t, RoutineHandle* self, int& destroyed) {
    Guard g(&destroyed);
    co_await WaitUntil([self, calls = 0]() mutable {
        // During this first test the handle is still empty, because StartRoutine has not returned
        // yet; the stop has to wait for a test made in a later pass.
        if (++calls == 1) return false; // the test at the co_await itself
        StopRoutine(*self);
        return true;
    });
    t.Add("never");
}

Routine StopsItsParentFromNested(Trace& t, RoutineHandle* self, int& destroyed) {
    Guard g(&destroyed);
    co_await NextFrame();
    StopRoutine(*self);
    co_await Child(t, "nested", 1, destroyed); // not started any more
    t.Add("never");
}

TEST_F(RoutineTest, RoutineCanEndItselfMidBody) {
    using Body = Routine (*)(Trace&, RoutineHandle*, int&);
    const std::pair<const char*, Body> cases[] = {
        {"stops itself", StopsItself},
        {"stops itself in its wait condition", StopsItselfInACondition},
        {"stops itself before a nested routine", StopsItsParentFromNested},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        Trace t;
        int gone = 0;
        RoutineHandle self;
        self = host->StartRoutine(body(t, &self, gone));
        Frames(3);
        EXPECT_FALSE(self.IsRunning());
        // Only the first body writes an event; for the others the list is empty and the loop
        // checks nothing.
        for (const std::string& e : t.events)
            EXPECT_EQ(e, "after stop@" + std::to_string(Time::FrameCount() - 3));
        // One in each case: the nested body, had it started, would have added a guard of its own.
        EXPECT_EQ(gone, 1);
    }

    // Kept for last because it destroys the object that carries the host, and neither pointer may
    // be used after it.
    RoutineHandle h = host->StartRoutine(DestroysItsOwner(trace, object, destroyed));
    Frames(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"after destroy@" + std::to_string(Time::FrameCount() - 3)}));
    EXPECT_EQ(destroyed, 1);
}

// Starts one routine from within the routine pass and another from within the end-of-frame pass,
// so each pass has to cope with a new entry while it is being run.
Routine StartsAnother(Trace& t, Host* host) {
    co_await NextFrame();
    host->StartRoutine(Marker(t, "inner"));
    co_await WaitForEndOfFrame();
    host->StartRoutine(EndOfFrameBody(t));
}

TEST_F(RoutineTest, RoutinesStartedDuringAResumeWaitForTheNextPass) {
    host->StartRoutine(StartsAnother(trace, host));
    Frames(3);
    // Started in frame 0's routine pass, "inner" waits a whole frame; started at the end of frame 0,
    // the end-of-frame wait is for frame 1's end.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"inner:start@0", "inner:end@1", "resumed@1"}));
}

class StartsInUpdate : public Component {
public:
    StartsInUpdate(Trace* t, Routine (*b)(Trace&)) : trace(t), body(b) {}
    Trace* trace;
    Routine (*body)(Trace&);
    bool started = false;
    void Update() override {
        if (!started) StartRoutine(body(*trace));
        started = true;
    }
};

TEST_F(RoutineTest, WaitsStartedInUpdateBeginWithTheNextFrame) {
    // The routine pass of the frame a routine was started in (after Update) must not count as its next
    // frame.
    using Body = Routine (*)(Trace&);
    // The component is added after one step, so its Update runs in frame 1. A next-frame wait
    // skips that frame's routine pass and ends in 2, while the end of frame 1 is still to come.
    const std::pair<Body, const char*> cases[] = {
        {NextFrameBody, "resumed@2"},
        {ZeroSecondsBody, "resumed@2"},
        {EndOfFrameBody, "resumed@1"},
    };
    for (const auto& [body, expected] : cases) {
        SCOPED_TRACE(expected);
        Engine local;
        Trace t;
        local.Step(0.25f);
        SceneObject::Create("o")->AddComponent<StartsInUpdate>(&t, body);
        for (int i = 0; i < 3; ++i)
            local.Step(0.25f);
        EXPECT_EQ(t.events, std::vector<std::string>{expected});
    }
}

// ---- failures ---------------------------------------------------------------------------------

Routine Throws(Trace&, int& destroyed) {
    Guard g(&destroyed);
    co_await NextFrame();
    throw std::runtime_error("the rope snapped");
}

Routine AwaitsAThrower(Trace& t, int& destroyed) {
    co_await Throws(t, destroyed);
    t.Add("never");
}

Routine CatchesAThrower(Trace& t, int& destroyed) {
    try {
        co_await Throws(t, destroyed);
    } catch (const std::runtime_error& e) {
        t.Add(std::string("caught ") + e.what());
    }
    // C++ does not allow co_await inside a catch block, so the wait stands after it.
    co_await NextFrame();
    t.Add("went on");
}

bool ThrowingCondition() {
    throw std::runtime_error("bad condition");
}

Routine WaitsOnAThrowingCondition(Trace& t) {
    co_await NextFrame();
    co_await WaitUntil(ThrowingCondition);
    t.Add("never");
}

Routine ConditionThrowsLater(Trace& t, int& calls) {
    co_await WaitUntil([&calls]() -> bool {
        // The first test, at the co_await, returns false and lets the body suspend; the second is
        // made in the following frame and throws there, outside the body's own flow.
        if (++calls > 1) throw std::runtime_error("late failure");
        return false;
    });
    t.Add("never");
}

TEST_F(RoutineTest, ExceptionsEndTheRoutineAndAreLogged) {
    int ticks = 0, calls = 0;
    RoutineHandle survivor = host->StartRoutine(Forever(destroyed, ticks));
    RoutineHandle a = host->StartRoutine(Throws(trace, destroyed));
    RoutineHandle b = host->StartRoutine(AwaitsAThrower(trace, destroyed));
    RoutineHandle c = host->StartRoutine(WaitsOnAThrowingCondition(trace));
    RoutineHandle d = host->StartRoutine(ConditionThrowsLater(trace, calls));
    Frames(3);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_FALSE(c.IsRunning());
    EXPECT_FALSE(d.IsRunning());
    EXPECT_TRUE(survivor.IsRunning());
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(trace.events.empty());
    // From the throwing body run by a and the one nested in b; the survivor's guard has not fired
    // and the other two bodies have none.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(log.Lines(LogChannel::Error).size(), 4u) << "once per routine, where it ends";
    EXPECT_TRUE(log.Contains(LogChannel::Error, "the rope snapped"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "'host'"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "bad condition"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "late failure"));
}

TEST_F(RoutineTest, CallerCanCatchANestedRoutinesException) {
    RoutineHandle h = host->StartRoutine(CatchesAThrower(trace, destroyed));
    Frames(3);
    // The nested body throws in frame 0 and is caught in that frame; the wait after it ends in
    // frame 1. A caught exception is not logged.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"caught the rope snapped@0", "went on@1"}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Lines(LogChannel::Error).empty());
}

TEST(RoutineLifetime, EngineShutdownDestroysSuspendedRoutines) {
    int destroyed = 0, ticks = 0;
    {
        // The inner scope ends the engine before the check, and the counters are declared outside
        // it so that the guards can still write to them.
        Engine eng;
        Host* h = SceneObject::Create("host")->AddComponent<Host>();
        h->StartRoutine(ForeverNested(destroyed, ticks));
        StartRoutine(nullptr, Forever(destroyed, ticks));
        eng.Step(0.1f);
    }
    // Two from the nested pair and one from the routine without an owner.
    EXPECT_EQ(destroyed, 3);
}

} // namespace
