// The finish ladder built from the shipped finish template: its steps, the leaderboard's diamond
// groups, the reward and high score of the reached step, and the result after the wait.

#include "LevelTemplates.h"
#include "LevelTestSupport.h"

#include "game/runner/level/AudienceController.h"
#include "game/runner/level/FinishController.h"
#include "game/runner/level/FinishMultiplierIdentity.h"
#include "game/runner/level/FinishMultiplierIdentityData.h"
#include "game/runner/level/LevelEndAreaData.h"
#include "game/runner/player/PlayerController.h"
#include "game/ui/UIManager.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"

#include <algorithm>

namespace leveltest {
namespace {

// Drives the ladder without a real run: a step is reached by handing its OnTriggerEnter() a
// collider tagged as a hair bone, and the end of the run is collected in ends.
class FinishLadderTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        MakeScene(false);
        BasicRows();
        builder->LevelArray.Levels = {BasicLevel(43)};
        // The funnel names the single level built above, and the completed event is later expected
        // to carry it as level_43.
        Remote("level_funnel_v3", "43");
        // Catches the result and its delay, so tests can check both whether the run has ended and
        // how.
        RunnerLinks::OnGameEnd = [this](GameResult r, float delay) { ends.push_back({r, delay}); };
    }
    FinishController* MakeFinish() {
        engine::SceneObject* copy = InstantiateTemplate("Level/Finish");
        return copy ? copy->GetComponent<FinishController>() : nullptr;
    }
    /// Shows the ladder so that its steps start, as the finish camera does.
    void ShowLadder(FinishController* finish) {
        finish->SetActiveFinishMultipliers(true);
        Run(0.02f);
    }
    // Searches by step value and not by position in the list. Returns null when the ladder has no
    // step of that value.
    FinishMultiplierIdentity* StepOf(FinishController* finish, int value) {
        for (FinishMultiplierIdentity* s : finish->FinishMultiplierIdentities())
            if (s->multiplierIndex == value) return s;
        return nullptr;
    }
    // The tag is what makes a step respond; a collider on an object with another tag is ignored.
    engine::Collider* HairBone() {
        engine::SceneObject* bone = engine::SceneObject::Create("Bone");
        bone->SetTag("HairBone");
        return bone->AddComponent<engine::BoxCollider>();
    }
    int Completed() const { return static_cast<int>(Publisher("level_completed").size()); }
    struct End {
        GameResult result;
        float delay;
    };
    std::vector<End> ends;
};

TEST_F(FinishLadderTest, AuthoredStepsAndFourHundredFiftyMoreEachLowerAndFiveAbove) {
    Start();
    FinishController* finish = MakeFinish();
    ASSERT_NE(finish, nullptr);
    // Reading this list gives the whole ladder even directly after the finish is made, whereas
    // StepsMade() at that moment still counts the six authored steps.
    const auto& steps = finish->FinishMultiplierIdentities();
    ASSERT_EQ(steps.size(), 6u + FinishController::GeneratedSteps);
    const std::vector<int> authored = {0, 10, 15, 20, 25, 30};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Past the authored steps the value rises by 5 from 30. Step 6 gives 30 + 5 * 1 = 35, and
        // the 450th generated step gives 30 + 5 * 450 = 2280.
        const int expected = i < authored.size() ? authored[i] : 30 + 5 * static_cast<int>(i - 5);
        ASSERT_EQ(steps[i]->multiplierIndex, expected) << "step " << i;
        if (i > 0) {
            ASSERT_LT(steps[i]->GetTransform()->Position().y, steps[i - 1]->GetTransform()->Position().y)
                << "step " << i << " hangs lower";
        }
    }
    EXPECT_EQ(finish->GetFirstMultiplier(), steps[0]);
    EXPECT_EQ(finish->GetDiamondByArea(25), 25) << "the plain ladder has no groups";
    // Making steps changes the template's value for a while. If it were not restored, later copies
    // would start from the wrong number.
    EXPECT_EQ(finish->FinishMultiplierPrefab->multiplierIndex, 10) << "the step template is set back";
}

