// The steering finger: the line it plans through what it sees, and how it plays a real level through
// the window's touches within its reaction time and finger speed.

#include "game/ui/SteeringFinger.h"
#include "game/scene/HeadlessPlay.h"
#include "game/scene/TwoFingerCheck.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace StudioZorvik;

namespace {

using Kind = SteeringFinger::Kind;
using Seen = SteeringFinger::Seen;

constexpr float kStep = 0.4f;
constexpr float kLength = 30.0f;
constexpr float kShift = 0.2f;

Seen Thing(Kind kind, float x0, float x1, float z0, float z1, float worth = 0) {
    Seen s;
    s.kind = kind;
    s.xMin = x0;
    s.xMax = x1;
    s.zMin = z0;
    s.zMax = z1;
    s.worth = worth;
    return s;
}

SteeringFinger::View Road(std::vector<Seen> things, float runnerX = 0) {
    SteeringFinger::View view;
    view.runnerX = runnerX;
    view.things = std::move(things);
    view.things.push_back(Thing(Kind::Ground, -2.5f, 2.5f, -5, 60));
    return view;
}

float LineAt(const std::vector<float>& line, float z) {
    const auto i = static_cast<std::size_t>(std::lround(z / kStep));
    return line.at(std::min(i, line.size() - 1));
}

struct LineCase {
    const char* what;
    std::vector<Seen> things;
    float runnerX;
    float z;      // where the line is looked at
    float lo, hi; // the line's x there lies within [lo, hi]
};

TEST(SteeringFingerPlan, TheLineGoesRoundWhatHurtsAndThroughWhatGives) {
    const std::vector<LineCase> cases = {
        {"a barrier on the middle line is passed beside it",
         {Thing(Kind::Ends, -0.6f, 0.6f, 14.8f, 15.2f)},
         0.0f,
         15.0f,
         -2.1f,
         2.1f},
        {"a saw on the middle line is stepped round, the hair clear of the blade",
         {Thing(Kind::Cuts, -0.1f, 0.1f, 9.2f, 10.8f)},
         0.0f,
         10.0f,
         -2.1f,
         2.1f},
        {"a row of pickups on the right lane is run through",
         {Thing(Kind::Gives, 1.0f, 2.0f, 12, 12.5f, 1), Thing(Kind::Gives, 1.0f, 2.0f, 13, 13.5f, 1),
          Thing(Kind::Gives, 1.0f, 2.0f, 14, 14.5f, 1)},
         0.0f,
         13.2f,
         1.2f,
         1.8f},
        {"pickups behind a saw are not worth the cut",
         {Thing(Kind::Cuts, 0.9f, 2.1f, 7.5f, 8.5f), Thing(Kind::Gives, 1.0f, 2.0f, 8.6f, 9.0f, 1)},
         1.5f,
         8.0f,
         -2.1f,
         0.55f},
        {"a mega pickup beside a barrier is taken",
         {Thing(Kind::Ends, -2.5f, 0.3f, 19.8f, 20.2f), Thing(Kind::Gives, 1.0f, 2.0f, 20, 20.5f, 5)},
         -1.5f,
         20.2f,
         1.2f,
         1.8f},
    };
    for (const LineCase& c : cases) {
        const std::vector<float> line =
            SteeringFinger::PlanLine(Road(c.things, c.runnerX), -2.05f, 2.05f, kStep, kLength, kShift);
        const float x = LineAt(line, c.z);
        EXPECT_GE(x, c.lo) << c.what;
        EXPECT_LE(x, c.hi) << c.what;
        // Nothing on the line it chose hurts: the body keeps clear of barriers, the hair of blades.
        for (const Seen& s : c.things) {
            if (s.kind == Kind::Gives) continue;
            for (float z = s.zMin; z <= s.zMax; z += kStep) {
                const float at = LineAt(line, z);
                const float reach = s.kind == Kind::Ends ? 0.45f : 0.35f;
                EXPECT_TRUE(at + reach <= s.xMin || at - reach >= s.xMax)
                    << c.what << ": the line at z " << z << " is at x " << at;
            }
        }
    }
}

TEST(SteeringFingerPlan, BesideWhatEndsTheRunTheLineKeepsClearOfTheHairsSwing) {
    // A block on the left lane, a pickup a little right of it, pickups far right: with the hair hanging
    // still the near pickup is taken beside the block; with the hair swinging out two units the line
    // keeps that far from the block (a block the hair touches ends the run).
    struct SwingCase {
        float swing;
        float lo, hi; // the line's x beside the block
    };
    const SwingCase cases[] = {{0.0f, -0.5f, 0.1f}, {1.8f, 0.75f, 2.05f}};
    for (const SwingCase& c : cases) {
        SteeringFinger::View view =
            Road({Thing(Kind::Ends, -2.4f, -1.4f, 12, 16), Thing(Kind::Gives, -0.45f, -0.05f, 14, 14.4f, 1),
                  Thing(Kind::Gives, 1.3f, 1.7f, 24, 24.4f, 1)},
                 -0.2f);
        view.hairSwing = c.swing;
        const std::vector<float> line = SteeringFinger::PlanLine(view, -2.05f, 2.05f, kStep, kLength, kShift);
        const float x = LineAt(line, 14.2f);
        EXPECT_GE(x, c.lo) << "swing " << c.swing;
        EXPECT_LE(x, c.hi) << "swing " << c.swing;
        // Swinging or not, the line never comes closer than the body and the hanging hair allow.
        for (float z = 12.0f; z <= 17.0f; z += kStep)
            EXPECT_GE(LineAt(line, z), -1.4f + 0.7f - 1e-3f) << "swing " << c.swing << " z " << z;
    }
}

TEST(SteeringFingerPlan, TheLineStartsAtTheRunnerAndMovesNoFasterThanItCan) {
    // Pickups far to the left right ahead, then far to the right: the line is pulled both ways.
    const std::vector<Seen> things = {Thing(Kind::Gives, -2.0f, -1.0f, 3, 3.5f, 1),
                                      Thing(Kind::Gives, 1.0f, 2.0f, 6, 6.5f, 1)};
    const std::vector<float> line =
        SteeringFinger::PlanLine(Road(things, 0.5f), -2.05f, 2.05f, kStep, kLength, kShift);
    ASSERT_GT(line.size(), 10u);
    EXPECT_NEAR(line.front(), 0.5f, 0.051f);
    for (std::size_t i = 1; i < line.size(); ++i)
        EXPECT_LE(std::abs(line[i] - line[i - 1]), kShift + 1e-4f) << "at slice " << i;
}

TEST(SteeringFingerPlan, CloseAheadTheLineKeepsToTheSideChosenBefore) {
    // A barrier in the middle just ahead, as good to pass on either side: the line passes on the side
    // the last line chose, so the finger does not waver between the two into the barrier.
    for (const float side : {-1.0f, 1.0f}) {
        SteeringFinger::View view = Road({Thing(Kind::Ends, -0.6f, 0.6f, 4.8f, 5.2f)});
        view.kept.assign(40, 1.5f * side);
        view.keptZ = -0.4f;
        const std::vector<float> line = SteeringFinger::PlanLine(view, -2.05f, 2.05f, kStep, kLength, kShift);
        EXPECT_GT(LineAt(line, 5.0f) * side, 1.0f) << "kept to the side " << side;
    }
}

TEST(SteeringFingerPlan, TheLineKeepsToTheRoadWhereTheRoadNarrows) {
    SteeringFinger::View view;
    view.things = {Thing(Kind::Ground, -2.5f, 2.5f, -5, 10), Thing(Kind::Ground, 0.5f, 2.5f, 10, 40),
                   Thing(Kind::Gives, -2.0f, -1.0f, 20, 20.5f, 5)};
    const std::vector<float> line = SteeringFinger::PlanLine(view, -2.05f, 2.05f, kStep, kLength, kShift);
    for (float z = 10.4f; z < 29.0f; z += kStep)
        EXPECT_GE(LineAt(line, z), 0.7f) << "off the road at z " << z;
}

TEST(SteeringFingerFigures, CountFinishesWinsMediansAndTheLevelsThatTeach) {
    auto outcome = [](const char* result, bool finish, int step) {
        LevelOutcome o;
        o.result = result;
        o.finishReached = finish;
        o.step = step;
        return o;
    };
    std::vector<TwoFingerLevel> levels;
    // place, still, steering
    levels.push_back({1, outcome("Win", true, 20), outcome("Win", true, 30)});
    levels.push_back({2, outcome("Fail", true, 0), outcome("Win", true, 40)});
    levels.push_back({10, outcome("Fail", false, -1), outcome("Win", true, 50)});
    levels.push_back({11, outcome("Win", true, 10), outcome("Fail", false, -1)});
    levels.push_back({0, outcome("Stuck", false, -1), outcome("Win", true, 60)});
    const TwoFingerFigures f = Figures(levels);
    EXPECT_EQ(f.levels, 5);
    EXPECT_EQ(f.stillFinishes, 3);
    EXPECT_EQ(f.steeringFinishes, 4);
    EXPECT_EQ(f.stillWins, 2);
    EXPECT_EQ(f.steeringWins, 4);
    EXPECT_DOUBLE_EQ(f.stillMedianStep, 0);     // 0 0 0 10 20
    EXPECT_DOUBLE_EQ(f.steeringMedianStep, 40); // 0 30 40 50 60
    EXPECT_EQ(f.lateLevels, 3);                 // places 10 and 11, and the level outside the order
    EXPECT_EQ(f.lateStillLosses, 2);
    EXPECT_EQ(f.firstFive, 2);
    EXPECT_EQ(f.firstFiveWonByBoth, 1);
}

/// The steering finger as the headless play's finger, writing down every slide it makes.
class WatchedFinger : public RunFinger {
public:
    void Begin(engine::Vector2 at) override {
        finger.Begin(at);
        last = at;
        lastTime = engine::Time::Time();
    }
    engine::Vector2 Next(engine::Vector2 at) override {
        const engine::Vector2 to = finger.Next(at);
        const float now = engine::Time::Time();
        const float dt = now - lastTime;
        if (dt > 0) fastest = std::max(fastest, std::abs(to.x - last.x) / dt);
        EXPECT_FLOAT_EQ(to.y, at.y) << "the finger slides sideways only";
        travelled += std::abs(to.x - last.x);
        last = to;
        lastTime = now;
        return to;
    }
    SteeringFinger finger;
    engine::Vector2 last;
    float lastTime = 0;
    float fastest = 0;
    float travelled = 0;
};

class SteeringFingerPlay : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    testsupport::TempFolder data;
};

