/*
 * Checks calls scheduled to run after a delay, once or repeatedly, by stepping an engine and
 * recording the frame in which a call ran. A scheduled call goes to the queue of the current
 * engine, becomes due as frame time adds up, and can be followed or killed through its handle or
 * id. Frames are counted from 0, so an entry ending in "@0" ran in the first step. Some tests
 * build an engine of their own to get a fresh clock per case.
 */
#include "engine/routine/DelayedCall.h"

#include "engine/core/Core.h"
#include "engine/routine/DelayedCallQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

class DelayedCallTest : public ::testing::Test {
protected:
    DelayedCallTest() { Log::SetStderr(false); }
    ~DelayedCallTest() override { Log::SetStderr(true); }

    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i)
            eng.Step(dt);
    }
    // Records the frame a call ran in.
    std::function<void()> Record(std::string name) {
        // The name is copied because the closure outlives this call, and the frame number is read
        // when the closure runs, not when it is made.
        return [this, name] { ran.push_back(name + "@" + std::to_string(Time::FrameCount())); };
    }

    std::vector<std::string> ran;
    LogCapture log;
    Engine eng;
};

TEST_F(DelayedCallTest, RunsOnTheFirstLaterFrameTheDelayHasPassed) {
    struct Case {
        const char* name;
        float delay;
        bool realtime;
        float timeScale;
        const char* expected; // empty: must not run within 6 frames of 0.25 s
    };
    // Elapsed time after frame n is (n + 1) * 0.25 s times the scale. For 0.5 s that is reached in
    // frame 1; 0.51 s has to wait for frame 2; at half speed a frame adds 0.125 s, so the fourth,
    // frame 3, gets there.
    const Case cases[] = {
        {"zero delay", 0, false, 1, "call@0"},
        {"negative delay counts as zero", -3, false, 1, "call@0"},
        {"half a second", 0.5f, false, 1, "call@1"},
        {"just over half a second", 0.51f, false, 1, "call@2"},
        {"half a second at half speed", 0.5f, false, 0.5f, "call@3"},
        {"scaled time stopped", 0.5f, false, 0, ""},
        {"real time while scaled time is stopped", 0.5f, true, 0, "call@1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        std::vector<std::string> got;
        Time::SetTimeScale(c.timeScale);
        DelayedCallHandle h = DelayedCall::Run(
            c.delay, [&got] { got.push_back("call@" + std::to_string(Time::FrameCount())); }, c.realtime);
        EXPECT_TRUE(h.IsAlive());
        for (int i = 0; i < 6; ++i)
            local.Step(0.25f);
        const std::string expected = c.expected;
        EXPECT_EQ(got, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
        EXPECT_EQ(h.HasRun(), !expected.empty());
        EXPECT_EQ(h.IsAlive(), expected.empty());
    }
}

class SchedulesInUpdate : public Component {
public:
    std::function<void()> call;
    bool done = false;
    void Update() override {
        if (!done) DelayedCall::Run(0, call);
        done = true;
    }
};

TEST_F(DelayedCallTest, ZeroDelayNeverRunsInTheSchedulingFrame) {
    // From a component's Update (before the calls of this frame run).
    SceneObject::Create("o")->AddComponent<SchedulesInUpdate>()->call = Record("from update");
    // From a delayed call (while the calls of this frame run).
    DelayedCall::Run(0, [this] { DelayedCall::Run(0, Record("from call")); });
    Frames(3);
    // Both are scheduled in frame 0, one before the queue runs and one while it runs, and both
    // must wait for frame 1; they then run in the order they were scheduled.
    EXPECT_EQ(ran, (std::vector<std::string>{"from update@1", "from call@1"}));
}

TEST_F(DelayedCallTest, KilledCallsDoNotRun) {
    DelayedCallHandle killed = DelayedCall::Run(0.25f, Record("killed"));
    DelayedCallHandle byId = DelayedCall::Run(0.25f, Record("by id"), false, "fade");
    DelayedCallHandle alsoById = DelayedCall::Repeat(0, 0.25f, Record("repeat by id"), false, "fade");
    DelayedCallHandle other = DelayedCall::Run(0.25f, Record("other"), false, "other");
    killed.Kill();
    EXPECT_FALSE(killed.IsAlive());
    EXPECT_EQ(DelayedCall::KillById(""), 0);
    EXPECT_EQ(DelayedCall::KillById("fade"), 2);
    EXPECT_EQ(DelayedCall::KillById("fade"), 0);
    // Killed calls stop counting at once, without a frame in between, so just the call with the id
    // "other" is left.
    EXPECT_EQ(eng.GetSystem<DelayedCallQueue>()->Count(), 1);
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"other@0"}));
    EXPECT_FALSE(killed.HasRun());
    EXPECT_FALSE(byId.HasRun());
    EXPECT_FALSE(alsoById.IsAlive());
    EXPECT_TRUE(other.HasRun());
    EXPECT_FALSE(other.IsAlive());
    // Killing a call that already ran changes nothing.
    other.Kill();
    EXPECT_TRUE(other.HasRun());
    DelayedCallHandle().Kill(); // an empty handle is harmless
    EXPECT_FALSE(DelayedCallHandle().HasRun());
}