TEST_F(FinishLadderTest, TheLeaderboardGathersStepsIntoDiamondGroups) {
    Remote("leaderboard_active_v404", "true");
    Start();
    FinishController* finish = MakeFinish();
    struct Case {
        int value, diamonds;
    };
    // Steps in the same group share its diamonds: 10 and 15 both give 10, and 335 and 345 both
    // give 330, while 350 belongs to the next group with 340. Diamonds therefore climb more slowly
    // than step values.
    for (const Case& c : std::vector<Case>{{10, 10},
                                           {15, 10},
                                           {25, 20},
                                           {35, 35},
                                           {330, 320},
                                           {335, 330},
                                           {345, 330},
                                           {350, 340},
                                           {2280, 0}}) {
        FinishMultiplierIdentity* step = StepOf(finish, c.value);
        ASSERT_NE(step, nullptr) << c.value;
        // 2280 is the last step of the ladder. Its 0 in the table is a filler, and the check is
        // just that its group pays more than 1000.
        if (c.value == 2280) {
            EXPECT_GT(step->MyDiamond(), 1000) << "the generated groups reach the end of the ladder";
            continue;
        }
        EXPECT_EQ(step->MyDiamond(), c.diamonds) << "step of value " << c.value;
    }
    EXPECT_EQ(finish->GetFirstMultiplier()->MyDiamond(), 0) << "the fail step belongs to no group";
}

TEST_F(FinishLadderTest, LayoutsThatDoNotParseFallBackToTheBuiltInOne) {
    std::vector<LevelEndAreaData> groups;
    // A piece holds the diamonds, a semicolon, then the step values joined by dashes. So
    // "10;10-15" means 10 diamonds for the steps 10 and 15.
    EXPECT_TRUE(LevelEndLayout::Parse({"10;10-15", "35;35"}, groups));
    EXPECT_EQ(groups, (std::vector<LevelEndAreaData>{{10, {10, 15}}, {35, {35}}}));
    // The first list starts with a good piece, so one bad piece is enough to refuse the whole
    // list. The last list consists of well-formed pieces and fails by its count of 1001 alone.
    for (std::vector<std::string> bad :
         std::vector<std::vector<std::string>>{{"10;10-15", "20"},
                                               {"x;10"},
                                               {"10;10-"},
                                               {"10;10;15"},
                                               {""},
                                               // out of range: a step past int, diamonds past their cap,
                                               // a negative step, more groups than a ladder holds
                                               {"10;2147483647-2147483648"},
                                               {"2000000000;10"},
                                               {"10;-5"},
                                               std::vector<std::string>(1001, "10;10")})
        EXPECT_FALSE(LevelEndLayout::Parse(bad, groups)) << bad.front();

    // The first piece has a colon where a semicolon belongs, while "20;20" would parse by itself.
    // It is not kept either: group 1 below has the built-in steps 20, 25 and 30 and not the single
    // step 20.
    Remote("level_end_score_layout", "10:10-15_20;20");
    engine::LogCapture log;
    std::size_t pieces = 0;
    groups = LevelEndLayout::Remote(pieces);
    EXPECT_EQ(pieces, 33u);
    EXPECT_EQ(groups.size(), 33u);
    EXPECT_EQ(groups[1], (LevelEndAreaData{20, {20, 25, 30}}));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Info, "level_end_score_layout does not parse"));
}

