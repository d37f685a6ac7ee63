// The idle area in the booted game: the menu's story button and its looks, entering the area from it,
// a story point's fill cancelled and resumed, an unlock paid in parts, a dialog walked with its saved
// position, the interstitial's pace, a story that names a missing record, and the headless walk to the
// story's end.

#include "StoryFixture.h"

#include "game/runner/player/IStoryCharacter.h"
#include "game/runner/player/PlayerController.h"
#include "game/scene/StoryHeadlessWalk.h"
#include "game/story/DialogPanel.h"
#include "game/story/IdleAreaCamera.h"
#include "game/story/IdleAreaInteractable.h"
#include "game/story/IdleAreaNPC.h"
#include "game/ui/ZorvikButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputDriver.h"
#include "engine/input/Joystick.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <functional>
#include <sstream>

namespace {

using namespace storytest;
using DialogSystem::DialogPanel;

// The button's look follows stored values (level, story finished, last building) and is worked out
// again when the menu is shown. That is why each stored change below is followed by ShowMenu()
// before the look is checked. The test is one long path, so later steps build on the level and the
// entry left by earlier ones.
TEST_F(StoryGameTest, TheStoryButtonShowsItsLookAndOpensTheArea) {
    Boot();
    PrefManager::SetLevel(14);
    ShowMenu();
    EXPECT_EQ(Menu()->Look(), "hidden") << "before the start level, with the locked popup off";
    EXPECT_FALSE(Menu()->GetSceneObject()->ActiveSelf());
    PrefManager::SetLevel(15);
    ShowMenu();
    EXPECT_EQ(Menu()->Look(), "new_story");
    EXPECT_TRUE(Menu()->GetSceneObject()->ActiveInHierarchy());

    ASSERT_TRUE(TapStoryButton());
    // Two frames are enough for the status to change while the curtain is still closing, so the
    // checks up to the long wait see the transition itself.
    Step(2);
    EXPECT_EQ(Status(), GameStatus::IdleArea);
    EXPECT_TRUE(Area()->IsIdleAreaStarted);
    EXPECT_FALSE(Menu()->GetSceneObject()->ActiveSelf()) << "the menu's entries go with the menu";
    EXPECT_TRUE(IdleAreaPanelController::Instance()->Curtain()->IsRunning());
    // The wait is 330 frames (5.5 * 60). The HUD comes up behind the curtain, so checking it
    // straight after the tap would be too early.
    Seconds(5.5f);
    EXPECT_TRUE(Hud()->IsShown());
    EXPECT_FALSE(IdleAreaPanelController::Instance()->Curtain()->IsRunning());
    EXPECT_EQ(IdleAreaPrefManager::GetIdleAreaEntryCount(), 1);
    EXPECT_TRUE(Area()->_areaRoot->ActiveSelf()) << "the town is shown";
    EXPECT_FALSE(GameManager::instance()->_runCamera->ActiveSelf()) << "the area's own camera looks at it";
    EXPECT_TRUE(Area()->FindInteractableById(-1)->IsTarget()) << "the story waits for the guide";
    // Reported() looks for this text as one piece inside the logged line, so the order of the
    // fields, the comma and the spaces must match exactly.
    EXPECT_FALSE(Reported(log, "SendIdleLevelEvent", "eventName - started, open_type - self_open").empty());

    // Back to the runway.
    ASSERT_TRUE(driver->TapOn(dynamic_cast<engine::RectTransform*>(Hud()->_backButton->GetTransform())));
    // Leaving takes time too. The status, the two cameras and the menu's entry are checked once
    // the way back has had 180 frames to finish.
    Seconds(3.0f);
    EXPECT_EQ(Status(), GameStatus::MainPanel);
    EXPECT_FALSE(Area()->IsIdleAreaStarted);
    EXPECT_FALSE(Area()->_areaRoot->ActiveSelf());
    EXPECT_TRUE(GameManager::instance()->_runCamera->ActiveSelf());
    EXPECT_TRUE(Menu()->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Reported(log, "SendIdleLevelEvent", "eventName - finished").size(), 1u);

    // After the story's end the button says more stories are coming and opens nothing.
    IdleAreaPrefManager::SetIdleAreaStoryFinished(true);
    IdleAreaPrefManager::SetLastUnlockedBuilding("coffee_shop");
    ShowMenu();
    EXPECT_EQ(Menu()->Look(), "more_stories");
    // The tap's result is dropped on purpose. What counts is that the status and the
    // forced-landing flag stay as they are, whether or not the button took the tap.
    TapStoryButton();
    Step(2);
    EXPECT_EQ(Status(), GameStatus::MainPanel);
    EXPECT_FALSE(Menu()->IsIdleAreaForceLanding());
}

TEST_F(StoryGameTest, TheButtonFollowsAHairScoreCutPointAndForcesTheOpening) {
    Boot();
    PrefManager::SetLevel(15);
    // The owned score stays below the 200 of cut point 19, so the menu shows 150/200. The later 70
    // makes 220, yet the text reads 200/200: the shown amount stops at the target.
    StoryProgress::ChangeHairScore(150);
    // One entry is counted first, because at this level with no entry the button shows
    // "new_story", as the test above finds.
    IdleAreaPrefManager::SetIdleAreaEntryCount();
    int score = 0;
    // This call does more than ask: it stores the cut point as the pending one and hands back its
    // price in score. Without it the menu would have no target to count towards.
    ASSERT_TRUE(StoryProgress::ControlDialogCutPoint(19, score));
    ShowMenu();
    EXPECT_EQ(Menu()->Look(), "hair_score");
    EXPECT_EQ(Menu()->_fillText->GetText(), "150/200");
    EXPECT_FALSE(Menu()->IsIdleAreaForceLanding()) << "not before the score is there";
    StoryProgress::ChangeHairScore(70);
    ShowMenu();
    EXPECT_EQ(Menu()->Look(), "completed");
    EXPECT_EQ(Menu()->_fillText->GetText(), "200/200");
    EXPECT_TRUE(Menu()->IsIdleAreaForceLanding());
    // The next level load opens the area by itself.
    GameManager::instance()->NextLevel(true);
    // No tap is made in these 30 frames, so the change of status can come from the level load
    // alone. The report then says forced_open where a tapped button gives self_open.
    Seconds(0.5f);
    EXPECT_EQ(Status(), GameStatus::IdleArea);
    EXPECT_FALSE(Reported(log, "SendIdleLevelEvent", "open_type - forced_open").empty());
}

// The fill is driven by calling the enter and exit handlers directly, without moving the
// character. It grows frame by frame, so the waits between the calls decide how far it gets.
TEST_F(StoryGameTest, AFillIsCancelledByWalkingOutAndAnUnlockIsPaidInParts) {
    Boot();
    Enter();
    // The guide (no cost) fills in a second; walking out before cancels it.
    IdleAreaInteractable* guide = Area()->FindInteractableById(-1);
    guide->CharacterEntered();
    // Half of the guide's one second: the fill has begun but cannot have completed when the
    // character leaves.
    Seconds(0.5f);
    guide->CharacterExited();
    // Together with the first half second this is 2 s, twice what the fill needs, so a fill that
    // ignored the exit would have opened the dialog by now. The bound of 0.01 leaves room for a
    // float remainder.
    Seconds(1.5f);
    EXPECT_LT(guide->FillAmount(), 0.01f);
    EXPECT_FALSE(DialogPanelController::Instance()->Panel()->IsShown());
    guide->CharacterEntered();
    Seconds(1.2f);
    EXPECT_TRUE(DialogPanelController::Instance()->Panel()->IsShown())
        << "a full fill opens the guide's dialog";
    // The guide's dialog is closed first, because the same panel must later be seen hidden while
    // Mira is partly paid and shown once she is fully paid.
    DialogPanelController::Instance()->Panel()->OnBackButton();
    Step(2);

    // A character that costs 20, met with 12 owned, takes 12 and keeps them.
    IdleAreaInteractable* mira = Area()->FindInteractableById(2);
    mira->SetUnlockCost(20);
    // The guide's dialog stores this same value when it is played to its end. Here it was left
    // early, so the test sets it by hand before moving on to Mira.
    DialogPrefManager::SetNextDialogId(2, 1);
    // Moves the story from the guide straight to Mira. In the played story the school, point 0,
    // comes between them.
    Area()->NextInteraction(-1, 2);
    StoryProgress::ChangeHairScore(12);
    mira->CharacterEntered();
    Seconds(3.0f);
    // The partial payment shows in three places: the character's running amount, the stored fill,
    // which keeps it for the next visit, and the owned score, which drops from 12 to 0.
    EXPECT_EQ(mira->CurrentUnlockAmount(), 12);
    EXPECT_EQ(IdleAreaPrefManager::GetInteractableUnlockFill(2), 12);
    EXPECT_EQ(PrefManager::GetHairCurrencyAmount(), 0);
    EXPECT_FALSE(DialogPanelController::Instance()->Panel()->IsShown());
    mira->CharacterExited();
    // The owned score is 20 again, as much as the full cost. If the 12 already paid were forgotten
    // the second visit would take all 20 and leave 0, not 12.
    StoryProgress::ChangeHairScore(20);
    mira->CharacterEntered();
    Seconds(3.0f);
    EXPECT_EQ(PrefManager::GetHairCurrencyAmount(), 12) << "only the missing 8 are paid";
    EXPECT_EQ(IdleAreaPrefManager::GetInteractableUnlockFill(2), 21) << "a completed fill stores cost + 1";
    EXPECT_TRUE(DialogPanelController::Instance()->Panel()->IsShown());
    EXPECT_EQ(DialogPanelController::ActiveCharacterId, 2);
    // The two visits paid 12 and 8, but the publisher sees a single transaction of -20. Partial
    // payments are therefore not reported one by one.
    EXPECT_EQ(HairScoreTransactions("building_unlock"), std::vector<int>{-20});
}

// Follows the guide's dialog 0 with two kinds of progress in view: the speech position, which
// survives leaving the panel, and the story's next points, which are looked at once the last
// speech is done.
TEST_F(StoryGameTest, ADialogTypesOutResumesWhereItWasLeftAndEndsOnTheNextPoint) {
    Boot();
    Enter();
    DialogPanel* panel = DialogPanelController::Instance()->Panel();
    // Opens the dialog by character id, so no walk and no fill are needed. Which dialog and which
    // speech appear comes from the stored progress.
    DialogPanelController::StartDialog(-1);
    Step(2);
    ASSERT_TRUE(panel->IsShown());
    auto* view = panel->ActiveSpeechView();
    ASSERT_NE(view, nullptr);
    // Kept as a copy, since the view goes on to show other speeches while this text is still
    // needed for comparison.
    const std::string full = view->FullText();
    // Typing takes the text's length / 17 seconds; the complete button shows it all at once.
    Seconds(1.0f);
    // At that rate about 17 characters are out after one second, whatever the length. The check
    // therefore relies on the guide's first speech being longer than that.
    EXPECT_LT(view->_speechText->GetText().size(), full.size());
    panel->OnCompleteButton();
    Step(1);
    EXPECT_EQ(view->_speechText->GetText(), full);
    EXPECT_TRUE(panel->_nextSpeechButton->GetSceneObject()->ActiveSelf())
        << "a one-choice speech goes on by next";
    panel->OnNextButton();
    Step(1);
    // The pair (-1, 0) is the character and the dialog. One press of next stores both the speech
    // just finished, 0, and the one to resume at, 1, before the panel is closed.
    EXPECT_EQ(DialogPrefManager::GetNextSpeech(-1, 0), 1);
    EXPECT_EQ(DialogPrefManager::GetLastCompletedSpeech(-1, 0), 0);
    panel->OnBackButton();
    Step(2);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(Reported(log, "SendIdleLevelEvent", "came_from - speech").empty());

    // Met again, the dialog resumes at speech 1 and runs to its end.
    DialogPanelController::StartDialog(-1);
    Step(2);
    EXPECT_EQ(panel->SpeechOnScreen(), 1);
    // Three more speeches bring the dialog to its end. In each round the typing is completed
    // before next is pressed, with a frame stepped after each press.
    for (int i = 0; i < 3; ++i) {
        panel->OnCompleteButton();
        Step(1);
        panel->OnNextButton();
        Step(1);
    }
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(DialogPrefManager::GetLastCompletedDialog(-1), 0);
    EXPECT_EQ(IdleAreaPrefManager::GetNextInteractionId(), 0) << "the school comes next";
    EXPECT_EQ(IdleAreaPrefManager::GetNextBuildingInteractionId(), 2) << "and Mira after the school";
    // The end of the guide's dialog also prepares Mira's: she will start at speech 10 of her
    // dialog 1, although the school has to be dealt with before her.
    EXPECT_EQ(DialogPrefManager::GetNextDialogId(2), 1);
    EXPECT_EQ(DialogPrefManager::GetNextSpeech(2, 1), 10);
    EXPECT_TRUE(Area()->FindInteractableById(0)->IsTarget());
    EXPECT_FALSE(Area()->FindInteractableById(-1)->IsTarget());
}

TEST_F(StoryGameTest, TheDialogCameraTakesThePosesTheCharacterCarries) {
    Boot();
    Enter();
    PlayerController* player = PlayerController::instance;
    ASSERT_NE(player, nullptr);
    // Both poses are checked before use, because the table below takes raw pointers from them and
    // moves them.
    ASSERT_TRUE(player->_closeUpTransform);
    ASSERT_TRUE(player->_choiceTransform);
    IdleAreaCameraController* camera = Area()->_idleLevelEndCamera;
    ASSERT_NE(camera, nullptr);
    engine::Transform* eye = camera->GetTransform();
    // The parent is remembered now because a dialog state may hang the camera elsewhere. The end
    // of the test compares against it to see that the camera was given back.
    engine::Transform* home = eye->Parent();
    // Positions and directions count as equal within 0.001, as rotated parents leave small float
    // errors that an exact comparison would trip over.
    auto near = [](engine::Vector3 a, engine::Vector3 b) { return (a - b).Magnitude() < 1e-3f; };

    // The dialog's states put the camera on the character's own poses, whichever way it faces.
    player->GetTransform()->SetRotation(engine::Quaternion::Euler({0, 90, 0}));
    // Pairs a state's method with the pose it must use, so both states go through the same checks.
    // The choice state is entered straight from the close-up, without the normal state between
    // them.
    const struct {
        void (IdleAreaController::*state)();
        engine::Transform* pose;
    } cases[] = {{&IdleAreaController::SetCameraCloseUpState, player->_closeUpTransform.Get()},
                 {&IdleAreaController::SetCameraChoiceState, player->_choiceTransform.Get()}};
    for (const auto& c : cases) {
        // A pose moved on the character moves the camera with it: nothing holds an offset of its own.
        c.pose->SetLocalPosition(c.pose->LocalPosition() + engine::Vector3(0.5f, 0.25f, 0.75f));
        (Area()->*c.state)();
        Step(2);
        EXPECT_TRUE(near(eye->Position(), c.pose->Position()));
        // A matching position would not show where the camera looks. Forward and up together fix
        // the whole rotation, including any roll.
        EXPECT_TRUE(near(eye->Forward(), c.pose->Forward()));
        EXPECT_TRUE(near(eye->Up(), c.pose->Up()));
        // Following has to be off here, or the camera would be drawn back to the walker and away
        // from the pose.
        EXPECT_FALSE(camera->IsFollowing());
    }
    // Back to the normal state: the camera leaves the poses and follows again.
    Area()->SetCameraNormalState();
    Step(1);
    EXPECT_EQ(eye->Parent(), home);
    EXPECT_TRUE(camera->IsFollowing());
}

// The waits are chosen around the 30 s interval. After 20 s nothing may have been asked; after 20
// + 12 = 32 s one request must be in; 10 s more stays well inside the next interval.
TEST_F(StoryGameTest, TheAreaAsksForAnInterstitialAtMostOncePerInterval) {
    Boot({{"idle_level_end_interstitial_active", "true"}, {"idle_level_end_interstital_frequency", "30"}});
    Enter();
    // The reference is the area's own time stamp, not the moment of this line: Enter() has already
    // spent 5.5 s behind the curtain. Even counted from the tap, the first check falls at about
    // 25.5 s, still under 30.
    const float entered = Area()->LastInterstitialTime();
    Seconds(20.0f);
    EXPECT_EQ(Area()->LastInterstitialTime(), entered) << "none within 30 s of entering";
    Seconds(12.0f);
    const float asked = Area()->LastInterstitialTime();
    EXPECT_GT(asked, entered);
    Seconds(10.0f);
    EXPECT_EQ(Area()->LastInterstitialTime(), asked) << "not asked again every frame";
}

TEST_F(StoryGameTest, AStoryThatNamesAMissingPointKeepsTheAreaClosed) {
    Boot();
    // The shipped story must pass first, so that the refusal below can be put down to the replaced
    // dialogs and not to the area's setup.
    ASSERT_TRUE(Area()->IsStoryUsable())
        << (Area()->StoryErrors().empty() ? "" : Area()->StoryErrors().front());
    // The cut-point dialogs and the characters are filled in, so that the point 42, which no
    // interactable has, is what the area objects to. The dialogs are static and outlive the booted
    // game, which is why the fixture's TearDown loads the shipped ones again.
    DialogPanelController::SetDialogs(DialogSystem::DialogList::FromString(
        R"({"CutPointLevels": {"Speeches": [{"Id": 1, "Choices": [{}]}]},
            "CutPointHairScore": {"Speeches": [{"Id": 1, "Choices": [{}]}]},
            "Characters": [{"Id": -1, "Name": "Guide"}, {"Id": 2}, {"Id": 3}, {"Id": 4}],
            "Dialogs": [{"Id": 0, "CharacterId": -1, "Speeches": [
                {"Id": 0, "Choices": [{"NextSpeechId": -1, "NextInteractionId": 42}]}]}]})",
        "Story/Dialogs.json"));
    // Initialize() checks the story against the dialogs set at that moment, so it has to run again
    // after the exchange.
    Area()->Initialize();
    EXPECT_FALSE(Area()->IsStoryUsable());
    // The file and the id must stand in the same error line. Two lines with one of them each would
    // not tell a writer where to look.
    bool named = false;
    for (const std::string& e : Area()->StoryErrors())
        named =
            named || (e.find("Story/Dialogs.json") != std::string::npos && e.find("42") != std::string::npos);
    EXPECT_TRUE(named);
    PrefManager::SetLevel(15);
    ShowMenu();
    TapStoryButton();
    Step(2);
    EXPECT_EQ(Status(), GameStatus::MainPanel);
    EXPECT_FALSE(Area()->IsIdleAreaStarted);
}

