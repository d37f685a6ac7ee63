/*
 * Plays the booted game's screens from the menu through the end of a run to the next level, and
 * checks what is shown, paid and sent on the way. The tests raise events on the UI manager, step
 * frames or seconds, and then read the screens, the PrefManager values and the recorded SDK calls.
 * Each test calls Boot before it touches a screen. Screens and credits arrive frames or seconds
 * after the event that asked for them, so the step lengths are part of what is tested. For the
 * tests that show an advert, Ads readies the network before the press and WatchAd closes the
 * advert afterwards.
 */
#include "ScreensFixture.h"

#include "game/services/AdvertisementManager.h"
#include "game/story/IdleAreaPrefManager.h"
#include "game/ui/DynamicRewardMultiplier.h"
#include "game/ui/DynamicRewardedView.h"
#include "game/ui/LevelBarController.h"
#include "game/ui/MoneyView.h"
#include "game/ui/SkipLevelButtonController.h"
#include "game/ui/ZorvikButton.h"

#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace StudioZorvik;
using uitest::CallCount;

namespace {

class LevelEndChainTest : public uitest::ScreensTest {
protected:
    /// Ends the run with a win worth `diamonds` and steps until the win screen shows.
    void Win(int diamonds) {
        // The amount is set before the raise so that it is in place when the win screen comes up.
        // Even with a delay of 0 the screen waits for a later frame, hence the Step.
        gm()->GameWinMoney(diamonds);
        ui()->OnGameEnd.Invoke(GameResult::Win, 0.0f);
        Step();
    }
    // Hidden when the win screen first appears; tests that press it as a player would wait 2.1 s
    // first.
    ZorvikButton* getButton() { return win()->_getButton; }
    /// The stand-in ad network, made ready.
    engine::AdNetwork& Ads() {
        // The manager is created only when there is none, so repeated calls within one boot are
        // cheap. The 1.5 s after creation let the network get ready; a test that skipped this call
        // would press an advert button with nothing to show.
        if (AdvertisementManager::Instance() == nullptr) {
            engine::SceneObject::Create("Ads")->AddComponent<AdvertisementManager>();
            StepSeconds(1.5f);
        }
        return engine::SdkSystem::Find()->Ads();
    }
    // The time before Close decides the outcome: 3.2 s counts as watched and earns the reward, 0.5
    // s counts as skipped. An advert must already be showing.
    void WatchAd(bool toTheEnd) {
        StepSeconds(toTheEnd ? 3.2f : 0.5f);
        Ads().Close();
        Step();
    }
};

// Follows the menu parts through three statuses: MainPanel, InGame after the tap, and Finish.
TEST_F(LevelEndChainTest, MenuThenATapStartsTheRunAndTheLevelBarSendsLevelStarted) {
    Boot();
    MainPanel* panel = mainPanel();
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
    EXPECT_TRUE(Shown(panel->_moneyView));
    EXPECT_FALSE(Shown(panel->_levelBar));
    EXPECT_TRUE(Shown(panel->_firstClickControlGO));
    // Zero here and one after the tap ties the event to the start of the run, not to the boot.
    EXPECT_EQ(CallCount("publisher", "level_started"), 0);

    TapScreen();
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::InGame);
    EXPECT_FALSE(Shown(panel->_firstClickControlGO)) << "later touches reach the game";
    EXPECT_FALSE(Shown(panel->_moneyView));
    EXPECT_TRUE(Shown(panel->_levelBar));
    EXPECT_EQ(CallCount("publisher", "level_started"), 1);

    // Finish brings the money view back but not the settings button, so it is not simply a return
    // to the menu layout.
    gm()->ActiveStatus(GameStatus::Finish);
    EXPECT_TRUE(Shown(panel->_moneyView));
    EXPECT_FALSE(Shown(panel->_settingsButton));
}

TEST_F(LevelEndChainTest, LevelBarMarkerFollowsTheDistanceClamped) {
    Boot();
    LevelBarController* bar = mainPanel()->_levelBar;
    EXPECT_FLOAT_EQ(bar->MarkerX(10.0f), bar->minValue) << "no finish measured: stays at the start";
}

