// The older fever bar: its rush count set up once at the run start, lowered by cuts, a full bar starts
// fever without extra hair, and a fever end restarts the count at the hair then kept.

#include "game/runner/RunFixture.h"

#include "game/ui/legacy/FeverBar.h"

#include <gtest/gtest.h>

namespace {

using namespace StudioZorvik;
using runtest::RunWorld;
using Remote = std::map<std::string, std::string>;

FeverBar* MakeBar(RunWorld& w) {
    engine::SceneObject* o = engine::SceneObject::Create("OldFeverBar");
    auto* bar = o->AddComponent<FeverBar>();
    bar->fillImage = o->AddComponent<engine::Image>();
    bar->canvasGroup = o->AddComponent<engine::CanvasGroup>();
    w.Step(1);
    return bar;
}

TEST(LegacyFeverBarTest, RushCountsFromTheRunStartAndStartsFeverWhenFull) {
    RunWorld w(Remote{{"fever_rush_mode", "true"}, {"fever_rush_threshold", "4"}});
    FeverBar* bar = MakeBar(w);
    w.game->ActiveStatus(GameStatus::InGame);
    EXPECT_TRUE(bar->isFeverLevel);
    EXPECT_FLOAT_EQ(bar->canvasGroup->Alpha(), 1);
    const float start = bar->initialHairCount;

    bar->SetRushBar(start - 2); // a cut below the starting point restarts there
    EXPECT_FLOAT_EQ(bar->currentCount, 0);
    EXPECT_FLOAT_EQ(bar->initialHairCount, start - 2);
    bar->SetRushBar(start);
    EXPECT_FLOAT_EQ(bar->currentCount, 2);
    bar->IncrementRushBar(1);
    EXPECT_FALSE(w.fever->IsFeverActive());
    bar->IncrementRushBar(1);
    EXPECT_TRUE(w.fever->IsFeverActive()) << "a full bar starts fever";
    w.Seconds(1);
    EXPECT_EQ(hairtest::IndexOfCursor(w.hair->strands[0]), 3) << "without extra hair";

    bar->StartBar(10, false);
    bar->IncrementRushBar(3); // ignored during the countdown
    EXPECT_FLOAT_EQ(bar->currentCount, 4);
    bar->CancelBar();
    EXPECT_FLOAT_EQ(bar->currentCount, 0);
    EXPECT_FLOAT_EQ(bar->canvasGroup->Alpha(), 0);
    EXPECT_FLOAT_EQ(bar->initialHairCount, w.hair->hair->GetCurrentHairBoneAverage());
}

TEST(LegacyFeverBarTest, SetUpOnlyOnceAndNotBelowTheStartLevel) {
    struct Case {
        int level;
        bool feverLevel;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        RunWorld w(Remote{{"fever_rush_mode", "true"}, {"fever_rush_threshold", "0"}});
        engine::PlayerPrefs::SetInt("Level", c.level);
        FeverBar* bar = MakeBar(w);
        w.game->ActiveStatus(GameStatus::InGame);
        EXPECT_EQ(bar->isFeverLevel, c.feverLevel) << c.level;
        engine::PlayerPrefs::SetInt("Level", 5);
        w.game->ActiveStatus(GameStatus::MainPanel);
        w.game->ActiveStatus(GameStatus::InGame);
        EXPECT_EQ(bar->isFeverLevel, c.feverLevel) << "the set-up runs once";
        bar->IncrementRushBar(1); // a zero threshold counts one hair as full, without dividing by zero
        EXPECT_EQ(w.fever->IsFeverActive(), c.feverLevel);
    }
}

} // namespace
