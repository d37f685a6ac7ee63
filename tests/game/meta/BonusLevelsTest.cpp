// Bonus levels: the rows and their unlock frontier, the completion rules, a bonus level started from
// its row and played headless back to the menu, and the list's forced openings.

#include "OffersFixture.h"

#include "game/meta/BonusLevels.h"
#include "game/runner/level/LevelController.h"
#include "game/runner/level/LevelManager.h"

#include "engine/ui/Text.h"

using namespace StudioZorvik;
using offerstest::OffersTest;

namespace {

// Boots the game with bonus levels switched on through remote values, drives the rows by calling
// their callbacks instead of tapping, then reads the rows' looks and the stored preferences. A win
// takes two steps in a fixed order: OnBonusLevelComplete is raised while the bonus level is still
// current, then NextLevel(false) leaves it. The unlock of the next row is checked only after the
// list has opened and run for a while. The completion rules are checked at the end without a boot.
class BonusLevelsTest : public OffersTest {
protected:
    BonusLevelPopupPanel* popup() { return Find<BonusLevelPopupPanel>(); }
    BonusLevelRow* row(int i) { return popup()->Rows()[static_cast<std::size_t>(i)]; }
    // Entries in `more` are added with insert, which keeps existing keys, so it can't override the
    // three values set here; the logic has to come through its own parameter. `stored` seeds the
    // saved preferences, as the frontier test does.
    void BootBonus(const std::string& logic = "1", std::map<std::string, int> stored = {},
                   std::map<std::string, std::string> more = {}) {
        std::map<std::string, std::string> remote{
            {"bonus_level_active", "true"}, {"bonus_level_start_level", "1"}, {"bonus_level_logic", logic}};
        remote.insert(more.begin(), more.end());
        Boot(remote, {}, stored);
    }
    void Open() {
        ui()->ShowPopup("BonusLevelPopupPanel", UI::OpenType::self_open);
        Step(2);
        ASSERT_EQ(ActivePopup(), popup());
    }
    // Gives -1 while there is no level manager or no controller, so callers can compare level ids
    // without null checks.
    int BuiltLevel() {
        Felmora::LevelManager* levels = Felmora::LevelManager::Instance;
        return levels && levels->LevelController ? levels->LevelController->LevelID() : -1;
    }
    /// Plays the row's level to its end as the win screen's claim would report it, back to the menu.
    void PlayAndWin(int i) {
        // Stands in for a finished rewarded ad, which starts the row's level; the half second
        // gives the level time to start before IsBonusLevel is asserted.
        row(i)->OnRewardedFinished();
        StepSeconds(0.5f);
        ASSERT_TRUE(gm()->IsBonusLevel);
        UIManager::Raise(ui()->OnBonusLevelComplete);
        gm()->NextLevel(false);
        StepSeconds(0.5f);
    }
};

TEST_F(BonusLevelsTest, AFirstStartListsEveryRowWithOnlyTheFirstOpen) {
    BootBonus();
    ASSERT_EQ(popup()->Rows().size(), 6u);
    EXPECT_TRUE(PrefManager::GetBonusLevelUnlocked(0));
    EXPECT_TRUE(row(0)->IsPlayable());
    EXPECT_FALSE(row(0)->IsLockedLook());
    for (int i = 1; i < 6; ++i) {
        EXPECT_TRUE(row(i)->IsLockedLook()) << i;
        EXPECT_FALSE(row(i)->IsPlayable()) << i;
    }
    EXPECT_EQ(row(0)->_levelSlogan->GetText(), "HAIR RUSH");
    // The frontier is a zero-based row index, so 0 means that just the first row is open.
    EXPECT_EQ(popup()->LastUnlockedRowIndex(), 0);
}

TEST_F(BonusLevelsTest, ARowStartsItsLevelAndTheWinUnlocksTheNextRowWhenTheListOpens) {
    BootBonus();
    Open();
    row(0)->OnRewardedFinished();
    StepSeconds(0.5f);
    EXPECT_EQ(BuiltLevel(), 6001);
    EXPECT_TRUE(gm()->IsBonusLevel);
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::InGame);
    EXPECT_FALSE(popup()->IsShown());
    // The run is played headless for a while before the win is reported.
    StepSeconds(3.0f);
    UIManager::Raise(ui()->OnBonusLevelComplete);
    EXPECT_EQ(PrefManager::GetBonusLevelCompleteCount(0), 1);
    // The win is counted and the next unlock is pending as soon as the event is raised, before
    // NextLevel leaves the level.
    EXPECT_TRUE(popup()->NextRowUnlocked());
    gm()->NextLevel(false);
    StepSeconds(0.5f);
    EXPECT_FALSE(gm()->IsBonusLevel);
    EXPECT_NE(BuiltLevel(), 6001);
    // The menu after a won bonus level opens the list by itself; the unlock plays there.
    BackToMenu();
    ASSERT_EQ(ActivePopup(), popup());
    EXPECT_EQ(popup()->GetOpenType(), UI::OpenType::forced_open);
    // The unlock plays in the open list, so its stored flag is read only after this wait.
    StepSeconds(3.5f);
    EXPECT_TRUE(PrefManager::GetBonusLevelUnlocked(1));
    EXPECT_TRUE(row(1)->IsPlayable());
    EXPECT_TRUE(row(0)->IsCompleteLook());
    EXPECT_EQ(popup()->LastUnlockedRowIndex(), 1);
}