// The fill is the marker's share of the way from minValue to maxValue, so the bar's coloured part
// ends where the marker stands.
TEST_F(LevelEndChainTest, LevelBarFillsUpToItsMarker) {
    Boot();
    LevelBarController* bar = mainPanel()->_levelBar;
    ASSERT_NE(bar->fill, nullptr) << "the scene's level bar has no fill";
    // Taken from the scene's own limits, so the cases hold if the bar is resized: minValue + span
    // / 4 lies a quarter of the way along and must give 0.25.
    const float span = bar->maxValue - bar->minValue;
    const struct {
        float marker, fill;
    } cases[] = {{bar->minValue, 0.0f}, {bar->minValue + span / 4, 0.25f}, {bar->maxValue, 1.0f}};
    for (const auto& c : cases) {
        bar->ShowProgress(c.marker);
        EXPECT_NEAR(bar->fill->FillAmount(), c.fill, 1e-4f) << "marker at " << c.marker;
    }
}

// The status changes inside the raise while the screen does not. Code that handles OnGameEnd can
// therefore rely on GameEndPanel but must not expect the win screen yet.
TEST_F(LevelEndChainTest, WinScreenShowsOnALaterFrameNeverInsideTheRaise) {
    Boot();
    gm()->GameWinMoney(40);
    ui()->OnGameEnd.Invoke(GameResult::Win, 0.0f);
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::GameEndPanel);
    EXPECT_FALSE(Shown(win()));
    Step();
    EXPECT_TRUE(Shown(win()));
    EXPECT_FALSE(Shown(getButton())) << "Get waits";
    // The Get button has to be up by 2.1 s after the screen; other tests use the same wait before
    // pressing it.
    StepSeconds(2.1f);
    EXPECT_TRUE(Shown(getButton()));
}

TEST_F(LevelEndChainTest, GetCreditsOnceOneFrameLaterThenTheNextLevelFollowsOnTime) {
    Boot();
    const int money = PrefManager::GetMoney();
    Win(40);
    StepSeconds(2.1f);
    // Two presses before any frame passes stand for a double tap. Only one may count, which the
    // single transaction of 40 below confirms.
    getButton()->Press();
    getButton()->Press();
    EXPECT_EQ(PrefManager::GetMoney(), money) << "the flight credits a frame after the request";
    Step();
    EXPECT_EQ(PrefManager::GetMoney(), money + 40);
    EXPECT_EQ(uitest::TransactionAmounts(), std::vector<int>{40});
    EXPECT_EQ(PrefManager::GetLevel(), 1);
    // Brackets the 3.5 s follow-up: at 3.3 s after the credit the level is still 1, and 0.4 s more
    // makes 3.7 s, when it must be 2.
    StepSeconds(3.3f);
    EXPECT_EQ(PrefManager::GetLevel(), 1) << "the follow-up comes 3.5 s after the credit";
    StepSeconds(0.4f);
    EXPECT_EQ(PrefManager::GetLevel(), 2);
    // Moving to the next level must not pay the reward a second time.
    EXPECT_EQ(PrefManager::GetMoney(), money + 40);
    EXPECT_FALSE(Shown(win())) << "the new level's build closes the level-end screens";
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
}

// Both ways out of the x3 offer pay exactly once: a watched advert gives 3 * 40 = 120, a skipped
// one the plain 40.
TEST_F(LevelEndChainTest, ClaimX3PaysTheMultipliedOrThePlainRewardOnce) {
    struct Case {
        bool watched;
        int paid;
        const char* source;
    };
    for (const Case& c : {Case{true, 120, "level_completed_claimx3"}, Case{false, 40, "level_completed"}}) {
        Boot();
        Ads();
        const int money = PrefManager::GetMoney();
        Win(40);
        win()->_claimX3Button->Press();
        ASSERT_TRUE(Ads().Showing().has_value());
        WatchAd(c.watched);
        Step();
        EXPECT_EQ(PrefManager::GetMoney(), money + c.paid) << c.source;
        // Get is forced visible, so the second claim is really attempted and is not just stopped
        // by a hidden button.
        getButton()->GetSceneObject()->SetActive(true);
        getButton()->Press();
        Step(2);
        EXPECT_EQ(PrefManager::GetMoney(), money + c.paid) << "a second claim pays nothing";
        // Longer than the 3.5 s between credit and follow-up, so the level has moved on in both
        // cases.
        StepSeconds(3.6f);
        EXPECT_EQ(PrefManager::GetLevel(), 2) << c.source;
        // Drops this case's game before the next Boot. Both cases expect to end on level 2, so the
        // second must begin again from level 1.
        boot.reset();
    }
}