TEST_F(SteeringFingerPlay, SteersRoundABarrierOnTheLineWithinAHumanFingerSpeed) {
    // Level 184 stands a barrier on the middle line: a held finger runs into it.
    WatchedFinger watched;
    HeadlessPlayOptions play;
    play.boot.dataDir = data.Path();
    play.boot.seed = 1;
    play.boot.frames = 600;
    play.details = true;
    play.levels = 0;
    play.levelIds = {184};
    play.finger = &watched;
    std::ostringstream out;
    const HeadlessPlayReport report = HeadlessPlay(play, out);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.outcomes.size(), 1u);
    EXPECT_EQ(report.outcomes[0].result, "Win") << out.str();
    EXPECT_TRUE(report.outcomes[0].finishReached) << out.str();
    EXPECT_GT(watched.travelled, 200.0f) << "it steered";
    EXPECT_LE(watched.fastest, watched.finger.Settings().fingerSpeed * 1.001f);
}

TEST_F(SteeringFingerPlay, TheCheckPlaysBothFingersAndTellsThemApart) {
    std::ostringstream out;
    BootOptions boot;
    boot.dataDir = data.Path();
    boot.seed = 1;
    const TwoFingerReport report = CheckWithTwoFingers(boot, {45, 184}, out);
    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.levels.size(), 2u);
    // 45 is won with the finger held still; on 184 only the steering finger gets past the barrier.
    EXPECT_EQ(report.levels[0].still.result, "Win") << out.str();
    EXPECT_EQ(report.levels[0].orderPlace, 2);
    EXPECT_FALSE(report.levels[1].still.finishReached) << out.str();
    EXPECT_TRUE(report.levels[1].steering.finishReached) << out.str();
    EXPECT_TRUE(report.steeringLosses.empty()) << out.str();
    EXPECT_NE(out.str().find("level id 184 place 10 still Fail finish missed"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("steering finger: finish reached on 2, won 2"), std::string::npos) << out.str();
}

} // namespace