TEST_F(FinishLadderTest, HairReachingStepsSetsTheRewardAndSendsTheCompletedEventOnce) {
    Start();
    FinishController* finish = MakeFinish();
    ShowLadder(finish);
    finish->ActivateFinishMultipliers(true);
    engine::Collider* bone = HairBone();
    // The steps are reached in rising order, as hair coming down the ladder would do it. Three
    // steps are touched, yet one completed event is expected.
    for (int value : {10, 15, 20})
        StepOf(finish, value)->OnTriggerEnter(bone);
    EXPECT_EQ(game->GameWinMoney(), 20);
    EXPECT_EQ(game->GameHairLength, 20);
    EXPECT_EQ(game->OriginalGameHairLength, 20);
    EXPECT_EQ(finish->lastFinishMultiplier, StepOf(finish, 20));
    ASSERT_EQ(Completed(), 1);
    EXPECT_NE(Publisher("level_completed")[0].args["params"].dump().find("\"level_43\""), std::string::npos);
    // This flag is what keeps the event to one per run. It is cleared on sending, and a test that
    // wants another event has to set it again.
    EXPECT_FALSE(game->sendCompleteEvent);
    EXPECT_EQ(PrefManager::GetHighScore(), 20);

    // A lower value is refused; a step counts once until the colliders are switched on again.
    StepOf(finish, 15)->OnTriggerEnter(bone);
    EXPECT_EQ(game->GameWinMoney(), 20);
    StepOf(finish, 25)->OnTriggerEnter(bone);
    EXPECT_EQ(game->GameWinMoney(), 25);
    // A reached step switches its own collider off, which is how it comes to count once.
    EXPECT_FALSE(StepOf(finish, 25)->Collider->Enabled());
    EXPECT_EQ(Completed(), 1);

    // Other tags are ignored.
    engine::SceneObject* other = engine::SceneObject::Create("Hand");
    StepOf(finish, 30)->OnTriggerEnter(other->AddComponent<engine::BoxCollider>());
    EXPECT_EQ(game->GameWinMoney(), 25);
}

TEST_F(FinishLadderTest, TheGeneratedStepsComeAFewAFrameAndTheRestAtOnceWhenTheLadderShows) {
    Start();
    FinishController* finish = MakeFinish();
    ASSERT_NE(finish, nullptr);
    // StepsMade() is used here because reading the list of steps would finish the ladder and hide
    // the gradual making.
    EXPECT_EQ(finish->StepsMade(), 6u) << "only the authored steps when the finish is made";
    Run(0.03f);
    const std::size_t made = finish->StepsMade();
    EXPECT_EQ(made, 6u + 3 * FinishController::StepsMadeAFrame) << "three frames";
    // The finish taken again: its triggers are switched off, and the steps still to come follow.
    finish->GetSceneObject()->SetActive(false);
    finish->GetSceneObject()->SetActive(true);
    finish->SetActiveFinishMultipliers(true); // the finish camera arrives before the ladder is whole
    ASSERT_EQ(finish->StepsMade(), 6u + FinishController::GeneratedSteps);
    const auto& steps = finish->FinishMultiplierIdentities();
    // Starting at 6 compares the first generated step with the last authored one, so the join
    // between 30 and 35 is covered too.
    for (std::size_t i = 6; i < steps.size(); ++i) {
        ASSERT_EQ(steps[i]->multiplierIndex, steps[i - 1]->multiplierIndex + 5) << "step " << i;
        ASSERT_NEAR(steps[i]->GetTransform()->LocalPosition().y,
                    steps[i - 1]->GetTransform()->LocalPosition().y - FinishController::StepDrop, 1e-4f)
            << "step " << i;
        // The triggers were switched off while part of the ladder did not exist yet. Steps made
        // afterwards have to take over that state, or they would respond to hair before the
        // others.
        ASSERT_FALSE(steps[i]->Collider->Enabled()) << "step " << i << " follows the switch";
    }
    EXPECT_EQ(finish->FinishMultiplierPrefab->multiplierIndex, 10) << "the step template is set back";
    // Another frame passes to show that the gradual making has stopped. If it went on, it would
    // add steps beyond the ladder's end.
    Run(0.02f);
    EXPECT_EQ(finish->StepsMade(), steps.size()) << "nothing more is made";
}