// Both requests are raised before a frame passes, while neither has been credited. Each is worth
// 25, so the balance must grow by 25 + 25 = 50; keeping just one pending request would give 25.
TEST_F(LevelEndChainTest, TwoFlightRequestsInOneFrameCreditBoth) {
    Boot();
    const int money = PrefManager::GetMoney();
    gm()->GameWinMoney(25);
    ui()->OnMoneyParticleFlyMoneyFly.Invoke(true, EventInfoType::diamond, EventInfoType::level_completed,
                                            false, false, false);
    ui()->OnMoneyParticleFlyMoneyFly.Invoke(true, EventInfoType::diamond, EventInfoType::level_completed,
                                            false, false, false);
    Step();
    EXPECT_EQ(PrefManager::GetMoney(), money + 50);
}

TEST_F(LevelEndChainTest, FailScreenRetryRebuildsTheSameLevel) {
    Boot();
    const int fails = PrefManager::FailCount();
    // With a delay of 1 s the fail is counted inside the raise, but the screen waits: absent at
    // 0.9 s, present at 0.9 + 0.2 = 1.1 s.
    ui()->OnGameEnd.Invoke(GameResult::ObstacleFail, 1.0f);
    EXPECT_EQ(PrefManager::FailCount(), fails + 1) << "counted before the delayed step";
    StepSeconds(0.9f);
    EXPECT_FALSE(Shown(fail()));
    StepSeconds(0.2f);
    ASSERT_TRUE(Shown(fail()));
    EXPECT_TRUE(Shown(fail()->_secondChanceButton));
    EXPECT_FALSE(Shown(fail()->_skipLevelButton)) << "skip_level_active is off";

    fail()->_retryButton->Press();
    Step();
    EXPECT_FALSE(Shown(fail()));
    // Retry leads back to the menu status without advancing the level.
    EXPECT_EQ(PrefManager::GetLevel(), 1);
    EXPECT_EQ(gm()->ActiveStatus(), GameStatus::MainPanel);
}

TEST_F(LevelEndChainTest, FailScreenSaysWhyTheRunEnded) {
    Boot();
    const struct {
        GameResult result;
        const char* reason;
    } cases[] = {{GameResult::PitFallFail, "YOU FELL OFF THE ROAD"},
                 {GameResult::ObstacleFail, "YOU HIT AN OBSTACLE"},
                 {GameResult::LevelEndFail, "NOT ENOUGH HAIR TO CLIMB"}};
    // The three results share one boot, so each retry has to leave the screens ready for the next
    // raise. The second stepped after it gives the rebuild time to finish.
    for (const auto& c : cases) {
        ui()->OnGameEnd.Invoke(c.result, 0.0f);
        Step(2);
        ASSERT_TRUE(Shown(fail()));
        ASSERT_NE(fail()->_reasonText, nullptr) << "the scene's fail screen has no reason line";
        EXPECT_EQ(fail()->_reasonText->GetText(), c.reason);
        fail()->_retryButton->Press();
        StepSeconds(1.0f);
    }
}

// The cases depend on their order, because fails add up within the one boot: the first fail offers
// no skip, the second does. A LevelEndFail also withdraws the second chance.
TEST_F(LevelEndChainTest, SkipIsOfferedFromTheSecondFailOrAtOnceAfterAFinishFail) {
    Boot({{"skip_level_active", "true"}});
    struct Case {
        GameResult result;
        bool skipShown;
        bool secondChanceShown;
    };
    for (const Case& c :
         {Case{GameResult::ObstacleFail, false, true}, Case{GameResult::PitFallFail, true, true},
          Case{GameResult::LevelEndFail, true, false}}) {
        ui()->OnGameEnd.Invoke(c.result, 1.0f);
        StepSeconds(1.1f);
        EXPECT_EQ(Shown(fail()->_skipLevelButton), c.skipShown) << EnumNames::ToString(c.result);
        EXPECT_EQ(Shown(fail()->_secondChanceButton), c.secondChanceShown) << EnumNames::ToString(c.result);
        // The screen is only hidden, not retried, so the next case starts without a fail screen
        // left over from this one.
        fail()->Hide();
    }
}

