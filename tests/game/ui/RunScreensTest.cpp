// The main panel's layouts, the fail screen's second chance, the reward flight's hair icons and the
// leaderboard variants of the win screen, on the booted game.
#include "ScreensFixture.h"

#include "game/core/records/LeaderboardLocalData.h"
#include "game/leaderboard/GameEndLeaderboardPopup.h"
#include "game/leaderboard/LeaderboardMenuView.h"
#include "game/leaderboard/LeaderboardPanelController.h"
#include "game/runner/player/PlayerController.h"
#include "game/services/AdvertisementManager.h"
#include "game/ui/DynamicRewardedView.h"
#include "game/ui/LevelBarController.h"
#include "game/ui/MoneyParticleFlyView.h"
#include "game/ui/MoneyView.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace StudioZorvik;
using uitest::CallCount;

namespace {

// Boot puts these pairs into the remote config between the engine's start and the boot frames, so
// the switch is already on while the menu is built. A test that needs more keys copies this const
// map and adds to the copy.
const std::map<std::string, std::string> kLeaderboardOn{{"leaderboard_active_v404", "true"}};

class RunScreensTest : public uitest::ScreensTest {
protected:
    // The rows and the week clock are statics that a game's end does not reset, so a test that
    // filled them would pass them on to the next test in the same process.
    void TearDown() override {
        LeaderboardLocalData::currentLbData.reset();
        LeaderboardPanelController::ShowOnLevelEnd = false;
        LeaderboardPanelController::TimeRemaining = 0.0;
        LeaderboardPanelController::TimerIsRunning = false;
    }
    // The first call creates the ad manager and steps 1.5 s (90 frames); once it exists, a call
    // just returns the network. Call it after Boot, which supplies the frames, and before any
    // timed part of a test, or those 90 frames land in the middle of the measurement.
    engine::AdNetwork& Ads() {
        if (AdvertisementManager::Instance() == nullptr) {
            engine::SceneObject::Create("Ads")->AddComponent<AdvertisementManager>();
            StepSeconds(1.5f);
        }
        return engine::SdkSystem::Find()->Ads();
    }
    // What separates a watched ad from a skipped one is how long it runs before Close: 3.2 s (192
    // frames) or 0.5 s (30 frames). The frame after Close gives the game a turn to act on the
    // result.
    void WatchAd(bool toTheEnd) {
        StepSeconds(toTheEnd ? 3.2f : 0.5f);
        Ads().Close();
        Step();
    }
    /// The leaderboard win screen after a win worth `diamonds` and `hair`.
    GameWinPanel* WinOnTheLeaderboard(int diamonds, int hair) {
        // Money and hair are set before the win is announced, so they are in place when the screen
        // opens. Only one frame follows; tests that check a credit made at the opening step once
        // more.
        gm()->GameWinMoney(diamonds);
        gm()->GameHairLength = hair;
        ui()->OnGameEnd.Invoke(GameResult::Win, 0.0f);
        Step();
        return end()->WinPanel();
    }
    static std::string RowText(engine::SceneObject* row, const char* child) {
        return row->GetTransform()->Find(child)->GetSceneObject()->GetComponent<engine::Text>()->GetText();
    }
    /// The stored level, not the one GetLevel answers while the win screen holds the played one.
    static int StoredLevel() {
        // The flag is cleared just for the read and then put back, so looking does not disturb the
        // game: after a win on level 1, GetLevel still says 1 while this gives 2.
        const bool pre = PrefManager::IsPreIncrementedLevel;
        PrefManager::IsPreIncrementedLevel = false;
        const int level = PrefManager::GetLevel();
        PrefManager::IsPreIncrementedLevel = pre;
        return level;
    }
};

TEST_F(RunScreensTest, MainPanelLayoutPerGameStatus) {
    Boot(kLeaderboardOn);
    MainPanel* p = mainPanel();
    struct Case {
        GameStatus status;
        bool money, levelText, levelBar, settings, leaderboardEntry;
    };
    // In this order the statuses follow each other as in play: the menu, a run, its finish, back to
    // the menu, the shop, the menu, the idle area.
    for (const Case& c : {Case{GameStatus::MainPanel, true, true, false, true, true},
                          Case{GameStatus::InGame, false, true, true, true, false},
                          Case{GameStatus::Finish, true, true, false, false, false},
                          Case{GameStatus::MainPanel, true, true, false, true, true},
                          Case{GameStatus::Shop, true, true, false, true, false},
                          Case{GameStatus::MainPanel, true, true, false, true, true},
                          Case{GameStatus::IdleArea, false, false, false, false, false}}) {
        // The statuses run on one booted game, so each row also checks that the layout before it
        // was undone: the level bar opened by InGame has to be gone at Finish. MainPanel is
        // checked on the fresh menu, after Finish and after Shop, because the menu must come back
        // whole from both.
        gm()->ActiveStatus(c.status);
        StepSeconds(0.6f); // the level bar's closing and the menu's blocker
        const std::string at = std::string(EnumNames::ToString(c.status));
        EXPECT_EQ(Shown(p->_moneyView), c.money) << at;
        EXPECT_EQ(Shown(p->_levelText), c.levelText) << at;
        EXPECT_EQ(Shown(p->_levelBar), c.levelBar) << at;
        EXPECT_EQ(Shown(p->_settingsButton), c.settings) << at;
        EXPECT_EQ(Shown(p->_leaderboardMenuView), c.leaderboardEntry) << at;
        if (c.status == GameStatus::MainPanel) {
            EXPECT_EQ(p->_levelText->GetText(), "Lv." + std::to_string(PrefManager::GetLevel()));
            EXPECT_TRUE(Shown(p->_firstClickControlGO)) << "the tap-to-start surface is armed";
        }
    }
}

TEST_F(RunScreensTest, BonusLevelSpacingOfTheRightColumn) {
    Boot();
    auto* column = mainPanel()->_rightPanel->GetComponent<engine::VerticalLayoutGroup>();
    ASSERT_NE(column, nullptr);
    // Switching on and then off again shows that the column really returns from the tight 20 to
    // 50, which a look at the untouched menu would not prove.
    ui()->ControlBonusLevelMenuView(true);
    EXPECT_FLOAT_EQ(column->Spacing(), 20.0f);
    ui()->ControlBonusLevelMenuView(false);
    EXPECT_FLOAT_EQ(column->Spacing(), 50.0f);
}

TEST_F(RunScreensTest, SecondChanceRevivesAfterAWatchedAdAndRetriesAfterASkippedOne) {
    struct Case {
        bool watched;
        int revives;
        bool retried;
    };
    for (const Case& c : {Case{true, 1, false}, Case{false, 0, true}}) {
        Boot();
        Ads();
        int revives = 0;
        // The event is static and the handler holds a reference to this pass's local counter, so
        // the handlers have to be cleared before the counter goes out of scope.
        PlayerController::OnPlayerGivenSecondChance += ZorvikHandler<>([&revives] { ++revives; }, "Revive");
        gm()->ActiveStatus(GameStatus::InGame);
        ui()->OnGameEnd.Invoke(GameResult::ObstacleFail, 1.0f);
        StepSeconds(1.1f);
        ASSERT_TRUE(Shown(fail()->_secondChanceButton));
        fail()->_secondChanceButton->Press();
        ASSERT_TRUE(Ads().Showing().has_value());
        EXPECT_FALSE(Shown(fail())) << "the screens hide under the ad";
        WatchAd(c.watched);
        Step(2);
        EXPECT_EQ(revives, c.revives) << (c.watched ? "watched" : "skipped");
        // Comparing two booleans tests both directions: after a skipped ad the game must be in the
        // menu, and after a watched one it must not be there.
        EXPECT_EQ(gm()->ActiveStatus() == GameStatus::MainPanel, c.retried)
            << "a skipped ad retries the level";
        // Neither outcome counts as passing the level, so it stays 1 whether the run is revived or
        // retried.
        EXPECT_EQ(PrefManager::GetLevel(), 1);
        PlayerController::OnPlayerGivenSecondChance.Clear();
        // Boot builds the new game before its assignment frees the old one. Resetting here ends
        // this game first, so two never exist side by side.
        boot.reset();
    }
}

TEST_F(RunScreensTest, HairIconsFlyToTheTargetGoBackOnLandingAndANewFlightTakesOver) {
    Boot();
    auto* view = ui()->GetSceneObject()->GetComponentInChildren<MoneyParticleFlyView>();
    ASSERT_NE(view, nullptr);
    engine::SceneObject* row = engine::SceneObject::Create("Row", ui()->GetTransform());
    row->GetTransform()->SetPosition({600, 900, 0});
    ui()->OnMoneyParticleFlyHairFly.Invoke(row->GetTransform());
    EXPECT_EQ(view->HairsOut(), 0) << "the flight starts a frame later";
    Step();
    EXPECT_EQ(view->HairsOut(), 1);
    // Counting from the first icon, the five leave at 0, 0.2, 0.4, 0.6 and 0.8 s. At 0.85 s the
    // last has just left and the first must still be flying, which is why all five are counted.
    StepSeconds(0.85f);
    EXPECT_EQ(view->HairsOut(), 5) << "five icons, 0.2 s apart";
    StepSeconds(1.2f);
    EXPECT_EQ(view->HairsOut(), 0) << "landed icons go back to the pool";

    // Closing the hairs (the meter's Continue) takes back the icons still in the air.
    ui()->OnMoneyParticleFlyHairFly.Invoke(row->GetTransform());
    // After half a second some icons are in the air and none has landed yet. The assertion below
    // makes sure of it, since closing an empty flight would also give zero.
    StepSeconds(0.5f);
    ASSERT_GT(view->HairsOut(), 0);
    ui()->OnMoneyParticleFlyCloseHairs.Invoke();
    EXPECT_EQ(view->HairsOut(), 0);

    // A new flight takes over from the running one: the first flight's two icons in the air land,
    // the rest of it is not sent (else nine would be in the air at once).
    ui()->OnMoneyParticleFlyHairFly.Invoke(row->GetTransform());
    // In 0.3 s the first flight sends two icons, one at its start and one 0.2 s later, and its
    // other three are still waiting when the second request comes in.
    StepSeconds(0.3f);
    ui()->OnMoneyParticleFlyHairFly.Invoke(row->GetTransform());
    int most = 0;
    // The count rises and falls again, so the peak is taken frame by frame over 1.5 s, long enough
    // for the new flight to send all five. Two old icons and five new ones would make seven; the
    // peak is six because the first old icon has landed before the fifth new one leaves.
    for (int i = 0; i < 90; ++i) {
        Step();
        most = std::max(most, view->HairsOut());
    }
    EXPECT_EQ(most, 6);
}

TEST_F(RunScreensTest, RewardFlightRecordsTheFinalBalanceAndLeadsOn3_5SecondsAfterTheCredit) {
    Boot();
    // Starting with money on the account keeps the two recorded numbers apart: the amount must be
    // 25, while the final balance must be 25 more than what was there before.
    PrefManager::ChangeMoney(15, 0.0f, 0.0f);
    const int before = PrefManager::GetMoney();
    int creditFrame = -1, leadOnFrame = -1;
    std::vector<bool> leadOns;
    ui()->OnCallAfterMoneyFly += ZorvikHandler<bool>([&leadOns](bool v) { leadOns.push_back(v); }, "Probe");
    gm()->GameWinMoney(25);
    ui()->OnMoneyParticleFlyMoneyFly.Invoke(true, EventInfoType::diamond, EventInfoType::level_completed,
                                            false, true, true);
    // Frames are counted from the request, with -1 for "not seen yet". The loop ends at the
    // lead-on or after 300 frames (5 s); if no lead-on comes, -1 stays and the timing check below
    // fails. The expected 3.5 s are 210 frames, and the tolerance allows about 3 either way.
    for (int frame = 0; frame < 5 * 60 && leadOnFrame < 0; ++frame) {
        Step();
        if (creditFrame < 0 && PrefManager::GetMoney() != before) creditFrame = frame;
        if (!leadOns.empty()) leadOnFrame = frame;
    }
    EXPECT_EQ(creditFrame, 0) << "credited on the frame after the request";
    EXPECT_NEAR((leadOnFrame - creditFrame) / 60.0f, 3.5f, 0.05f);
    ASSERT_EQ(leadOns.size(), 1u);
    EXPECT_TRUE(leadOns[0]);
    EXPECT_EQ(gm()->GameWinMoney(), 0) << "reset after reading";
    // The expectations inside the loop run only for matching records, so without this count a
    // missing transaction would pass unnoticed. Filtering by source leaves out records of other
    // money changes.
    int checked = 0;
    for (const engine::SdkCall& call :
         engine::SdkSystem::Find()->Recorder().CallsOf("publisher", "transaction"))
        if (call.args.value("source", std::string()) == "level_completed") {
            ++checked;
            EXPECT_EQ(call.args.value("amount", 0), 25);
            EXPECT_EQ(call.args.value("final_amount", 0), before + 25);
            EXPECT_EQ(call.args.value("type", std::string()), "diamond");
        }
    EXPECT_EQ(checked, 1);
}

TEST_F(RunScreensTest, LeaderboardWinStoresTheLevelEarlyAndGetPaysOnceWithoutASecondAdvance) {
    Boot(kLeaderboardOn);
    // The own row starts at 30, below Bob's 35, and the run brings 12. That keeps two later checks
    // distinct: the transaction must report 42, while the stored row must still hold 30 because
    // nothing was counted offline.
    LeaderboardLocalData::currentLbData = LocalLbData(
        {}, {{"Ann", 1, 100, "", false}, {"Bob", 2, 35, "", false}, {"YOU", 3, 30, "", true}}, 0, false);
    const int money = PrefManager::GetMoney();
    GameWinPanel* panel = WinOnTheLeaderboard(40, 12);
    ASSERT_EQ(panel->_winPanelType, GameWinPanel::WinPanelType::Leaderboard);
    ASSERT_TRUE(Shown(panel));
    EXPECT_EQ(PrefManager::GetLevel(), 1) << "the played level until the next is built";
    EXPECT_EQ(StoredLevel(), 2) << "stored as passed at once";
    EXPECT_EQ(panel->_rewardDiamondText->GetText(), "40");
    EXPECT_EQ(panel->_rewardHairText->GetText(), "12");
    // Offline here: the run's hair goes to the offline queue, to be posted when the service answers.
    auto queued12 = [] {
        // An absent queue counts as zero. Counting the entries, rather than just looking for one,
        // lets the check after the wait also fail when the run's hair was queued twice.
        const std::optional<OfflineScores> q = PrefManager::LbOfflineScores();
        return q ? std::count(q->list.begin(), q->list.end(), 12) : 0;
    };
    // The wait ends on the first frame that shows the entry, and the limit of 500 frames turns an
    // entry that never comes into a failed check instead of a hang.
    for (int i = 0; i < 500 && queued12() == 0; ++i)
        Step();
    EXPECT_EQ(queued12(), 1);

    // The transaction reads the own row before the run's hair was added.
    int scoreTransactions = 0;
    for (const engine::SdkCall& call :
         engine::SdkSystem::Find()->Recorder().CallsOf("publisher", "transaction"))
        if (call.args.value("type", std::string()) == "leaderboard_score") {
            ++scoreTransactions;
            EXPECT_EQ(call.args.value("amount", 0), 12);
            EXPECT_EQ(call.args.value("final_amount", 0), 42);
            EXPECT_EQ(call.args.value("source", std::string()), "level_completed");
        }
    EXPECT_EQ(scoreTransactions, 1);

    // Without a connection the mini leaderboard shows its no-connection view and counts nothing.
    auto* mini = dynamic_cast<GameEndLeaderboardPopup*>(panel->_leaderboardPopup);
    StepSeconds(1.1f);
    ASSERT_NE(mini->_noConnectionObject, nullptr);
    // The failed request comes back from the web worker in real time, later on a loaded machine.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The sleep gives the web worker real time and the step lets the game pick up its answer;
    // frames alone would run through faster than the request can fail. The 20 s are just a
    // ceiling, as the loop ends once the view is up.
    while (!mini->_noConnectionObject->ActiveSelf() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Step();
    }
    EXPECT_TRUE(mini->_noConnectionObject->ActiveSelf());
    EXPECT_EQ(LeaderboardLocalData::currentLbData->opponentsDatas.back().score, 30);

    StepSeconds(1.0f);
    ASSERT_TRUE(Shown(panel->_getButton));
    panel->_getButton->Press();
    Step();
    EXPECT_EQ(PrefManager::GetMoney(), money + 40);
    // Leading on comes 3.5 s after the credit, so 3.6 s carry the test past it. The level was
    // already stored as 2 at the win, so another advance here would show as 3, and the money is
    // read again to catch a late second payment.
    StepSeconds(3.6f);
    EXPECT_EQ(PrefManager::GetLevel(), 2) << "advanced once, not twice";
    EXPECT_EQ(PrefManager::GetMoney(), money + 40);
}

TEST_F(RunScreensTest, LeaderboardMeterCreditsThePlainRewardAtShowAndTheAdAddsTheRest) {
    auto remote = kLeaderboardOn;
    // Starting the meter at level 1 makes it appear on the very first win, where it takes the
    // place of the x3 button.
    remote["dynamic_reward_panel_start_level"] = "1";
    Boot(remote);
    Ads();
    const int money = PrefManager::GetMoney();
    GameWinPanel* panel = WinOnTheLeaderboard(10, 6);
    DynamicRewardedView* meter = panel->_leaderboardDynamicRewardedView;
    ASSERT_TRUE(Shown(meter));
    EXPECT_FALSE(Shown(panel->_claimX3Button));
    Step();
    EXPECT_EQ(PrefManager::GetMoney(), money + 10) << "the plain reward is credited as the meter shows";
    EXPECT_FALSE(Shown(meter->_dynamicRewardedButton));
    StepSeconds(1.6f);
    ASSERT_TRUE(Shown(meter->_dynamicRewardedButton));

    meter->_dynamicRewardedButton->Press();
    // The slot is read straight after the press and its multiplier looked up, so the test holds
    // wherever the meter stops. With x3, for example, the total is 30: 10 came at the show and the
    // ad adds 20, along with 6 * 2 = 12 extra hair.
    const int slot = meter->LastIndex();
    const int m = meter->Multipliers()[static_cast<std::size_t>(slot)];
    WatchAd(true);
    Step();
    EXPECT_EQ(PrefManager::GetMoney(), money + 10 * m) << "the ad adds the rest of x" << m;
    {
        // Offline here: the win's hair and the ad's extra hair both wait in the offline queue.
        const int extra = 6 * (m - 1);
        auto count = [](int score) {
            const std::optional<OfflineScores> q = PrefManager::LbOfflineScores();
            return q ? std::count(q->list.begin(), q->list.end(), score) : 0;
        };
        for (int i = 0; i < 500 && count(extra) == 0; ++i)
            Step();
        // With x2 the extra hair is also 6, so the win's entry and the ad's look alike and two of
        // them are expected. With another multiplier the values differ and are counted one by one.
        EXPECT_EQ(count(6), extra == 6 ? 2 : 1);
        if (extra != 6) {
            EXPECT_EQ(count(extra), 1);
        }
    }
    EXPECT_EQ(meter->_hairPlusText->GetText(), "+" + std::to_string(6 * (m - 1)));
    StepSeconds(1.6f);
    ASSERT_TRUE(Shown(meter->_continueButton));
    // The second press stands for a double tap, which must not advance the level or pay again.
    meter->_continueButton->Press();
    meter->_continueButton->Press();
    Step(2);
    EXPECT_EQ(PrefManager::GetLevel(), 2) << "continue leads on without a second advance";
    EXPECT_EQ(PrefManager::GetMoney(), money + 10 * m);
}

TEST_F(RunScreensTest, LeaderboardMeterGetLeadsOnLevelAfterLevel) {
    auto remote = kLeaderboardOn;
    remote["dynamic_reward_panel_start_level"] = "1";
    Boot(remote);
    const int money = PrefManager::GetMoney();
    // All three wins happen on one booted game, so anything a win leaves behind in the screen,
    // such as a button still shown or a reward already marked as paid, would show up at the next
    // level.
    for (int level = 1; level <= 3; ++level) {
        ASSERT_EQ(PrefManager::GetLevel(), level);
        GameWinPanel* panel = WinOnTheLeaderboard(10, 3);
        DynamicRewardedView* meter = panel->_leaderboardDynamicRewardedView;
        ASSERT_TRUE(Shown(meter)) << level;
        StepSeconds(1.6f);
        EXPECT_TRUE(Shown(meter->_dynamicRewardedButton)) << level;
        StepSeconds(3.1f); // the Get 3 s after the rewarded button
        ASSERT_TRUE(Shown(meter->_getButton)) << level;
        meter->_getButton->Press();
        // Three frames are enough to reach the menu because the reward was already credited when
        // the meter showed, so Get has no money flight to wait for.
        Step(3);
        EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel) << level;
        StepSeconds(1.0f);
    }
    EXPECT_EQ(PrefManager::GetLevel(), 4);
    EXPECT_EQ(PrefManager::GetMoney(), money + 30) << "the plain reward once per level";
}