TEST_F(FinishLadderTest, TheLadderLeavesTheSimulationOnceTheResultShowsAndComesBackWithTheFinish) {
    Start();
    FinishController* finish = MakeFinish();
    ShowLadder(finish);
    finish->ActivateFinishMultipliers(true);
    Run(0.02f);
    // The colliders are gathered once and looked at again after the finish is reused. That works
    // because the finish is switched off and on, not built anew.
    std::vector<engine::Collider*> ladder;
    for (FinishMultiplierIdentity* s : finish->FinishMultiplierIdentities())
        for (engine::Collider* c : s->GetSceneObject()->GetComponentsInChildren<engine::Collider>())
            ladder.push_back(c);
    ASSERT_EQ(ladder.size(), 2 * finish->FinishMultiplierIdentities().size()) << "a trigger and a contact";
    auto simulated = [&] {
        return static_cast<int>(std::count_if(ladder.begin(), ladder.end(),
                                              [](engine::Collider* c) { return c->InSimulation(); }));
    };
    EXPECT_EQ(simulated(), static_cast<int>(ladder.size()));

    StepOf(finish, 20)->OnTriggerEnter(HairBone());
    // A hair length of 10 means a wait of 1.75 + 10 * 0.05 = 2.25 s, so the 3 s run below goes
    // past the result.
    finish->PrepareAnimate(10);
    Run(3.0f);
    ASSERT_TRUE(finish->lastFinishMultiplier != nullptr);
    EXPECT_EQ(finish->lastFinishMultiplier->multiplierIndex, 20) << "the result stays the step reached";
    EXPECT_EQ(simulated(), 0);
    // The colliders leave the simulation while the step's object stays active, so the ladder can
    // still be seen behind the result.
    EXPECT_TRUE(finish->lastFinishMultiplier->GetSceneObject()->ActiveInHierarchy()) << "still in view";

    // The finish used again (the next level takes it from the pool): the contacts are back when its
    // ladder shows, and the steps' triggers when the hair comes down.
    finish->GetSceneObject()->SetActive(false);
    finish->GetSceneObject()->SetActive(true);
    ShowLadder(finish);
    finish->ActivateFinishMultipliers(true);
    Run(0.02f);
    EXPECT_EQ(simulated(), static_cast<int>(ladder.size()));
}

TEST_F(FinishLadderTest, TheHighScoreOnlyRisesAndNeverOnBonusLevels) {
    Start();
    // The record of 40 is stored before the ladder is built, and the step of value 40 is then the
    // one marked as the high score.
    PrefManager::SetHighScore(40);
    FinishController* finish = MakeFinish();
    ShowLadder(finish);
    StepOf(finish, 35)->OnTriggerEnter(HairBone());
    EXPECT_EQ(PrefManager::GetHighScore(), 40);
    EXPECT_TRUE(StepOf(finish, 40)->IsHighScoreMultiplier());
    EXPECT_EQ(finish->lastHighScoreMultiplier(), StepOf(finish, 40));

    game->IsBonusLevel = true;
    // The plain run above cleared this flag by sending its event. It is set again so that the
    // bonus run can report at all.
    game->sendCompleteEvent = true;
    game->GameWinMoney(0);
    finish->lastFinishMultiplier = nullptr;
    StepOf(finish, 50)->OnTriggerEnter(HairBone());
    EXPECT_EQ(PrefManager::GetHighScore(), 40) << "bonus levels keep the high score";
    EXPECT_EQ(Completed(), 1) << "only the plain level's run sent one";
    bool bonus = false;
    // A bonus level reports under custom_event with its own name, so it does not raise the count
    // of level_completed.
    for (const engine::SdkCall& c : Publisher("custom_event"))
        bonus |= c.args["name"] == "bonus_level_completed";
    EXPECT_TRUE(bonus);
}

TEST_F(FinishLadderTest, TheResultWaitGrowsWithTheHairLength) {
    struct Case {
        int hair;
        float wait;
    };
    // The wait is 1.75 s plus 0.05 s per unit of hair, held between 1.75 and 4. So 18 gives 1.75 +
    // 0.9 = 2.65, 45 just reaches 4, 90 would be 6.25 and is cut to 4, and -5 counts as 0.
    for (const Case& c : std::vector<Case>{{0, 1.75f}, {18, 2.65f}, {45, 4.0f}, {90, 4.0f}, {-5, 1.75f}})
        EXPECT_NEAR(FinishController::ResultWait(c.hair), c.wait, 1e-5f) << c.hair;

    Start();
    FinishController* finish = MakeFinish();
    ShowLadder(finish);
    // The wait for 18 is 2.65 s, so the result is still pending after 2.6 s and has arrived after
    // 2.7 s.
    finish->PrepareAnimate(18);
    Run(2.6f);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(finish->IsWaitingForResult());
    Run(0.1f);
    ASSERT_EQ(ends.size(), 1u) << "no step reached: the fail step ends the run";
    EXPECT_EQ(ends[0].result, GameResult::LevelEndFail);
    EXPECT_FLOAT_EQ(ends[0].delay, 1.0f);
    EXPECT_EQ(finish->lastFinishMultiplier, finish->GetFirstMultiplier());
    ASSERT_EQ(Publisher("level_failed").size(), 1u);
    EXPECT_NE(Publisher("level_failed")[0].args.dump().find("level_end"), std::string::npos);
}