// Runs the same button twice on one fail: first with a skipped advert, which must bring the screen
// back usable, then with a watched one, which must advance the level.
TEST_F(LevelEndChainTest, SkipAfterAWatchedAdAdvancesWithoutDiamondsASkippedAdShowsTheScreenAgain) {
    Boot({{"skip_level_active", "true"}});
    Ads();
    const int money = PrefManager::GetMoney();
    ui()->OnGameEnd.Invoke(GameResult::LevelEndFail, 1.0f);
    StepSeconds(1.1f);
    fail()->_skipLevelButton->Press();
    EXPECT_FALSE(Shown(fail())) << "the screens hide under the ad";
    WatchAd(false);
    EXPECT_TRUE(Shown(fail())) << "no soft lock after a skipped skip ad";
    EXPECT_TRUE(fail()->_skipLevelButton->IsInteractable());

    fail()->_skipLevelButton->Press();
    WatchAd(true);
    Step();
    EXPECT_EQ(PrefManager::GetLevel(), 2);
    // Skipping moves on without paying, unlike a win.
    EXPECT_EQ(PrefManager::GetMoney(), money);
    // The skip counter is back at 0 once the level has been skipped.
    EXPECT_EQ(fail()->SkipController()->currentLevelSkipCounter, 0);
}

TEST_F(LevelEndChainTest, InterstitialOnTheButtonsNeverLeavesTheGetWithoutAWayOn) {
    // Level 1 is below the interstitial starting level: the ad controller shows nothing and answers
    // nothing, and the Get still leads on.
    Boot({{"InterOnGameEnd", "true"}});
    Ads();
    const int money = PrefManager::GetMoney();
    Win(30);
    StepSeconds(2.1f);
    getButton()->Press();
    Step();
    EXPECT_EQ(PrefManager::GetMoney(), money + 30);
    // The follow-up needs 3.5 s after the credit, the same as without the interstitial setting.
    StepSeconds(3.6f);
    EXPECT_EQ(PrefManager::GetLevel(), 2);
}

// The score and diamond values are kept from their events and sent when NextButton or SkipLevel
// moves on. Sending does not clear them, so a later step without a new value repeats the old one.
TEST_F(LevelEndChainTest, TheLastFinishsScoreAndDiamondsAreSentAtEveryNextLevelStepBonusLevelsAsTheirOwn) {
    Boot({{"skip_level_active", "true"}, {"bonus_level_active", "true"}});
    // The values sent under an event name (its "score" or "diamond"), and the level ids they carried.
    auto sent = [](const std::string& name, std::vector<std::string>* levelIds = nullptr) {
        // Reads the whole recording in order, and nothing clears it between steps. Expected lists
        // therefore grow: a value sent at two steps shows up twice.
        std::vector<int> values;
        for (const engine::SdkCall& c : engine::SdkSystem::Find()->Recorder().CallsOf("publisher")) {
            if (c.args.value("name", std::string()) != name) continue;
            const auto& params = c.args["params"];
            for (const char* key : {"score", "diamond"})
                if (params["ints"].contains(key)) values.push_back(params["ints"][key].get<int>());
            if (levelIds != nullptr && params["strings"].contains("LevelID"))
                levelIds->push_back(params["strings"]["LevelID"].get<std::string>());
        }
        return values;
    };
    // Nothing reported yet: nothing sent.
    end()->NextButton(true);
    EXPECT_TRUE(sent("level_completed_score").empty());
    ui()->OnCompletedScoreEvent.Invoke(20);
    ui()->OnCollectedDiamondEvent.Invoke(35);
    end()->NextButton(true);
    EXPECT_EQ(sent("level_completed_score"), std::vector<int>{20});
    EXPECT_EQ(sent("level_completed_diamond"), std::vector<int>{35});
    // A skipped level reached no finish: the last finish's values go again.
    ui()->OnGameEnd.Invoke(GameResult::LevelEndFail, 0.0f);
    Step(2);
    fail()->SkipController()->SkipLevel();
    // The second 20 comes from the skip, since no new score was reported after the first.
    EXPECT_EQ(sent("level_completed_score"), (std::vector<int>{20, 20}));
    // On a bonus level they are bonus-level events carrying the level's id.
    gm()->IsBonusLevel = true;
    // Only the score is new here. The diamond value is still 35 from before, which is why the
    // bonus diamond event below carries 35.
    ui()->OnCompletedScoreEvent.Invoke(7);
    end()->NextButton(false);
    // Still the two sends from before: the bonus step adds nothing under the ordinary name.
    EXPECT_EQ(sent("level_completed_score").size(), 2u);
    std::vector<std::string> ids;
    EXPECT_EQ(sent("bonus_level_completed_score", &ids), std::vector<int>{7});
    EXPECT_EQ(sent("bonus_level_completed_diamond", &ids), std::vector<int>{35});
    // Both calls of sent append to the same list, one id for the score event and one for the
    // diamond event.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], GameEndPanelController::LevelIdParameter());
    EXPECT_NE(ids[0], "level_0") << "the id of the level being played";
}

