// The interstitial pacing as a player meets it over played levels: none below the starting level; with
// the time gate never open by time, a refused opportunity lets the next one show, so interstitials come
// at most after every second level end; with a gate always open, after every level end.

#include "game/scene/HeadlessPlay.h"
#include "game/ui/SteeringFinger.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace StudioZorvik;

namespace {

/// Steers, and at the start of each run counts the interstitials shown since the run before: the
/// shows of each level end, in order.
class InterstitialWatch : public RunFinger {
public:
    void Begin(engine::Vector2 at) override {
        Count();
        steering.Begin(at);
    }
    engine::Vector2 Next(engine::Vector2 at) override { return steering.Next(at); }
    void Count() {
        engine::Sdk* sdk = engine::SdkSystem::Find();
        if (sdk == nullptr) return;
        int shows = 0;
        for (const engine::SdkCall& call : sdk->Recorder().Calls())
            if (call.sequence > seen) {
                seen = call.sequence;
                shows += call.call == "show_interstitial";
            }
        if (runs++ > 0) showsPerLevelEnd.push_back(shows);
    }
    SteeringFinger steering;
    int seen = 0, runs = 0;
    std::vector<int> showsPerLevelEnd;
};

class InterstitialPacingPlayTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    testsupport::TempFolder data;
};

TEST_P(InterstitialPacingPlayTest, LevelEndsShowInterstitialsAsThePacingAllows) {
    const bool gateOpenByTime = std::string(GetParam()) == "1";
    InterstitialWatch watch;
    HeadlessPlayOptions play;
    play.boot.dataDir = data.Path();
    play.boot.seed = 1;
    play.boot.frames = 600;
    play.boot.remoteValues = {{"InterTimeOut", GetParam()}};
    play.levels = 7;
    play.finger = &watch;
    std::ostringstream out;
    const HeadlessPlayReport report = HeadlessPlay(play, out);
    ASSERT_TRUE(report.ok) << report.error;
    // The ends of levels 1 to 6 (each counted when the next run starts).
    ASSERT_GE(watch.showsPerLevelEnd.size(), 6u) << out.str();
    std::string seen;
    for (int s : watch.showsPerLevelEnd)
        seen += std::to_string(s) + " ";
    EXPECT_EQ(watch.showsPerLevelEnd[0], 0) << "level 1 is below the starting level: " << seen;
    for (std::size_t i = 1; i < watch.showsPerLevelEnd.size(); ++i) {
        EXPECT_LE(watch.showsPerLevelEnd[i], 1) << "one interstitial a level end at most: " << seen;
        if (gateOpenByTime) {
            EXPECT_EQ(watch.showsPerLevelEnd[i], 1) << "level " << i + 1 << ": " << seen;
        } else if (i + 1 < watch.showsPerLevelEnd.size()) {
            // A refusal opens the gate once: of two level ends in a row exactly one shows.
            EXPECT_EQ(watch.showsPerLevelEnd[i] + watch.showsPerLevelEnd[i + 1], 1)
                << "levels " << i + 1 << " and " << i + 2 << ": " << seen;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TimeOut, InterstitialPacingPlayTest, ::testing::Values("1", "1000"),
                         [](const auto& info) {
                             return std::string(info.param) == "1" ? "Passed" : "NeverByTime";
                         });

} // namespace
