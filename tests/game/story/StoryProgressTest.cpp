// The story's stored progress: cut points in both modes, passing them by play, by payment and by a
// rewarded skip, the level-end bookkeeping, the switch between the modes, the story's end and the new
// story that follows it.

#include "StoryFixture.h"

#include "game/core/records/DialogValues.h"

namespace {

using namespace storytest;

// Follows one cut point through level mode. Asking about a speech can store state, so the order of
// the calls matters: the first ask makes cut point 19 pending, and an ask with no levels left
// passes it.
TEST_F(StoryRulesTest, LevelModeHoldsTheDialogUntilTheLevelsAreWon) {
    LevelMode();
    int score = 0;
    EXPECT_FALSE(StoryProgress::ControlDialogCutPoint(18, score)) << "not in the table";
    EXPECT_TRUE(StoryProgress::ControlDialogCutPoint(19, score));
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingLevel(), 2);
    // The full size of the cut point is stored next to the levels still missing. The countdown
    // below changes the remaining value; a later switch of modes needs both to tell how much was
    // done.
    EXPECT_EQ(PrefManager::LastCutPointLevel(), 2);
    EXPECT_TRUE(StoryProgress::ControlDialogCutPoint(20, score)) << "every speech waits while levels remain";

    // A bonus level counts for nothing; the last level to go sets the forced opening.
    EXPECT_FALSE(StoryProgress::LevelEndBookkeeping(true));
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingLevel(), 2);
    StoryProgress::LevelEndBookkeeping(false);
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingLevel(), 1);
    EXPECT_FALSE(IdleAreaPrefManager::GetIdleAreaForceLandingActive());
    // The count goes from 2 to 1 to 0, and the call that reaches 0 is the one that sets the flag
    // and returns true.
    EXPECT_TRUE(StoryProgress::LevelEndBookkeeping(false)) << "the area opens once the levels are won";
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingLevel(), 0);
    EXPECT_TRUE(IdleAreaPrefManager::GetIdleAreaForceLandingActive());
    StoryProgress::EarnHairScore(40, false);
    EXPECT_EQ(Owned(), 0) << "no hair score is earned in level mode";

    // This call is what marks the cut point as passed; winning the levels alone did not. The list,
    // the count and the report below depend on it.
    EXPECT_FALSE(StoryProgress::ControlDialogCutPoint(19, score)) << "passed by play";
    EXPECT_TRUE(DialogPrefManager::GetPassedDialogCutPoints(19));
    // The count starts at 1, so one passed cut point gives 2. The second ask below must not add to
    // it.
    EXPECT_EQ(DialogPrefManager::GetUniqueCutPointCount(), 2);
    EXPECT_EQ(Reported(log_, "SendIdleLevelEvent", "pass_type - level_complete").size(), 1u);
    EXPECT_FALSE(StoryProgress::ControlDialogCutPoint(19, score)) << "a passed cut point stays passed";
    // Passed ids are stored as text with a comma after each, including the last.
    EXPECT_EQ(engine::PlayerPrefs::GetString("PassedDialogCutPointsKey", ""), "19,");
}

TEST_F(StoryRulesTest, HairScoreModeHoldsUntilTheScoreIsPaid) {
    StoryProgress::ChangeHairScore(150);
    int score = 0;
    ASSERT_TRUE(StoryProgress::ControlDialogCutPoint(19, score));
    EXPECT_EQ(score, 200);
    // Cut point 19 costs 200 and 150 are owned, so 50 are missing. Both the price and the missing
    // part are stored.
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingTargetHairScore(), 50);
    EXPECT_EQ(PrefManager::LastCutPointHairScore(), 200);
    // Here the flag is set as soon as the dialog is held, while level mode waits for the last
    // level. It does not open the area alone: in the booted game the menu holds back at 150/200.
    EXPECT_TRUE(IdleAreaPrefManager::GetIdleAreaForceLandingActive());

    // A won run worth 60 (the target may fall below 0); a bonus level earns nothing.
    StoryProgress::EarnHairScore(25, true);
    StoryProgress::EarnHairScore(60, false);
    // 150 + 60 = 210, so the 25 of the bonus level left no trace. The missing 50 fall by the same
    // 60 to -10.
    EXPECT_EQ(Owned(), 210);
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingTargetHairScore(), -10);
    EXPECT_EQ(shown_.back(), std::make_pair(150, 60)) << "the HUD counts from the amount before";

    // Owning 210 of the needed 200 is not enough to pass. In this mode the dialog is held until
    // PayCutPoint() takes the price.
    ASSERT_TRUE(StoryProgress::ControlDialogCutPoint(19, score)) << "the same cut point until it is paid";
    bool after = false;
    // The callback refers to local variables, and the check right after the call shows that it has
    // run by then. Inside it the score is already 210 - 200 = 10.
    StoryProgress::PayCutPoint("speech", 19, score, 19, [&] {
        after = true;
        EXPECT_EQ(Owned(), 10) << "the payment is stored before the story goes on";
    });
    EXPECT_TRUE(after);
    EXPECT_FALSE(StoryProgress::ControlDialogCutPoint(19, score));
    EXPECT_EQ(DialogPrefManager::GetUniqueCutPointCount(), 2);
    EXPECT_EQ(Reported(log_, "SendIdleLevelEvent", "pass_type - hair_score").size(), 1u);
}