TEST_F(StoryGameTest, TheTownKeepsItsWalkerOnTheGroundAndOutOfLockedBuildings) {
    Boot();
    Enter();
    engine::Joystick* stick = Area()->_joystick.Get();
    ASSERT_NE(stick, nullptr);
    auto* stickRect = dynamic_cast<engine::RectTransform*>(stick->GetTransform());
    engine::Vector2 centre;
    // The stick is worked by screen position, so its centre is needed in pixels. Without it the
    // pulls below would have no starting point, hence the hard stop.
    ASSERT_TRUE(engine::InputDriver::ScreenCenter(stickRect, centre));
    engine::Transform* walker = Area()->StoryCharacter->GetGameObject()->GetTransform();
    // The cases are written relative to the town's root. This offset is added when the walker is
    // placed and taken off when its position is read, so they hold wherever the root stands.
    const engine::Vector3 town = Area()->_areaRoot->GetTransform()->Position();

    // Each walk starts from a place in town and holds the stick one way far longer than the town is wide.
    struct Case {
        const char* name;
        engine::Vector3 from; // in town coordinates
        engine::Vector2 pull; // on the stick, in pixels
        float seconds;
        // Each condition looks at the one axis the walk pushes along. For the school the walker
        // starts at x -3.5, is pulled towards -x and must stay above -7.6, which leaves 0.1 of
        // slack past the front at -7.5.
        std::function<bool(engine::Vector3)> stays; // where the walker must still be, in town coordinates
    } cases[] = {
        {"north edge", {0, 0, 20}, {0, 90}, 12, [](engine::Vector3 p) { return p.z < 35; }},
        {"south edge", {0, 0, -20}, {0, -90}, 12, [](engine::Vector3 p) { return p.z > -35; }},
        {"east edge", {-4, 0, -1.5f}, {90, 0}, 12, [](engine::Vector3 p) { return p.x < 35; }},
        {"west edge", {-4, 0, 1}, {-90, 0}, 12, [](engine::Vector3 p) { return p.x > -35; }},
        // The school (locked at the story's start) faces east with its front at x -7.5.
        {"locked school", {-3.5f, 0, -8}, {-90, 0}, 4, [](engine::Vector3 p) { return p.x > -7.6f; }},
        {"the fountain", {0, 0, 3}, {0, 90}, 3, [](engine::Vector3 p) { return p.z < 6.5f; }},
    };
    for (const Case& c : cases) {
        // Placing the walker directly makes a case independent of where the previous one ended.
        // The two frames after it let the new position settle before the stick is touched.
        walker->SetPosition(town + c.from);
        Step(2);
        // The finger goes down at the centre and then moves, since the pull is the distance from
        // there. It stays down through the wait, which keeps the walker pushing against the
        // obstacle.
        driver->Down(centre);
        driver->Move(centre + c.pull);
        Seconds(c.seconds);
        // The position is read while the stick is still held, at the point of strongest push.
        // Releasing afterwards leaves the stick at rest for the next case.
        const engine::Vector3 at = walker->Position() - town;
        driver->Up();
        Step(2);
        EXPECT_TRUE(c.stays(at)) << c.name << ": the walker got through to " << at.x << ", " << at.y << ", "
                                 << at.z;
        // The conditions above ignore height, so a walker that dropped through the ground short of
        // the limit would pass them. This bound catches that.
        EXPECT_GT(at.y, -0.5f) << c.name << ": the walker fell off the town";
        EXPECT_EQ(Status(), GameStatus::IdleArea) << c.name << ": the run's end came over the story area";
        EXPECT_TRUE(Hud()->IsShown()) << c.name;
    }
}