// Each boundary angle belongs to the slot above it: 14.5 is still slot 0 and 14.49 is slot 1, and
// likewise at 5, -3.75 and -13.75. Full turns are taken off first, so 350 reads as -10 (slot 3)
// and 370 as 10 (slot 1).
TEST_F(LevelEndChainTest, MeterSlotUnderTheArrow) {
    Boot();
    DynamicRewardedView* meter = win()->_defaultDynamicRewardedView;
    ASSERT_NE(meter, nullptr);
    struct Case {
        float angle;
        int slot;
    };
    for (const Case& c : {Case{25, 0}, Case{14.5f, 0}, Case{14.49f, 1}, Case{5, 1}, Case{4.99f, 2},
                          Case{0, 2}, Case{-3.75f, 2}, Case{-3.76f, 3}, Case{-13.75f, 3}, Case{-13.76f, 4},
                          Case{-90, 4}, Case{350, 3}, Case{370, 1}})
        EXPECT_EQ(meter->SlotAt(c.angle), c.slot) << c.angle;
}

TEST_F(LevelEndChainTest, MeterLevelPaysTheSlotUnderTheArrowForAWatchedAd) {
    Boot({{"dynamic_reward_panel_start_level", "1"}});
    Ads();
    const int money = PrefManager::GetMoney();
    Win(10);
    DynamicRewardedView* meter = win()->_defaultDynamicRewardedView;
    ASSERT_TRUE(Shown(meter));
    // The meter takes the place of the x3 offer; the two are not shown together.
    EXPECT_FALSE(Shown(win()->_claimX3Button));
    StepSeconds(0.5f);
    meter->_dynamicRewardedButton->Press();
    // The slot is asked from the meter after the press instead of being assumed, so the expected
    // pay follows wherever the arrow stood: 10 times that slot's multiplier.
    const int slot = meter->LastIndex();
    WatchAd(true);
    Step();
    EXPECT_EQ(PrefManager::GetMoney(), money + 10 * meter->Multipliers()[static_cast<std::size_t>(slot)]);
}

