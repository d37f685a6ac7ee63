/*
 * Feeds a frame pacer made-up asking times and compares the start times it returns, so no case
 * depends on how fast the machine runs. Times are offsets from one origin, and each case has its
 * own pacer.
 */
#include "engine/gl/FramePacer.h"

#include <gtest/gtest.h>

namespace engine::gl {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacer, HoldsFastFramesToTheRateAndLetsLateOnesGoAtOnce) {
    // Each row: when a frame asks to start (ms after the first), when it may start.
    struct Step {
        double askMs, startMs;
    };
    // Steps run in order, since each start sets the next: at 60 fps a frame asked for at 40 starts
    // at 40, so one asked for at 41 waits until 40 + 16.667 = 56.667.
    struct Case {
        const char* name;
        double fps;
        std::vector<Step> steps;
    } cases[] = {
        {"frames that take no time wait a period each", 60, {{0, 0}, {1, 16.667}, {17, 33.333}, {34, 50}}},
        {"a late frame goes at once and counts from there", 60, {{0, 0}, {40, 40}, {41, 56.667}}},
        {"vsync already held it back: no more wait", 60, {{0, 0}, {16.667, 16.667}, {33.334, 33.334}}},
        {"no cap", 0, {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        FramePacer pacer(c.fps);
        const Clock::time_point origin = Clock::now();
        auto at = [&](double ms) {
            return origin +
                   std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
        };
        for (const Step& s : c.steps) {
            double start =
                std::chrono::duration<double, std::milli>(pacer.NextStart(at(s.askMs)) - origin).count();
            EXPECT_NEAR(start, s.startMs, 0.01) << c.name << ", asked at " << s.askMs << " ms";
        }
    }
}

} // namespace
} // namespace engine::gl