// Uses no fixture, because StoryWalk() boots a game of its own from the options. Two walks with
// the same seed and no saved preferences must give the same lines.
TEST(StoryWalkTest, TheHeadlessWalkReachesTheEndOfTheStoryTheSameWayEachTime) {
    engine::Log::SetStderr(false);
    auto walk = [] {
        StoryWalkOptions options;
        // With stored preferences the second walk would start from the finished story of the
        // first, and the two could not be compared.
        options.boot.persistPreferences = false;
        options.boot.seed = 11;
        options.points = 30;
        std::ostringstream out;
        StoryWalkReport report = StoryWalk(options, out);
        // EXPECT is used because the lambda returns a value, and a failing ASSERT returns without
        // one. The walk's own output is added to the message, as it shows how far the story came.
        EXPECT_TRUE(report.ok) << report.error << "\n" << out.str();
        EXPECT_TRUE(report.storyEnded) << out.str();
        return report.lines;
    };
    const std::vector<std::string> first = walk();
    // Stops here if the walk gave too few lines, since front() and back() must not be called on an
    // empty list.
    ASSERT_GE(first.size(), 8u);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix; the rest of the line is left open.
    EXPECT_EQ(first.front().rfind("story point 1: character -1 Guide", 0), 0u) << first.front();
    EXPECT_EQ(first.back(), "menu: more stories are coming");
    EXPECT_EQ(walk(), first);
}

} // namespace