TEST_F(LevelEndChainTest, TheSlotTheVideoPaysPulsesUntilTheMeterShowsAgainOrHides) {
    Boot({{"dynamic_reward_panel_start_level", "1"}});
    Ads();
    Win(10);
    DynamicRewardedView* meter = win()->_defaultDynamicRewardedView;
    ASSERT_TRUE(Shown(meter));
    for (int i = 0; i < 5; ++i) {
        DynamicRewardMultiplier* label = meter->SlotLabel(i);
        ASSERT_NE(label, nullptr) << "slot " << i;
        // The label, the meter's list and the written text must agree slot by slot, or the player
        // would be paid something other than what the meter shows.
        EXPECT_EQ(label->Multiplier(), meter->Multipliers()[static_cast<std::size_t>(i)]);
        EXPECT_EQ(meter->_multiplierTexts[static_cast<std::size_t>(i)]->GetText(),
                  "x" + std::to_string(label->Multiplier()));
        EXPECT_FALSE(label->IsPulsing());
    }
    StepSeconds(0.5f);
    meter->_dynamicRewardedButton->Press();
    Step(2);
    const int slot = meter->LastIndex();
    DynamicRewardMultiplier* chosen = meter->SlotLabel(slot);
    ASSERT_TRUE(chosen->IsPulsing()) << "the video started";
    for (int i = 0; i < 5; ++i)
        if (i != slot) {
            EXPECT_FALSE(meter->SlotLabel(i)->IsPulsing()) << "slot " << i;
        }
    // Up to 1.05 and back, over and over.
    float lowest = 2, highest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        const float s = chosen->GetTransform()->LocalScale().x;
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    // Both ends are checked from both sides. Passing 1.04 and dropping under 1.01 shows a full
    // swing; 1.0501 and 0.999 leave a little room for rounding.
    EXPECT_GT(highest, 1.04f);
    EXPECT_LE(highest, 1.0501f);
    EXPECT_LT(lowest, 1.01f);
    EXPECT_GE(lowest, 0.999f);

    // Shown again without a Hide in between, so Show itself has to stop the pulse and restore the
    // scale.
    meter->Show(false);
    EXPECT_FALSE(chosen->IsPulsing()) << "a new showing starts plain";
    EXPECT_FLOAT_EQ(chosen->GetTransform()->LocalScale().x, 1.0f);
    // Show has just ended the pulse, so it is started by hand to give Hide one to stop.
    chosen->AnimateDynamicReward();
    meter->Hide();
    EXPECT_FALSE(chosen->IsPulsing());
    EXPECT_FLOAT_EQ(chosen->GetTransform()->LocalScale().x, 1.0f);
}

} // namespace

// The story's count of remaining levels falls by one whichever way the level is left: 5 to 4 after
// a win, 4 to 3 after a skip.
TEST_F(LevelEndChainTest, TheStoryCountsDownItsLevelsOnAWonAndOnASkippedLevel) {
    Boot({{"skip_level_active", "true"}, {"idle_level_end_active", "true"}, {"idle_level_end_level", "1"}});
    using DialogSystem::DialogPrefManager;
    DialogPrefManager::SetStoryRemainingLevel(5);
    Win(10);
    StepSeconds(2.1f);
    getButton()->Press();
    // Covers the 3.5 s between the credit and the next level.
    StepSeconds(4.0f);
    ASSERT_EQ(PrefManager::GetLevel(), 2);
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingLevel(), 4) << "a won level";
    ui()->OnGameEnd.Invoke(GameResult::LevelEndFail, 0.0f);
    Step(2);
    // Calls the controller directly, so no advert is needed to reach the skip.
    fail()->SkipController()->SkipLevel();
    Step(2);
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingLevel(), 3) << "a skipped level";
}

TEST_F(LevelEndChainTest, TheBannerBoxTakesTheHeightOfTheDeviceKind) {
    struct Case {
        const char* device;
        int width, height;
        float dpi;
        float boxHeight;
    };
    // The screens differ in shape as well as density: height over width is about 1.78, 2.17 and
    // 1.33.
    for (const Case& c :
         {Case{"16:9 phone", 720, 1280, 326, 210.99998f}, Case{"long phone", 1080, 2340, 400, 146.5f},
          Case{"tablet", 1536, 2048, 264, 126.5f}}) {
        SCOPED_TRACE(c.device);
        engine::PlatformFacts facts = engine::Platform::Facts();
        facts.screenWidth = c.width;
        facts.screenHeight = c.height;
        facts.screenDpi = c.dpi;
        // Set before Boot, so the scene is built for this device from the start.
        engine::Platform::SetFacts(facts);
        Boot();
        ui()->OnActivateBanner.Invoke();
        auto* box = mainPanel()->_bannerWhiteBox->GetComponent<engine::RectTransform>();
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(box->SizeDelta().y, c.boxHeight);
        // The facts are shared by the whole process; leaving them changed would carry this screen
        // size into later tests.
        engine::Platform::ResetFacts();
    }
}