TEST_F(StoryRulesTest, ARewardedSkipPassesTheCutPointInEitherMode) {
    int score = 0;
    // Nothing is owned here, so the skip alone can explain why the dialog goes on.
    ASSERT_TRUE(StoryProgress::ControlDialogCutPoint(25, score));
    StoryProgress::SkipCutPoint(25);
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingTargetHairScore(), 0);
    EXPECT_FALSE(IdleAreaPrefManager::GetIdleAreaForceLandingActive());
    EXPECT_FALSE(StoryProgress::ControlDialogCutPoint(25, score));

    // The mode is changed through the remote value alone, without ModeSwitch(). This is fine
    // because the first cut point is already settled and nothing is pending to convert.
    LevelMode();
    ASSERT_TRUE(StoryProgress::ControlDialogCutPoint(69, score));
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingLevel(), 3);
    StoryProgress::SkipCutPoint(69);
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingLevel(), 0);
    EXPECT_FALSE(StoryProgress::ControlDialogCutPoint(69, score));
    EXPECT_EQ(DialogPrefManager::GetUniqueCutPointCount(), 3);
    // One report for each mode, which matches the count going from 1 to 3.
    EXPECT_EQ(Reported(log_, "SendIdleLevelEvent", "pass_type - skip_rw").size(), 2u);
}

TEST_F(StoryRulesTest, BuildingCutPointsOnlyHoldBuildingsPastTheLastOne) {
    int score = 0;
    // Building 6 becomes the pending one here, and the next check leans on that: 0 is refused
    // because it lies below 6. The order of these calls must stay.
    EXPECT_TRUE(StoryProgress::ControlBuildingCutPoint(6, score));
    EXPECT_EQ(score, 150);
    EXPECT_FALSE(StoryProgress::ControlBuildingCutPoint(0, score)) << "a lower id never stops the story";
    EXPECT_FALSE(StoryProgress::ControlBuildingCutPoint(7, score)) << "not in the table";
    LevelMode();
    EXPECT_TRUE(StoryProgress::ControlBuildingCutPoint(8, score));
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingLevel(), 8);
    // Stands in for winning the 8 levels. With none left, asking again passes the building.
    DialogPrefManager::SetStoryRemainingLevel(0);
    EXPECT_FALSE(StoryProgress::ControlBuildingCutPoint(8, score)) << "passed by play";
}

TEST_F(StoryRulesTest, TheModeSwitchConvertsThePendingCutPointAndTellsTheHud) {
    // Levels to hair score: 1 of 4 levels of a 200-score cut point credits 50 and leaves 150.
    DialogPrefManager::SetLastDialogCutPoint(19);
    // These three values describe a cut point with 4 levels of which 3 are still to be won. A
    // level is then worth 200 / 4 = 50, the amount credited below.
    PrefManager::SetLastCutPointLevel(4);
    DialogPrefManager::SetStoryRemainingLevel(3);
    StoryProgress::ModeSwitch(nullptr);
    EXPECT_EQ(Owned(), 50);
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingTargetHairScore(), 150);
    EXPECT_EQ(PrefManager::LastCutPointHairScore(), 200);
    // The value of the mode just left goes to 0, so the cut point is pending in one mode only.
    EXPECT_EQ(PrefManager::LastCutPointLevel(), 0);
    EXPECT_TRUE(IdleAreaPrefManager::GetIdleAreaForceLandingActive());
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back(), std::make_pair(0, 50));

    // Hair score to levels: 150 of 200 collected with a level value of 4 leaves 1 level; the owned
    // hair score goes back to 0 and the HUD hears of it.
    StoryProgress::ChangeHairScore(100);
    DialogPrefManager::SetLastDialogCutPoint(86);
    PrefManager::SetLastCutPointHairScore(200);
    DialogPrefManager::SetStoryRemainingTargetHairScore(50);
    LevelMode();
    // Emptied so that the size check below counts only what the switch itself announces.
    shown_.clear();
    StoryProgress::ModeSwitch(nullptr);
    EXPECT_EQ(Owned(), 0);
    EXPECT_EQ(PrefManager::LastCutPointLevel(), 4);
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingLevel(), 1);
    EXPECT_EQ(PrefManager::LastCutPointHairScore(), 0);
    ASSERT_EQ(shown_.size(), 1u);
    // The pair is the amount before and the change, not the amount after, so going from 150 to 0
    // reads as -150.
    EXPECT_EQ(shown_.back(), std::make_pair(150, -150));

    // Without a table value the switch takes 100 hair score or 3 levels.
    DialogPrefManager::SetLastDialogCutPoint(1);
    PrefManager::SetLastCutPointHairScore(0);
    PrefManager::SetLastCutPointLevel(2);
    Remote("idle_level_cut_points_hair_score_active", "true");
    StoryProgress::ModeSwitch(nullptr);
    EXPECT_EQ(PrefManager::LastCutPointHairScore(), 100);
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingTargetHairScore(), 0);
}

