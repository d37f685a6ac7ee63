// Saws cutting the hair in play: the booted game runs a shipped level whose saw stands on the runner's
// line, the finger held still, and the physics step brings the hair bones to the blade.

#include "game/framework/ZorvikAction.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/PlayerController.h"
#include "game/ui/HeadlessPlay.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace StudioZorvik;

namespace {

struct CutSeen {
    int cutEvents = 0;
    int hairAtFirstCut = -1;
    struct Loss {
        int before, lost, after;
    };
    std::vector<Loss> losses;
};

int HairNow() {
    HairBaseController* hair = HairBaseController::instance;
    return hair ? hair->GetLongestHairStrand().longestHairCount() : -1;
}

struct Case {
    const char* name;
    const char* sawCanKillPlayer; // remote value, or none
    const char* result;
    /// The runner's body meets the blade before the hair trailing behind it: a kill comes first.
    bool hairCut;
};

class CutInPlayTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    testsupport::TempFolder data;
};

TEST_P(CutInPlayTest, TheSawOnTheLineCutsTheHairAndKillsOnlyWhenTheRemoteSaysSo) {
    const Case& c = GetParam();
    CutSeen seen;
    const ZorvikHandler<> cutHandler(
        [&seen] {
            if (seen.cutEvents++ == 0) seen.hairAtFirstCut = HairNow();
        },
        "TestHairCut");
    const ZorvikHandler<int, int> lossHandler(
        [&seen](int before, int lost) {
            seen.losses.push_back({before, lost, HairNow()});
        },
        "TestHairLoss");
    PlayerController::OnPlayerHairCutted += cutHandler;
    PlayerController::OnPlayerLostHair += lossHandler;

    HeadlessPlayOptions play;
    play.boot.dataDir = data.Path();
    play.boot.seed = 1;
    play.boot.frames = 600;
    if (c.sawCanKillPlayer) play.boot.remoteValues["SawCanKillPlayer"] = c.sawCanKillPlayer;
    play.details = true;
    play.levels = 0;
    // The level that teaches the saw: it stands on the middle of the road, where a still finger runs.
    play.levelIds = {48};
    std::ostringstream out;
    const HeadlessPlayReport report = HeadlessPlay(play, out);
    PlayerController::OnPlayerHairCutted -= cutHandler;
    PlayerController::OnPlayerLostHair -= lossHandler;

    ASSERT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.outcomes.size(), 1u);
    EXPECT_EQ(report.outcomes[0].result, c.result) << out.str();
    if (!c.hairCut) {
        // A saw ends the run as a fall.
        EXPECT_NE(report.lines[0].find("ended by a fall"), std::string::npos) << report.lines[0];
        EXPECT_EQ(seen.cutEvents, 0);
        EXPECT_EQ(report.outcomes[0].cut, 0);
        return;
    }
    // One saw: one first contact, one loss report, and the line says what it took.
    EXPECT_EQ(seen.cutEvents, 1) << out.str();
    ASSERT_EQ(seen.losses.size(), 1u) << out.str();
    const CutSeen::Loss& loss = seen.losses[0];
    EXPECT_EQ(loss.before, seen.hairAtFirstCut);
    EXPECT_GT(loss.lost, 0) << "the hair is shorter after the saw";
    EXPECT_LE(loss.lost, loss.before);
    EXPECT_EQ(loss.after, loss.before - loss.lost);
    EXPECT_GE(loss.after, 0);
    EXPECT_EQ(report.outcomes[0].cut, loss.lost);
    EXPECT_NE(report.lines[0].find(" cut " + std::to_string(loss.lost)), std::string::npos)
        << report.lines[0];
}

INSTANTIATE_TEST_SUITE_P(Remote, CutInPlayTest,
                         ::testing::Values(Case{"Default", nullptr, "Win", true},
                                           Case{"SawKills", "true", "Fail", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