namespace {

using namespace storytest;

TEST_F(StoryGameTest, TheRenameViewFiltersTheNameAndOpensByItselfOnTheFirstEntryOnly) {
    Boot({{"idle_level_name_change_force_landing_active", "true"},
          {"idle_level_name_change_force_landing_count", "1"}});
    Enter();
    IdleAreaPanelNameChangeView* view = Hud()->_nameChangeView;
    ASSERT_NE(view, nullptr);
    // The landing count is 1, so this entry uses it up. The last check of the test depends on
    // that.
    EXPECT_TRUE(view->GetSceneObject()->ActiveSelf()) << "the first entry opens the rename view by itself";
    EXPECT_FALSE(Reported(log, "SendIdleLevelEvent", "open_type - forced_open").empty());
    EXPECT_TRUE(IdleAreaPrefManager::GetIdleAreaNameChangeEntry());

    // Typing: symbols never get in, and a 13-letter name is cut to 10.
    ASSERT_TRUE(driver->TapOn(dynamic_cast<engine::RectTransform*>(view->_inputField->GetTransform())));
    // Typing goes to the field that has the focus, which the tap before gave it. Without # and !
    // the text is Abcdefghijklm, 13 letters, and the field keeps the first 10.
    driver->Type("Ab#c!defghijklm");
    Step(2);
    EXPECT_EQ(view->_inputField->GetText(), "Abcdefghij");
    struct Case {
        const char* name;
        bool valid;
    };
    // The lengths 3 and 8 are accepted, 2 and 11 are not. "A b c" and "<b>x" have 5 and 4
    // characters, inside that range, so it is their spaces and brackets that get them refused.
    for (Case c : {Case{"Ab", false}, Case{"Abc", true}, Case{"Mira2024", true}, Case{"A b c", false},
                   Case{"Abcdefghijk", false}, Case{"<b>x", false}})
        EXPECT_EQ(IdleAreaPanelNameChangeView::IsValidName(c.name), c.valid) << c.name;

    // A rewarded ad finished for no accepted name changes nothing.
    view->OnChangeNameRewardedFinished();
    // The typed Abcdefghij still stands in the field but was never confirmed, so the stored name
    // keeps its default.
    EXPECT_EQ(IdleAreaPrefManager::GetStoryName(), "Miravel");

    // Later entries do not open it again.
    ASSERT_TRUE(driver->TapOn(dynamic_cast<engine::RectTransform*>(view->_backButton->GetTransform())));
    Step(2);
    EXPECT_FALSE(view->GetSceneObject()->ActiveSelf());
    ASSERT_TRUE(driver->TapOn(dynamic_cast<engine::RectTransform*>(Hud()->_backButton->GetTransform())));
    Seconds(3.0f);
    // The menu has come back by itself and level 15 is still stored, so the button is tapped
    // directly, without Enter() and its fresh ShowMenu().
    ASSERT_TRUE(TapStoryButton());
    Seconds(5.5f);
    ASSERT_TRUE(Hud()->IsShown());
    EXPECT_FALSE(view->GetSceneObject()->ActiveSelf());
}

} // namespace