TEST_F(BonusLevelsTest, WithThreeWinsARowStaysPlayableAndCountsItsTries) {
    BootBonus("2");
    Open();
    // The counter shows the tries left, not the wins: 3/3 with no win, 2/3 after one.
    EXPECT_EQ(row(0)->_levelCompleteCount->GetText(), "3/3");
    PlayAndWin(0);
    Open();
    StepSeconds(3.5f);
    EXPECT_EQ(row(0)->_levelCompleteCount->GetText(), "2/3");
    EXPECT_TRUE(row(0)->IsPlayable());
    // One win is enough to open the next row, though row 0 itself needs three to be complete.
    EXPECT_TRUE(row(1)->IsPlayable());
    ui()->_popupPanelController->HidePopup();
    // With the win above these make three, the maximum for logic 2.
    PlayAndWin(0);
    PlayAndWin(0);
    EXPECT_TRUE(popup()->IsBonusLevelCompleted(0));
    EXPECT_TRUE(row(0)->IsCompleteLook());
}

TEST_F(BonusLevelsTest, TheStoredFrontierIsRestoredAtTheNextStart) {
    // Rows 0 and 1 have their single win stored and row 2 is unlocked without one, so row 2 is the
    // frontier and row 3 stays locked.
    BootBonus("1", {{"BonusLevelUnlocked1", 1},
                    {"BonusLevelUnlocked2", 1},
                    {"BonusLevelCompleteCount0", 1},
                    {"BonusLevelCompleteCount1", 1}});
    EXPECT_EQ(popup()->LastUnlockedRowIndex(), 2);
    EXPECT_TRUE(row(0)->IsCompleteLook());
    EXPECT_TRUE(row(1)->IsCompleteLook());
    EXPECT_TRUE(row(2)->IsPlayable());
    EXPECT_TRUE(row(3)->IsLockedLook());
}

TEST_F(BonusLevelsTest, TheListOpensByItselfOnceAfterTheForceLandingLevels) {
    BootBonus("1", {},
              {{"bonus_level_force_landing_active", "true"}, {"bonus_level_force_landing_level", "2"}});
    // With the landing level at 2, the first two wins leave the list closed and the third opens
    // it.
    for (int i = 0; i < 2; ++i) {
        gm()->NextLevel(true);
        StepSeconds(0.5f);
        EXPECT_NE(ActivePopup(), popup()) << i;
    }
    gm()->NextLevel(true);
    StepSeconds(0.5f);
    ASSERT_EQ(ActivePopup(), popup());
    EXPECT_TRUE(PrefManager::BonusLevelPopupForceLandingDone());
    ui()->_popupPanelController->HidePopup();
    // The done flag is stored by now, so a further win must not force the list open again.
    gm()->NextLevel(true);
    StepSeconds(0.5f);
    EXPECT_NE(ActivePopup(), popup());
}

TEST(BonusLevelLogicTest, CompletionRules) {
    struct Case {
        int logic, wins, max;
        bool complete;
    };
    // A maximum of -1 means no limit: under logic 3 even 100 wins leave the level incomplete,
    // while logic 1 completes at one win and logic 2 at three.
    for (const Case c : {Case{1, 0, 1, false}, Case{1, 1, 1, true}, Case{2, 2, 3, false}, Case{2, 3, 3, true},
                         Case{3, 100, -1, false}}) {
        EXPECT_EQ(BonusLevelLogic::MaxCompleteCount(c.logic), c.max) << c.logic;
        EXPECT_EQ(BonusLevelLogic::IsComplete(c.logic, c.wins), c.complete) << c.logic << " " << c.wins;
    }
}

} // namespace