TEST_F(FinishLadderTest, TheLastChanceCountNeverLiftsToFifteenOrLess) {
    Start();
    FinishController* finish = MakeFinish();
    ShowLadder(finish);
    FinishMultiplierIdentity* ten = StepOf(finish, 10);
    engine::Vector3 tip = ten->GetTransform()->Position();
    // Stands in for the longest strand's tip. It reads the local by reference, so assigning tip
    // moves the strand between the calls.
    FinishController::LongestStrandTip = [&tip]() -> std::optional<engine::Vector3> { return tip; };
    StepOf(finish, 10)->OnTriggerEnter(HairBone());
    // The tip is put level with the step's arrow, which makes this the step that the last-chance
    // count finds.
    tip = StepOf(finish, 15)->ActiveVisual()->arrow->GetTransform()->Position();
    finish->AnimateFinish();
    EXPECT_EQ(game->GameWinMoney(), 10) << "15 is not above the minimum";
    tip = StepOf(finish, 40)->ActiveVisual()->arrow->GetTransform()->Position();
    finish->AnimateFinish();
    EXPECT_EQ(game->GameWinMoney(), 40);
    // The function is static and refers to a local of this test, so it has to be emptied before
    // the test returns.
    FinishController::LongestStrandTip = {};
}

TEST_F(FinishLadderTest, TheShownStepHandsTheLevelEndItsFiguresOrTheShortHairFail) {
    auto* ui = engine::SceneObject::Create("UI")->AddComponent<UIManager>();
    UIManager::uiManager = ui;
    UIEvents::bus = ui;
    std::vector<int> scores, diamonds;
    int failTexts = 0;
    ui->OnCompletedScoreEvent += ZorvikHandler<int>([&scores](int v) { scores.push_back(v); }, "Score");
    ui->OnCollectedDiamondEvent +=
        ZorvikHandler<int>([&diamonds](int v) { diamonds.push_back(v); }, "Diamonds");
    ui->OnSetFailTextPosition += ZorvikHandler<>([&failTexts] { ++failTexts; }, "FailText");
    Start();
    // Each pass sets the remote value first and then makes a new finish, so the step animated
    // belongs to a ladder built under that setting.
    for (const bool leaderboard : {false, true}) {
        Remote("leaderboard_active_v404", leaderboard ? "true" : "false");
        scores.clear();
        diamonds.clear();
        FinishController* finish = MakeFinish();
        ShowLadder(finish);
        StepOf(finish, 20)->Animate();
        EXPECT_EQ(scores, std::vector<int>{20}) << leaderboard;
        EXPECT_EQ(diamonds.size(), leaderboard ? 1u : 0u) << "diamonds only with the leaderboard";
        if (leaderboard) {
            EXPECT_EQ(diamonds.front(), StepOf(finish, 20)->MyDiamond());
        }
    }

    FinishController* finish = MakeFinish();
    ShowLadder(finish);
    // Sets a known location, so the check below can see it move into PreviousLocation when the
    // fail location replaces it.
    game->AppClosedLocation = AppClosedLocation::during_level;
    // Value 0 is the fail step at the top of the ladder. Showing it ends the run as a failure
    // instead of handing over a score.
    StepOf(finish, 0)->Animate();
    EXPECT_EQ(failTexts, 1);
    EXPECT_EQ(game->AppClosedLocation, AppClosedLocation::level_fail_short_hair);
    EXPECT_EQ(game->PreviousLocation, AppClosedLocation::during_level);
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends.back().result, GameResult::LevelEndFail);
    // Both pointers are static and would otherwise still refer to this test's UI object in the
    // next test.
    UIManager::uiManager = nullptr;
    UIEvents::bus = nullptr;
}