namespace {

using namespace storytest;

TEST_F(StoryGameTest, TheLevelEndEarnsHairScoreAndCountsTheLevelsOfAWonRun) {
    Boot();
    PrefManager::SetLevel(16);
    IdleAreaPrefManager::SetIdleAreaEntryCount();
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    GameManager* gm = GameManager::instance();
    // Plays one level end with a given outcome. The bonus flag and the hair length are put on the
    // GameManager first, because the story takes them from there and not from the calls'
    // arguments.
    auto levelEnd = [&](bool won, bool bonus, int step) {
        gm->IsBonusLevel = bonus;
        gm->OriginalGameHairLength = step;
        // The two steps of the level end the story hears (the chain itself is the level end's tests').
        Area()->OnGameResult(won);
        Area()->OnLevelEndStep(true);
        Step(2);
    };
    // A lower bound, not an exact count, since other parts of the game may listen to the same
    // event.
    EXPECT_GE(ui->OnCallAfterMoneyFly.Count(), 2u) << "the story hears the reward's end";
    levelEnd(true, false, 12);
    EXPECT_EQ(PrefManager::GetHairCurrencyAmount(), 12) << "a won level earns its ladder step";
    EXPECT_EQ(HairScoreTransactions("level_completed"), std::vector<int>{12});
    // The step of 30 differs from the 12 already owned, so a payment made by mistake would show at
    // once as 42. The lost level below uses the same trick.
    levelEnd(true, true, 30);
    EXPECT_EQ(PrefManager::GetHairCurrencyAmount(), 12) << "a bonus level earns nothing";
    levelEnd(false, false, 30);
    EXPECT_EQ(PrefManager::GetHairCurrencyAmount(), 12) << "a lost level earns nothing";

    // In level mode a won level counts down the pending cut point; the last one asks the menu to open
    // the area once the next level is built.
    SetRemoteForTest("idle_level_cut_points_hair_score_active", "false");
    // One level of a two-level cut point is left, so a single win brings it to 0. The step of 5 in
    // that win would raise the score to 17 if level mode still paid.
    DialogPrefManager::SetStoryRemainingLevel(1);
    PrefManager::SetLastCutPointLevel(2);
    levelEnd(true, false, 5);
    EXPECT_EQ(PrefManager::GetHairCurrencyAmount(), 12) << "no hair score is earned in level mode";
    EXPECT_EQ(DialogPrefManager::GetStoryRemainingLevel(), 0);
    EXPECT_EQ(Status(), GameStatus::MainPanel) << "the level end itself opens nothing";
    // The win leaves a request with the menu while the status stays MainPanel. Opening the area
    // right here would cut into the level end.
    EXPECT_TRUE(Menu()->IsIdleAreaForceLanding());
}

} // namespace
