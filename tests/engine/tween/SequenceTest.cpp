/*
 * Plays sequences of linear float tweens on a bare TweenManager, without an engine. Each test lays
 * out a timeline, advances it in frames of 0.1 s and compares values, total duration, callback
 * order and handle state with what the timeline predicts. Tweens are made by static calls, yet the
 * fixture's manager steps them, so it has to exist before the first one is made. A timeline must
 * be complete before its first frame, since a started sequence takes no more tweens.
 */
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    // Passes the same step as scaled and unscaled time, so the time scale plays no part here.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            manager.Update(TweenClock::Frame, dt, dt);
    }
    // The lambdas hold a reference to v, so the variable must outlive the tween. With a linear
    // ease the value is simply the share of the duration that has passed, which keeps the expected
    // numbers easy to work out.
    Tween Linear(float& v, float end, float duration) {
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
    }

    TweenManager manager;
    std::vector<std::string> log;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksRunInTimelineOrder) {
    float a = 0, b = 0, c = 0;
    Sequence s = Tween::NewSequence();
    // The timeline is: a from 0 to 1 s, b joined from 0 to 0.5 s, a gap until 1.5 s, the callback
    // there, then c until 2.5 s. Join starts with the tween appended last and, being shorter, adds
    // no length. InsertCallback takes an absolute time, so it runs at 0.2 s although it is added
    // last.
    s.AppendCallback([&] { log.push_back("begin"); })
        .Append(Linear(a, 1.0f, 1.0f).OnComplete([&] { log.push_back("a"); }))
        .Join(Linear(b, 1.0f, 0.5f).OnComplete([&] { log.push_back("b"); }))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("after interval"); })
        .Append(Linear(c, 1.0f, 1.0f).OnComplete([&] { log.push_back("c"); }))
        .InsertCallback(0.2f, [&] { log.push_back("at 0.2"); })
        .OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Frames(5);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_NEAR(b, 1.0f, 1e-4f); // joined: ran at the same time, shorter
    EXPECT_FLOAT_EQ(c, 0.0f);
    // Now at 2.0 s, which is 0.5 s into c.
    Frames(15);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "at 0.2", "b", "a", "after interval"}));
    Frames(5);
    // The sequence's own completion callback comes after that of its last tween.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "at 0.2", "b", "a", "after interval", "c", "done"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, InsertPlacesAtAnAbsoluteTimeAndPrependShiftsEverything) {
    float a = 0, b = 0;
    Sequence s = Tween::NewSequence();
    // Before the prepend, b runs from 0 to 0.5 s and a from 1.0 to 1.5 s. The prepended interval
    // moves both by 0.5 s, so the total becomes 2.0 s.
    s.Insert(1.0f, Linear(a, 1.0f, 0.5f)).Insert(0.0f, Linear(b, 1.0f, 0.5f)).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Frames(5);
    EXPECT_NEAR(b, 0.0f, 1e-4f); // b waits for the prepended half second
    Frames(5);
    EXPECT_NEAR(b, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    // At 1.6 s, a is 0.1 s into its 0.5 s, hence 0.2.
    Frames(6);
    EXPECT_NEAR(a, 0.2f, 1e-4f); // a runs from 1.5 s
    Frames(4);
    EXPECT_NEAR(a, 1.0f, 1e-4f);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, AppendedTweensOfOneValueChainFromWhereTheLastEnded) {
    float y = 0.0f;
    Sequence s = Tween::NewSequence();
    // The second tween takes its start when its turn comes, so it runs from 10 to 4 and not from 0
    // to 4. At 1.5 s that gives 10 - 3 = 7.
    s.Append(Linear(y, 10.0f, 1.0f)).Append(Linear(y, 4.0f, 1.0f)).SetLoops(2);
    Frames(15);
    EXPECT_NEAR(y, 7.0f, 1e-3f);
    Frames(10); // second loop restarts from the first tween's start
    // At 2.5 s the first tween is half way from 0 to 10 again. A start read afresh would be 4 and
    // would give 7 here.
    EXPECT_NEAR(y, 5.0f, 1e-3f);
    Frames(10);
    EXPECT_NEAR(y, 7.0f, 1e-3f);
    Frames(5);
    EXPECT_NEAR(y, 4.0f, 1e-3f);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, YoyoSequencePlaysBackwards) {
    float x = 0.0f;
    int legs = 0;
    Sequence s = Tween::NewSequence();
    // One leg lasts 2 s, the tween plus the interval, and the step callback counts finished legs.
    // On the way back the interval comes first, so x holds at 1 from 2 s to 3 s and only then
    // falls.
    s.Append(Linear(x, 1.0f, 1.0f)).AppendInterval(1.0f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] {
        ++legs;
    });
    Frames(15);
    EXPECT_NEAR(x, 1.0f, 1e-4f);
    Frames(10); // on the way back, still in the interval
    EXPECT_NEAR(x, 1.0f, 1e-4f);
    Frames(10); // back through half the tween
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_EQ(legs, 1);
    Frames(5);
    EXPECT_NEAR(x, 0.0f, 1e-4f);
    EXPECT_EQ(legs, 2);
    Frames(5); // forward again
    EXPECT_NEAR(x, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, CreatedPausedThenPlayedAndPaused) {
    float x = 0.0f;
    Sequence s = Tween::NewSequence();
    s.Join(Linear(x, 1.0f, 1.0f)).Pause();
    Frames(3);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FALSE(s.IsComplete());
    EXPECT_FLOAT_EQ(x, 0.0f);
    s.Play();
    Frames(3);
    EXPECT_NEAR(x, 0.3f, 1e-4f);
    s.Pause();
    Frames(3);
    EXPECT_NEAR(x, 0.3f, 1e-4f);
    s.Play();
    // Paused frames do not count: 0.3 s before the pause and 0.7 s now make up the full second.
    Frames(7);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_FALSE(s.IsPlaying());
    // A finished sequence stays finished: playing it does nothing, and new tweens never answer to it.
    float other = 0.0f;
    Tween fresh = Linear(other, 1.0f, 1.0f);
    s.Play();
    EXPECT_TRUE(s.IsComplete());
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(SequenceTest, EmptySequenceCompletesAtOnceWhenPlayed) {
    bool done = false;
    Sequence s = Tween::NewSequence();
    // The pause keeps the zero-length sequence from completing in the first frame.
    s.OnComplete([&] { done = true; }).Pause();
    Frames(1);
    EXPECT_FALSE(done);
    s.Play();
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, KillingASequenceEndsItsTweens) {
    float a = 0, b = 0;
    Tween ta = Linear(a, 1.0f, 1.0f);
    Sequence s = Tween::NewSequence();
    s.Append(ta).Append(Linear(b, 1.0f, 1.0f));
    Frames(3);
    EXPECT_TRUE(ta.IsActive());
    ta.Kill(); // nested tweens end with their sequence
    // The kill on the nested handle has no effect; only the sequence can end it.
    EXPECT_TRUE(ta.IsActive());
    s.Kill();
    EXPECT_FALSE(ta.IsActive());
    Frames(20);
    // A plain kill leaves the value where it stood at 0.3 s, and the later frames no longer move
    // it.
    EXPECT_NEAR(a, 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(SequenceTest, KillWithCompleteRunsTheRestAndItsCallbacks) {
    float a = 0, b = 0;
    Sequence s = Tween::NewSequence();
    s.Append(Linear(a, 1.0f, 1.0f))
        .AppendCallback([&] { log.push_back("mid"); })
        .Append(Linear(b, 2.0f, 1.0f))
        .OnComplete([&] { log.push_back("done"); })
        .SetId("VisualEffect");
    Frames(2);
    // The count is 1 because only the sequence carries the id. At 0.2 s neither the middle
    // callback nor b had been reached, so both are carried out by the kill itself, in timeline
    // order.
    EXPECT_EQ(Tween::KillById("VisualEffect", true), 1);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"mid", "done"}));
}

TEST_F(SequenceTest, RefusesTweensThatStartedOrBelongElsewhere) {
    LogCapture capture;
    // The refusals below log warnings on purpose. They are kept off the console while the capture
    // still collects them, and the output is switched back on before the checks.
    Log::SetStderr(false);
    float a = 0, b = 0;
    Tween running = Linear(a, 1.0f, 1.0f);
    Frames(1);
    Sequence s = Tween::NewSequence();
    // The running tween is refused, so the second one lands at 0 and the duration is 1 s.
    s.Append(running).Append(Linear(b, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Sequence other = Tween::NewSequence();
    Tween shared = Linear(b, 1.0f, 2.0f);
    // The first sequence to take the tween owns it: s grows to 3 s, while the other stays empty.
    s.Append(shared);
    other.Append(shared);
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    Frames(1);
    Tween late = Linear(b, 1.0f, 1.0f);
    s.Append(late); // the sequence already started
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
    Log::SetStderr(true);
    EXPECT_TRUE(capture.Contains(LogChannel::Warning, "before it starts"));
    EXPECT_TRUE(capture.Contains(LogChannel::Warning, "has started"));
}

} // namespace