TEST_F(FinishLadderTest, ThePodiumShowsOnlyOnceTheRunnerReachesTheFinish) {
    Start();
    FinishController* finish = MakeFinish();
    ASSERT_NE(finish, nullptr);
    ASSERT_NE(finish->podium, nullptr);
    Run(0.02f);
    EXPECT_FALSE(finish->podium->ActiveSelf()) << "high above the road it would float in the sky";
    // The podium appears on the event itself, even though no object is passed with it.
    PlayerController::OnPlayerTouchedFinish.Invoke(nullptr);
    EXPECT_TRUE(finish->podium->ActiveSelf());
    finish->GetSceneObject()->SetActive(false);
    finish->GetSceneObject()->SetActive(true);
    EXPECT_FALSE(finish->podium->ActiveSelf()) << "hidden again for the next level";

    // A won run shows it too, whatever order the finish event's listeners run in.
    engine::SceneObject* runner = engine::SceneObject::Create("Runner");
    auto* hub = runner->AddComponent<PlayerController>();
    Run(0.04f);
    EXPECT_FALSE(finish->podium->ActiveSelf());
    // Winning alone is not enough, the runner must also be near this finish. An offset of 12 up
    // and 6 ahead still counts as near, while 80 behind, further down, does not.
    hub->isGameFinish = true;
    runner->GetTransform()->SetPosition(finish->GetTransform()->Position() + engine::Vector3(0, 12, 6));
    Run(0.04f);
    EXPECT_TRUE(finish->podium->ActiveSelf()) << "a won runner stands on it";
    hub->isGameFinish = false;
    // The podium follows the flag while frames run: clearing it hides the podium again without the
    // finish being switched off.
    Run(0.04f);
    EXPECT_FALSE(finish->podium->ActiveSelf()) << "the next run starts without it";
    hub->isGameFinish = true;
    runner->GetTransform()->SetPosition(finish->GetTransform()->Position() + engine::Vector3(0, 0, -80));
    Run(0.04f);
    EXPECT_FALSE(finish->podium->ActiveSelf()) << "a run won at another finish";
    runner->GetTransform()->SetPosition(finish->GetTransform()->Position());
    Run(0.04f);
    EXPECT_TRUE(finish->podium->ActiveSelf());
}

TEST_F(FinishLadderTest, EverySpectatorCheersInOneOfItsOwnClips) {
    Start();
    FinishController* finish = MakeFinish();
    ASSERT_NE(finish, nullptr);
    ASSERT_NE(finish->audience, nullptr);
    Run(0.1f);
    const std::vector<AudienceController*> crowd =
        finish->audience->GetComponentsInChildren<AudienceController>();
    // Guards the loop below, which would pass without checking anything if the crowd were empty.
    ASSERT_GE(crowd.size(), 3u);
    bool moved = false;
    for (AudienceController* spectator : crowd) {
        SCOPED_TRACE(spectator->GetSceneObject()->Name());
        ASSERT_NE(spectator->animator, nullptr);
        const std::string played = spectator->PlayedState();
        bool known = false;
        for (const auto& clip : spectator->animator->Controller()->AnimationClips())
            known = known || clip.name == played;
        EXPECT_TRUE(known) << "plays one of its clips: " << played;
        // Checked before more time runs, so the state still matches the name read above.
        EXPECT_TRUE(spectator->animator->GetCurrentAnimatorStateInfo(0).IsName(played));
        const engine::Vector3 before = spectator->GetTransform()->LocalPosition();
        const engine::Vector3 euler = spectator->GetTransform()->LocalEulerAngles();
        Run(0.3f);
        // One spectator that moves or turns is enough for the whole crowd, so a clip that shows no
        // change during its 0.3 s does not fail the test.
        moved = moved || before != spectator->GetTransform()->LocalPosition() ||
                euler != spectator->GetTransform()->LocalEulerAngles();
    }
    EXPECT_TRUE(moved) << "the crowd is not standing still";
}

} // namespace
} // namespace leveltest