TEST_F(RunScreensTest, ShowTimeCreditIsNotPaidAgainByGetOrClaimX3) {
    auto remote = kLeaderboardOn;
    // This switch moves the credit to the moment the screen opens. The paid column is the total
    // including that credit: Get adds nothing to the 20, and the x3 claim adds 40 to reach 60, not
    // another 60 on top.
    remote["level_end_diamond_animation_active"] = "true";
    struct Case {
        bool claimX3;
        int paid;
    };
    for (const Case& c : {Case{false, 20}, Case{true, 60}}) {
        Boot(remote);
        Ads();
        const int money = PrefManager::GetMoney();
        GameWinPanel* panel = WinOnTheLeaderboard(20, 5);
        Step();
        EXPECT_EQ(PrefManager::GetMoney(), money + 20) << "credited when the screen opens";
        if (c.claimX3) {
            panel->_claimX3Button->Press();
            WatchAd(true);
        } else {
            StepSeconds(2.1f);
            panel->_getButton->Press();
        }
        Step();
        EXPECT_EQ(PrefManager::GetMoney(), money + c.paid) << (c.claimX3 ? "claim x3" : "get");
        StepSeconds(3.7f);
        EXPECT_EQ(PrefManager::GetLevel(), 2) << "the screen leads on by itself";
        EXPECT_EQ(PrefManager::GetMoney(), money + c.paid);
        boot.reset();
        // TearDown runs once after both cases, so the rows are cleared here as well to let the
        // second case start without the first one's.
        LeaderboardLocalData::currentLbData.reset();
    }
}

