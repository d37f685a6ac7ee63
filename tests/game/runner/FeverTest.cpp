// Fever mode from the button and from the rush bar: it pauses the moving obstacles, speeds the player,
// grows the hair, runs its clock from the first move and ends on time or when cancelled.

#include "RunFixture.h"

#include "game/core/PrefManager.h"

#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>

namespace {

using namespace StudioZorvik;
using runtest::RunWorld;

struct Counter {
    int count = 0;
};

// Follows one button fever from start to end: the effects that come at once, the wait for the
// first move, the countdown and the undoing. The handlers count events, so a doubled or missing
// one fails the test.
TEST(FeverTest, ButtonFeverWaitsForTheFirstMoveThenRunsItsTimeAndUndoesEverything) {
    RunWorld w;
    engine::SceneObject* saw = engine::SceneObject::Create("Saw");
    // The tween is far longer than the test, so when it is not playing it was paused and has not
    // simply finished.
    engine::TransformTweens::MoveX(saw->GetTransform(), 100, 1000).SetId("Obstacle");
    int pops = 0, starts = 0, cancels = 0, activated = 0, inGame = 0;
    // The handlers are named variables because the same objects are needed again to unsubscribe.
    // They capture locals by reference, so none may stay subscribed after the test returns.
    ZorvikHandler<> pop{[&] { ++pops; }, "Pop"};
    ZorvikHandler<float, bool> start{[&](float time, bool scale) {
                                         ++starts;
                                         EXPECT_FLOAT_EQ(time, 10);
                                         EXPECT_FALSE(scale) << "the bar popped already before the run";
                                     },
                                     "Start"};
    ZorvikHandler<> cancel{[&] { ++cancels; }, "Cancel"};
    ZorvikHandler<> onActivated{[&] { ++activated; }, "Activated"};
    ZorvikHandler<> onInGame{[&] { ++inGame; }, "InGame"};
    w.ui->OnFeverBarPlayScaleAnimation += pop;
    w.ui->OnFeverBarStartBar += start;
    w.ui->OnFeverBarCancelBar += cancel;
    FeverController::OnFeverActivated += onActivated;
    GameManager::OnGameStatusInGame += onInGame;
    // Taken before fever changes it, to compare with the speed after the end.
    const float normalSpeed = w.movement->forwardSpeed;

    w.fever->StartFever(true);
    EXPECT_TRUE(w.fever->IsFeverActive());
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(inGame, 1) << "the first-click event starts the run";
    EXPECT_EQ(pops, 1);
    EXPECT_FLOAT_EQ(w.movement->forwardSpeed, 35);
    EXPECT_FALSE(engine::Tween::IsPlayingId("Obstacle"));
    w.fever->StartFever(true); // while running: nothing
    EXPECT_EQ(activated, 1);

    // A full second without a move lets the hair grow, from cursor index 3 to 8, and shows that
    // the clock is still standing.
    w.Seconds(1);
    EXPECT_EQ(hairtest::IndexOfCursor(w.hair->strands[0]), 3 + 5) << "five extra bones";
    EXPECT_EQ(starts, 0) << "no countdown before the player moves";

    // Setting the flag by hand stands for the player's first steering move.
    w.movement->FirstMoveInLevelSession = true;
    w.Step(2);
    EXPECT_EQ(starts, 1);
    // 9.8 seconds stay just inside the 10 of the countdown and the next 0.4 go past it, to about
    // 10.2. A clock running since StartFever would be near 10.8 here and fever would already be
    // over.
    w.Seconds(9.8f);
    EXPECT_TRUE(w.fever->IsFeverActive()) << "fever lasts its time from the first move";
    w.Seconds(0.4f);
    EXPECT_FALSE(w.fever->IsFeverActive());
    EXPECT_EQ(cancels, 1);
    EXPECT_FLOAT_EQ(w.movement->forwardSpeed, normalSpeed);
    EXPECT_TRUE(engine::Tween::IsPlayingId("Obstacle"));

    w.ui->OnFeverBarPlayScaleAnimation -= pop;
    w.ui->OnFeverBarStartBar -= start;
    w.ui->OnFeverBarCancelBar -= cancel;
    FeverController::OnFeverActivated -= onActivated;
    GameManager::OnGameStatusInGame -= onInGame;
}

TEST(FeverTest, StrandsFanOutSymmetricallyAndComeBack) {
    RunWorld w;
    // A yaw of its own gives the restore something to bring back that a plain reset to zero would
    // lose.
    w.hair->strands[0]->GetTransform()->SetLocalEulerAngles({0, 10, 0});
    w.fever->feverHairInfo[0].changeX = false;
    w.fever->StartFever(false);
    // The angles are read without a step in between, so StartFever has to set them at once. Three
    // strands lie 3 degrees apart around 180: 177, 180, 183.
    std::vector<float> z;
    for (const auto& s : w.fever->hairBones)
        z.push_back(s->GetTransform()->LocalEulerAngles().z);
    ASSERT_EQ(z.size(), 3u);
    EXPECT_NEAR(z[0], 177, 1e-3f);
    EXPECT_NEAR(z[1], 180, 1e-3f);
    EXPECT_NEAR(z[2], 183, 1e-3f);
    w.fever->CancelFever(false);
    EXPECT_NEAR(w.hair->strands[0]->GetTransform()->LocalEulerAngles().y, 10, 1e-3f);
    EXPECT_NEAR(w.hair->strands[0]->GetTransform()->LocalEulerAngles().z, 0, 1e-3f);
}

// The countdown waits for the first move, so a cancel before that move must also end the waiting.
TEST(FeverTest, CancelBeforeTheFirstMoveLeavesNoStaleCountdown) {
    RunWorld w;
    int starts = 0, cancels = 0;
    ZorvikHandler<float, bool> start{[&](float, bool) { ++starts; }, "Start"};
    ZorvikHandler<> cancel{[&] { ++cancels; }, "Cancel"};
    w.ui->OnFeverBarStartBar += start;
    w.ui->OnFeverBarCancelBar += cancel;

    w.fever->StartFever(false);
    w.fever->CancelFever(false);
    EXPECT_FALSE(w.fever->IsFeverActive());
    EXPECT_EQ(cancels, 1);
    // The move comes after the cancel, and 12 seconds outlast a whole 10 second fever. A leftover
    // countdown would raise `starts` to 1 and, on running out, `cancels` to 2.
    w.movement->FirstMoveInLevelSession = true;
    w.Seconds(12);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(cancels, 1) << "no second switch-off";

    w.fever->CancelFever(false); // when off: only the bar event
    EXPECT_EQ(cancels, 2);
    w.ui->OnFeverBarStartBar -= start;
    w.ui->OnFeverBarCancelBar -= cancel;
}

TEST(FeverTest, AFullRushBarStartsFeverWithoutExtraHair) {
    RunWorld w(std::map<std::string, std::string>{{"fever_rush_mode", "true"}});
    w.game->ActiveStatus(GameStatus::InGame); // the run start sets the rush bar up
    w.movement->FirstMoveInLevelSession = true;
    // The run-start set-up counts the hair already worn (the reset point starts at 0).
    const float worn = w.hair->hair->GetCurrentHairBoneAverage();
    EXPECT_FLOAT_EQ(w.bar->_currentCount, worn);
    // Fills the count up to 24 whatever is worn already: with 3 worn, 21 single increments follow.
    // The cast drops fractions, so the sum is exactly 24 only for a whole `worn`.
    for (int i = 0; i < 24 - static_cast<int>(worn); ++i)
        w.ui->OnFeverBarIncrementRushBar.Invoke(1.0f);
    EXPECT_FALSE(w.fever->IsFeverActive()) << "24 of 25 is a ratio of 0.96";
    // The fill image is read after some steps, not straight after the increments.
    w.Step(15);
    EXPECT_NEAR(w.fill->FillAmount(), 0.96f, 1e-3f);

    const int before = hairtest::IndexOfCursor(w.hair->strands[0]);
    // The 25th hair brings the ratio to 1, and fever is on by the time the event call returns.
    w.ui->OnFeverBarIncrementRushBar.Invoke(1.0f);
    EXPECT_TRUE(w.fever->IsFeverActive());
    // The first-click event set InGame again, which waits for the next steering move.
    EXPECT_FALSE(w.movement->FirstMoveInLevelSession);
    // The flag has to be set a second time, as the start of fever cleared it; the bar's own fever
    // state is checked after that move.
    w.movement->FirstMoveInLevelSession = true;
    w.Step(1);
    EXPECT_TRUE(w.bar->IsFeverActive());
    w.Seconds(1);
    // The cursor has not moved, where a fever from the button adds five bones.
    EXPECT_EQ(hairtest::IndexOfCursor(w.hair->strands[0]), before);

    w.ui->OnFeverBarIncrementRushBar.Invoke(1.0f); // ignored during fever
    EXPECT_FLOAT_EQ(w.bar->_currentCount, 25);
}

TEST(FeverTest, RushCountFollowsCutsAndNeverGoesNegative) {
    RunWorld w(std::map<std::string, std::string>{{"fever_rush_mode", "true"}});
    w.game->ActiveStatus(GameStatus::InGame);
    const float start = w.bar->_initialHairCount;
    // The increment only makes sure there is a count to replace. The set event takes a total, and
    // the bar keeps the difference from its reset point: start + 2 gives 2, whatever was counted
    // before.
    w.ui->OnFeverBarIncrementRushBar.Invoke(6.0f);
    w.ui->OnFeverBarSetRushBar.Invoke(start + 2);
    EXPECT_FLOAT_EQ(w.bar->_currentCount, 2);
    // One below the reset point would be -1. The count stops at 0 and the reset point moves down
    // to the new total.
    w.ui->OnFeverBarSetRushBar.Invoke(start - 1);
    EXPECT_FLOAT_EQ(w.bar->_currentCount, 0);
    EXPECT_FLOAT_EQ(w.bar->_initialHairCount, start - 1);
}

TEST(FeverTest, ASessionStartedBelowTheFeverLevelGetsTheRushBarOnceItGetsThere) {
    RunWorld w(
        std::map<std::string, std::string>{{"fever_rush_mode", "true"}, {"fever_mode_start_level", "3"}});
    // The level is set before the run starts, since the bar's fever flag is checked right after
    // the switch to InGame.
    PrefManager::SetLevel(2);
    w.game->ActiveStatus(GameStatus::InGame);
    EXPECT_FALSE(w.bar->_isFeverLevel);
    // 30 is more than the 25 that fill the bar, so only the level can hold fever back here.
    w.ui->OnFeverBarIncrementRushBar.Invoke(30.0f);
    EXPECT_FALSE(w.fever->IsFeverActive()) << "no rush below the fever level";

    // The same world goes back to the main panel and into a new run, so the level decision has to
    // be made afresh for each run and not kept from the first one.
    w.game->ActiveStatus(GameStatus::MainPanel);
    PrefManager::SetLevel(3);
    w.game->ActiveStatus(GameStatus::InGame);
    EXPECT_TRUE(w.bar->_isFeverLevel);
    w.ui->OnFeverBarIncrementRushBar.Invoke(30.0f);
    EXPECT_TRUE(w.fever->IsFeverActive());
}

} // namespace