TEST_F(StoryRulesTest, TheStoryEndsAndTheCoffeeShopBeginsANewStory) {
    // Point 8 is the last building, so no new story can follow until the waiting point is set back
    // further down.
    IdleAreaPrefManager::SetNextInteractionId(8);
    IdleAreaPrefManager::SetLastUnlockedBuilding("coffee_shop");
    StoryProgress::FinishStory();
    EXPECT_TRUE(IdleAreaPrefManager::GetIdleAreaStoryFinished());
    EXPECT_EQ(IdleAreaPrefManager::GetStoryRestartTime(), 1);
    EXPECT_FALSE(StoryProgress::LevelEndBookkeeping(false)) << "the bookkeeping stops with the story";
    EXPECT_FALSE(StoryProgress::CheckNewStory(nullptr)) << "no building follows";

    // The story waiting at character 2 after dialog 21 ended at speech 578.
    IdleAreaPrefManager::SetNextInteractionId(2);
    // A next speech of -1 marks the dialog as ended. Together with the last completed dialog and
    // speech this is the exact place from which the new story can be picked up.
    DialogPrefManager::SetLastCompletedDialog(2, 21);
    DialogPrefManager::SetLastCompletedSpeech(2, 21, 578);
    DialogPrefManager::SetNextSpeech(2, 21, -1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DialogNextSpeechKey221", 0), -1) << "two ids, no separator";
    ASSERT_TRUE(StoryProgress::CheckNewStory(nullptr));
    EXPECT_FALSE(IdleAreaPrefManager::GetIdleAreaStoryFinished());
    // The story now waits at building 8, while character 2 gets dialog 22 starting at speech 580.
    // Both are needed, since the building comes first and the talk after it.
    EXPECT_EQ(IdleAreaPrefManager::GetNextInteractionId(), 8);
    EXPECT_EQ(IdleAreaPrefManager::GetNewStoryBuildingId(), 8);
    EXPECT_EQ(DialogPrefManager::GetNextDialogId(2), 22);
    EXPECT_EQ(DialogPrefManager::GetNextSpeech(2, 22), 580);
    // Both modes get -100 and not 0, because 0 levels left would let a pending cut point pass. The
    // last check of this test shows that a speech is still held with this value.
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingLevel(), -100);
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingTargetHairScore(), -100);
    EXPECT_TRUE(IdleAreaPrefManager::GetNewStoryIdleAreaForceLandingActive());

    // Until the new story's first cut point every speech waits in level mode.
    LevelMode();
    int score = 0;
    EXPECT_TRUE(StoryProgress::ControlDialogCutPoint(580, score));
}

TEST_F(StoryRulesTest, TheDefaultTablesHoldTheirEntries) {
    // The sizes are fixed here so that an entry added or lost by accident is noticed. The two
    // tables differ in size, so code cannot expect an id found in one to be in the other.
    EXPECT_EQ(DialogSystem::DialogValues::StoryCutPoints().Count(), 83u);
    EXPECT_EQ(DialogSystem::DialogValues::StoryCutPointsHairScore().Count(), 82u);
    EXPECT_FALSE(DialogSystem::DialogValues::StoryCutPointsHairScore().ContainsKey(433));
    EXPECT_EQ(DialogSystem::DialogValues::GetBuildingHairScoreByCutPointId(8), 300);
    // An id without an entry gives -1, which cannot be mistaken for a number of levels.
    EXPECT_EQ(DialogSystem::DialogValues::GetDialogLevelByCutPointId(5), -1);
    // The result is handed back through this variable and is overwritten on failure as well: it
    // holds 6 after the first call and -1 after the second, so an old value is never left in it.
    int next = 0;
    EXPECT_TRUE(IdleAreaValues::CheckNewStory(0, next));
    EXPECT_EQ(next, 6);
    EXPECT_FALSE(IdleAreaValues::CheckNewStory(8, next)) << "the last building has none after it";
    EXPECT_EQ(next, -1);
}

} // namespace