TEST_F(RunScreensTest, WeekTimeReadsDaysOrRunsTheClockBelowADay) {
    struct Case {
        int days;
        const char* current;
        const char* caption;
        const char* text;
    };
    // The number replaces {0} or {} and the result is in capitals. A caption without a placeholder
    // follows the number with its case kept, so " Tage" gives "5 Tage". With nothing or only
    // blanks to go by, the built-in words are used, "1 DAY" but "2 DAYS".
    for (const Case& c :
         {Case{3, "{0} days left", "", "3 DAYS LEFT"}, Case{1, "", "", "1 DAY"}, Case{2, "", "   ", "2 DAYS"},
          Case{4, "", "{} days", "4 DAYS"}, Case{5, "", " Tage", "5 Tage"}})
        EXPECT_EQ(GameWinPanel::RemainingDaysText(c.days, c.current, c.caption), c.text) << c.days;
    // The hours are left out when they are zero: 7509 s read 02:05:09, while 309 s read just
    // 05:09.
    EXPECT_EQ(FormatLeaderboardTime(2 * 3600 + 5 * 60 + 9, "d", "h", false), "02:05:09");
    EXPECT_EQ(FormatLeaderboardTime(5 * 60 + 9, "d", "h", false), "05:09");

    Boot(kLeaderboardOn);
    // 10860 s are 03:01:00 exactly, so the running clock may drop to 03:00:59 within the first
    // frames. The pattern below accepts both minutes for that reason.
    LeaderboardPanelController::TimeRemaining = 3 * 3600 + 60;
    LeaderboardPanelController::TimerIsRunning = true;
    GameWinPanel* panel = WinOnTheLeaderboard(5, 1);
    Step(2);
    EXPECT_THAT(panel->_remainingTimeText->GetText(), testing::MatchesRegex("03:0[01]:[0-9][0-9]"))
        << "below a day the clock runs on screen";
}

} // namespace