TEST_F(DelayedCallTest, CallKillsAnotherDueInTheSameFrame) {
    DelayedCallHandle second;
    // The handle is captured by reference because it is assigned only after this call is
    // scheduled. Both calls are due in frame 0, so the queue has to notice a kill made while it is
    // running that frame's calls.
    DelayedCall::Run(0, [&second] { second.Kill(); });
    second = DelayedCall::Run(0, Record("second"));
    Frames(2);
    EXPECT_TRUE(ran.empty());
}

TEST_F(DelayedCallTest, RepeatingCallsKeepTheirRhythm) {
    struct Case {
        const char* name;
        float first, period, dt;
        std::vector<int> frames; // frames it ran in, of the first 8
    };
    // With a first delay of 0.25 s and a period of 0.75 s, the due times 0.25, 1.0 and 1.75 s fall
    // in frames 0, 3 and 6. With 1 s frames and a 0.25 s period, four due times fall into one
    // frame, yet the call runs once.
    const Case cases[] = {
        {"every other frame", 0.5f, 0.5f, 0.25f, {1, 3, 5, 7}},
        {"first delay differs", 0.25f, 0.75f, 0.25f, {0, 3, 6}},
        {"period shorter than a frame: once a frame", 0, 0.1f, 0.25f, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"zero period: every frame", 0, 0, 0.25f, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"a long frame skips the missed periods", 0.25f, 0.25f, 1.0f, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        std::vector<int> frames;
        DelayedCallHandle h =
            DelayedCall::Repeat(c.first, c.period, [&frames] { frames.push_back(Time::FrameCount()); });
        for (int i = 0; i < 8; ++i)
            local.Step(c.dt);
        EXPECT_EQ(frames, c.frames);
        EXPECT_TRUE(h.IsAlive());
        EXPECT_EQ(h.RunCount(), static_cast<int>(c.frames.size()));
    }
}

TEST_F(DelayedCallTest, RepeatingCallCanStopItself) {
    DelayedCallHandle h;
    int runs = 0;
    h = DelayedCall::Repeat(0, 0.25f, [&] {
        if (++runs == 3) h.Kill();
    });
    Frames(6);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(h.IsAlive());
    EXPECT_EQ(eng.GetSystem<DelayedCallQueue>()->Count(), 0);
}

TEST_F(DelayedCallTest, ThrowingCallIsLoggedAndOthersGoOn) {
    DelayedCall::Run(0, [] { throw std::runtime_error("no fuel"); });
    DelayedCallHandle repeating = DelayedCall::Repeat(
        0, 0, [] { throw std::runtime_error("still no fuel"); }, false, "engine");
    DelayedCall::Run(0, Record("after"));
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"after@0"}));
    // A zero-period repeat left alive would throw in each of the three frames and make four errors
    // with the one-shot call; two means it was dropped after its first throw.
    EXPECT_EQ(log.Lines(LogChannel::Error).size(), 2u) << "a failing repeating call stops";
    EXPECT_TRUE(log.Contains(LogChannel::Error, "no fuel"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "'engine'"));
    EXPECT_FALSE(repeating.IsAlive());
    EXPECT_EQ(repeating.RunCount(), 1);
}

TEST_F(DelayedCallTest, KillAllAndEmptyCalls) {
    DelayedCall::Run(0, Record("a"));
    DelayedCall::Repeat(0, 1, Record("b"));
    EXPECT_FALSE(DelayedCall::Run(0, nullptr).IsAlive());
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "empty"));
    // Two, not three: the empty function was refused and never queued.
    EXPECT_EQ(DelayedCall::KillAll(), 2);
    Frames(2);
    EXPECT_TRUE(ran.empty());
}

TEST_F(DelayedCallTest, CallsBelongToTheirEngine) {
    DelayedCallHandle outer = DelayedCall::Run(0, Record("outer"));
    {
        Engine inner;
        DelayedCall::Run(0, Record("inner"));
        // The inner engine's step runs just its own call; the outer one waits until its own engine
        // is stepped, where the frame is still 0.
        inner.Step(0.25f);
    }
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"inner@0", "outer@0"}));
}

} // namespace
