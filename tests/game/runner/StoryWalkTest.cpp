// The runner's character walked in the idle story area: taken over by the area, walked and stopped by
// the area's joystick, and completing the interactions of buildings and story characters.

#include "PlayerRunFixture.h"

#include "game/framework/ZorvikLogger.h"
#include "game/story/DialogPanelController.h"
#include "game/story/IdleAreaBuilding.h"
#include "game/story/IdleAreaController.h"
#include "game/story/IdleAreaNPC.h"
#include "game/story/IdleAreaPrefManager.h"

#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

namespace {

using namespace runnertest;
using StudioZorvik::IdleStory::IdleAreaBuilding;
using StudioZorvik::IdleStory::IdleAreaController;
using StudioZorvik::IdleStory::IdleAreaInteractable;
using StudioZorvik::IdleStory::IdleAreaNPC;
using StudioZorvik::IdleStory::IdleAreaPrefManager;
using StudioZorvik::IdleStory::InteractableType;
using DialogPanel = StudioZorvik::DialogSystem::DialogPanelController;

/// The player fixture with a small story area: the school (building 0) leads to the library
/// (building 6); character 2 stands by the library.
class StoryWalkTest : public PlayerRunFixture {
protected:
    // The stored ids and the remote speed are in place before the area is initialized and entered.
    // The hub, body and input come from the base set-up, so that has to run first.
    void SetUp() override {
        PlayerRunFixture::SetUp();
        // These ids are static and outlive a test. Without the reset, a check on them after a
        // meeting could pass on what an earlier test left behind.
        DialogPanel::ActiveCharacterId = DialogPanel::ActiveDialogId = DialogPanel::ActiveSpeechId = -1;
        DialogPanel::OnDialogStart += dialogStarts_;
        (*remote_)["CharacterSpeed"] = "10";
        // The story waits at interactable 0, the school. After entry the school's
        // NextInteractionId is expected to be this 6, which is how finishing the school leads to
        // the library.
        engine::PlayerPrefs::SetInt("NextBuildingInteractionId", 6);
        engine::PlayerPrefs::SetInt("NextInteractionId", 0);

        // The area has to exist before Building() runs, because that helper appends to the area's
        // list.
        area_ = engine::SceneObject::Create("IdleArea")->AddComponent<IdleAreaController>();
        school_ = Building("school", 0);
        library_ = Building("library", 6);
        npc_ = engine::SceneObject::Create("Npc2")->AddComponent<IdleAreaNPC>();
        npc_->_id = 2;
        // The character stands 3 above the talking point, so turning straight toward it would tilt
        // the walker. The upright check in the dialog test depends on this height.
        npc_->GetTransform()->SetPosition(Vector3(4, 3, 10));
        engine::SceneObject* point = engine::SceneObject::Create("PlayerPoint");
        point->GetTransform()->SetPosition(Vector3(2, 0, 8));
        npc_->_playerPoint = point->GetTransform();
        area_->_idleAreaInteractables.emplace_back(npc_);
        // Initialization comes last, once both buildings and the character are in the list.
        area_->Initialize();
    }

    // The dialog event is static while the handler captures this fixture, so it has to be removed
    // before the fixture is destroyed. Development logs go off again because one test switches
    // them on.
    void TearDown() override {
        DialogPanel::OnDialogStart -= dialogStarts_;
        StudioZorvik::ZorvikLogger::ActivateDevelopmentLogs(false);
        PlayerRunFixture::TearDown();
    }

    // Makes a building with two trigger colliders: one on the building itself for the interaction,
    // enabled, and one on a separate door object. The building is appended to the area's list but
    // not initialized, so one made after the area's Initialize() needs its own call.
    IdleAreaBuilding* Building(const std::string& name, int id) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        auto* building = o->AddComponent<IdleAreaBuilding>();
        building->_id = id;
        building->_buildingName = name;
        auto* trigger = o->AddComponent<engine::BoxCollider>();
        trigger->SetIsTrigger(true);
        building->_interactionCollider = trigger;
        engine::SceneObject* door = engine::SceneObject::Create(name + "Door");
        auto* open = door->AddComponent<engine::BoxCollider>();
        open->SetIsTrigger(true);
        // Starts disabled so that a test can see the unlock switch it on.
        open->SetEnabled(false);
        building->_openCollider = open;
        area_->_idleAreaInteractables.emplace_back(building);
        return building;
    }

    /// Enters the area the way the game manager does, with the runner's movement controller.
    void EnterArea() { area_->IdleAreaStart(movement_); }

    Vector3 Position() const { return hub_->GetTransform()->Position(); }

    /// The analytics lines of the idle events named.
    std::vector<std::string> IdleEvents(const std::string& name) const {
        std::vector<std::string> out;
        // Matches by substring and keeps the reported order, so back() of the result is the newest
        // event of that name.
        for (const std::string& line : Reported("SendIdleLevelEvent"))
            if (line.find(name) != std::string::npos) out.push_back(line);
        return out;
    }

    IdleAreaController* area_ = nullptr;
    IdleAreaBuilding* school_ = nullptr;
    IdleAreaBuilding* library_ = nullptr;
    IdleAreaNPC* npc_ = nullptr;
    int dialogStartCount_ = 0;
    ZorvikHandler<> dialogStarts_{[this] { ++dialogStartCount_; }, "CountDialogStarts"};
};

TEST_F(StoryWalkTest, EnteringTheAreaSetsTheCharacterUpForWalkingAndStopsTheRunStep) {
    Tap();
    input_->Step();
    (*remote_)["AutoCharacterMovement"] = "true";
    // The controller, body and tag are put in states that entering has to undo, so the checks
    // below cannot pass on defaults: fever on, reserve input on, a kinematic body and a wrong tag,
    // besides the remote switch for auto movement.
    movement_->FeverMode(true);
    movement_->IsReserveInputActive = true;
    body_->SetIsKinematic(true);
    hub_->GetSceneObject()->SetTag("Untagged");

    EnterArea();
    EXPECT_EQ(area_->StoryCharacter, movement_);
    EXPECT_EQ(movement_->_idleAreaController, area_);
    // The 10 is the remote CharacterSpeed from SetUp().
    EXPECT_FLOAT_EQ(movement_->ForwardSpeed(), 10.0f);
    EXPECT_FALSE(movement_->AutoMovement) << "the remote switch is for runs only";
    EXPECT_FALSE(movement_->_isFeverMode);
    EXPECT_FALSE(movement_->IsReserveInputActive);
    EXPECT_TRUE(movement_->CanMove());
    EXPECT_TRUE(movement_->CanSteer());
    // The hub's walking set-up.
    EXPECT_FALSE(body_->IsKinematic());
    EXPECT_EQ(hub_->GetSceneObject()->Tag(), Felmora::FelUtil::PLAYER);
    EXPECT_EQ(hub_->activeAnimation, AnimationType::Idle);
    EXPECT_TRUE(school_->IsTarget()) << "the story point the story waits for is enabled";
    EXPECT_FALSE(library_->IsTarget());

    // A finger on the screen neither steers nor runs while the area runs. The area's own joystick
    // drive is paused so that only the run's frame step could touch the body.
    area_->SetEnabled(false);
    body_->SetVelocity(Vector3(1, 0, 2));
    const Vector3 before = Position();
    input_->Down(Vector2(100, 100));
    input_->Move(Vector2(100, 100));
    input_->Move(Vector2(140, 100));
    // The finger has gone 40 pixels to the right. Steering would show up as a changed x and the
    // run's forward drive as a changed z, so both keeping their preset values means the run step
    // wrote neither.
    EXPECT_NEAR(body_->Velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(body_->Velocity().z, 2.0f, 1e-4f);
    EXPECT_FALSE(movement_->Moving());
    EXPECT_GT(Position().z, before.z) << "only the body's own velocity moves it";
    input_->Up();

    // Once the visit ends the next run's frame step works again, with the same controller kept.
    area_->SetEnabled(true);
    // Clearing the flag is enough to give the run its frame step back. The pointer to the area
    // stays set, so a non-null _idleAreaController does not mean that a visit is going on.
    area_->IsIdleAreaStarted = false;
    hub_->GetTransform()->SetPosition(Vector3::Zero());
    // Position and velocity start from zero, so the positive x and z checked at the end come from
    // this run and not from the velocity preset above.
    body_->SetVelocity(Vector3::Zero());
    hub_->Init();
    Tap();
    input_->Step();
    EXPECT_EQ(movement_->_idleAreaController, area_);
    input_->Down(Vector2(100, 100));
    input_->Move(Vector2(100, 100));
    input_->Move(Vector2(101, 100));
    EXPECT_GT(Position().x, 0.0f);
    EXPECT_GT(body_->Velocity().z, 0.0f);
}

TEST_F(StoryWalkTest, WalkEasesHalfwayTowardTheDirectionAndTurnsTheBodyToIt) {
    EnterArea();
    body_->SetVelocity(Vector3(0, 2, 0));
    // The vector (3, 0, 4) has length 5 and is normalized to (0.6, 0, 0.8). Its length therefore
    // has no effect on the walking speed.
    movement_->Walk(Vector3(3, 0, 4));
    EXPECT_EQ(hub_->activeAnimation, AnimationType::Walk);
    EXPECT_TRUE(movement_->Moving());
    // Halfway from (0, 2, 0) to the direction (0.6, 0, 0.8) times the speed 10; y pulled toward 0.
    EXPECT_NEAR(body_->Velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(body_->Velocity().y, 1.0f, 1e-4f);
    EXPECT_NEAR(body_->Velocity().z, 4.0f, 1e-4f);
    // A second call closes half of what is left: x goes from 3 halfway to 6, giving 4.5, and z
    // from 4 halfway to 8, giving 6. The speed reached thus depends on how many times Walk() has
    // been called.
    movement_->Walk(Vector3(3, 0, 4));
    EXPECT_NEAR(body_->Velocity().x, 4.5f, 1e-4f);
    EXPECT_NEAR(body_->Velocity().z, 6.0f, 1e-4f);

    input_->Step(2); // the turn is a physics move
    const Vector3 forward = hub_->GetTransform()->Forward();
    EXPECT_NEAR(forward.x, 0.6f, 1e-3f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-3f);
    EXPECT_NEAR(forward.z, 0.8f, 1e-3f);

    // No direction eases the speed down and keeps the facing.
    const Vector3 walking = body_->Velocity();
    // With a zero target, halfway means half of the present velocity. A zero vector has no
    // direction to turn to, which is why the facing has to be left alone.
    movement_->Walk(Vector3::Zero());
    EXPECT_NEAR(body_->Velocity().x, walking.x * 0.5f, 1e-4f);
    EXPECT_NEAR(body_->Velocity().z, walking.z * 0.5f, 1e-4f);
    input_->Step(2);
    EXPECT_NEAR(hub_->GetTransform()->Forward().x, 0.6f, 1e-3f);

    movement_->Stop();
    EXPECT_EQ(hub_->activeAnimation, AnimationType::Idle);
    // Stop() sets the velocity to exactly zero at once, unlike Walk() with a zero direction, which
    // only halves it.
    EXPECT_EQ(body_->Velocity(), Vector3::Zero());
    EXPECT_EQ(movement_->GetGameObject(), hub_->GetSceneObject());
}

TEST_F(StoryWalkTest, TheAreaJoystickWalksTheCharacterAndItsReleaseStopsIt) {
    // A 720 x 1280 screen with the joystick's 200-wide background at the centre.
    engine_->System<engine::InputSystem>()->SetScreenSize(720, 1280);
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("IdleCanvas");
    engine::RectTransform* bg =
        engine::UIFactory::CreateImage("Background", canvas->GetRectTransform(), {}, {200, 200})
            ->GetRectTransform();
    auto* stick = bg->GetSceneObject()->AddComponent<engine::Joystick>();
    stick->SetBackground(bg);
    stick->SetHandle(engine::UIFactory::CreateRect("Handle", bg, {}, {80, 80}));
    area_->_joystick = stick;
    input_->Step();

    // The entry point is away from the origin, so a return to the origin could not be mistaken for
    // a return to where the visit began.
    const Vector3 entered(1, 0, 4);
    hub_->GetTransform()->SetPosition(entered);
    EnterArea();
    // The background is 200 wide, so its radius is 100. A touch 50 right of the centre at x = 360
    // gives 50 / 100 = 0.5.
    input_->Down(Vector2(360 + 50, 640)); // half the radius to the right
    input_->Step();
    ASSERT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_EQ(hub_->activeAnimation, AnimationType::Walk);
    EXPECT_TRUE(movement_->Moving());
    EXPECT_GT(body_->Velocity().x, 0.0f) << "walks right at the full speed, however far the stick is pulled";
    EXPECT_NEAR(body_->Velocity().z, 0.0f, 1e-4f);
    input_->Step(30);
    // Halving the gap to 10 gets within 0.001 after 14 calls, since 10 / 2^14 is about 0.0006. The
    // 30 steps leave room for that.
    EXPECT_NEAR(body_->Velocity().x, 10.0f, 1e-3f);
    EXPECT_GT(Position().x, 4.0f) << "no run border in the area";
    EXPECT_NEAR(hub_->GetTransform()->Forward().x, 1.0f, 1e-3f);

    input_->Up();
    // The area turns the stick's state into walking or stopping as frames run, so a frame has to
    // pass between the release and the checks.
    input_->Step();
    EXPECT_EQ(hub_->activeAnimation, AnimationType::Idle);
    EXPECT_EQ(body_->Velocity(), Vector3::Zero());

    // Leaving puts the character back where it entered; then the joystick drives nothing.
    area_->IdleAreaFinish();
    EXPECT_EQ(Position(), entered);
    EXPECT_NEAR(hub_->GetTransform()->Forward().z, 1.0f, 1e-4f);
    // This is the same touch that made the character walk earlier, so staying idle shows that the
    // visit's end cut the link to the stick.
    input_->Down(Vector2(360 + 50, 640));
    input_->Step(2);
    EXPECT_EQ(hub_->activeAnimation, AnimationType::Idle);
    input_->Up();

    // A character whose object is destroyed during a visit is let go.
    EnterArea();
    // The movement controller the area drives goes away with this object, so the area has to drop
    // its pointer for the following frames to run.
    engine::Object::Destroy(hub_->GetSceneObject());
    input_->Step(2);
    EXPECT_EQ(area_->StoryCharacter, nullptr);
}

TEST_F(StoryWalkTest, BuildingInteractionUnlocksItAndMovesTheStoryToTheNextPoint) {
    EnterArea();
    EXPECT_EQ(school_->UnlockCost(), 0) << "buildings take no hair score";
    EXPECT_EQ(school_->NextInteractionId, 6);

    movement_->Interact(school_);
    EXPECT_TRUE(school_->IsUnlocked());
    EXPECT_TRUE(school_->_openCollider->Enabled());
    // A building without a cost gets a stored fill of 1. The library further down has a cost and
    // is expected to keep its own number.
    EXPECT_EQ(IdleAreaPrefManager::GetInteractableUnlockFill(0), 1);
    EXPECT_EQ(IdleAreaPrefManager::GetNextInteractionId(), 6);
    EXPECT_EQ(IdleAreaPrefManager::GetLastUnlockedBuilding(), "school");
    EXPECT_FALSE(school_->IsTarget());
    EXPECT_FALSE(school_->_interactionCollider->Enabled());
    EXPECT_TRUE(library_->IsTarget());
    EXPECT_TRUE(library_->_interactionCollider->Enabled());
    const auto events = IdleEvents("building_unlocked");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("eventName - building_unlocked, building_type - school"), std::string::npos)
        << events[0];
    EXPECT_FALSE(IdleAreaPrefManager::GetIdleAreaStoryFinished());

    // A building with a cost keeps the fill its own unlock stored.
    IdleAreaPrefManager::SetInteractableUnlockFill(6, 21);
    library_->SetUnlockCost(20);
    // Id 2 belongs to the character, so the stored next point may name a character as well as a
    // building.
    library_->NextInteractionId = 2;
    movement_->Interact(library_);
    EXPECT_EQ(IdleAreaPrefManager::GetInteractableUnlockFill(6), 21);
    EXPECT_EQ(IdleAreaPrefManager::GetNextInteractionId(), 2);
    EXPECT_EQ(IdleAreaPrefManager::GetLastUnlockedBuilding(), "library");
}

TEST_F(StoryWalkTest, TheStoryEndsAtMinusTwoOrABuildingTheStoryDoesNotReach) {
    struct Case {
        int next;
        const char* what;
    };
    for (Case c : {Case{-2, "end mark"}, Case{7, "unlisted building"}}) {
        // The first case leaves a finished story, a restart count and a building name in the
        // preferences. Clearing them makes each case start alike, which is why the restart count
        // is 1 both times.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetInt("NextInteractionId", 0);
        // The area was initialized in SetUp(), so this late building is initialized by hand. It
        // does exist in the area's list, so a missing object is not what ends the story in this
        // case.
        if (c.next == 7) Building("gym", 7)->Initialize(area_);
        EnterArea();
        int finished = 0;
        // The handler holds a reference to a local counter and the event is static, so it has to
        // come off before this pass of the loop ends.
        ZorvikHandler<> onFinished{[&] { ++finished; }, "CountStoryEnds"};
        IdleAreaController::OnIdleAreaStoryFinished += onFinished;
        // Set after entering, so that the case's value is the one in place when the interaction
        // happens.
        school_->NextInteractionId = c.next;

        movement_->Interact(school_);
        IdleAreaController::OnIdleAreaStoryFinished -= onFinished;
        EXPECT_EQ(finished, 1) << c.what;
        EXPECT_TRUE(IdleAreaPrefManager::GetIdleAreaStoryFinished()) << c.what;
        EXPECT_EQ(IdleAreaPrefManager::GetStoryRestartTime(), 1) << c.what;
        // Neither -2 nor 7 is stored as the next point, so the preferences still name the school.
        EXPECT_EQ(IdleAreaPrefManager::GetNextInteractionId(), 0)
            << c.what << ": the story stays where it ended";
        EXPECT_FALSE(school_->IsTarget()) << c.what;
        const auto ends = IdleEvents("story_finished");
        // The recorded analytics are not cleared with the preferences, so the second case sees its
        // own event after the first one's. That is also why back() is read for the text.
        EXPECT_EQ(ends.size(), c.next == -2 ? 1u : 2u) << c.what;
        EXPECT_NE(ends.back().find("story_type - high_school"), std::string::npos) << ends.back();
        // The building was still unlocked and reported.
        EXPECT_EQ(IdleAreaPrefManager::GetLastUnlockedBuilding(), "school") << c.what;
    }
}

TEST_F(StoryWalkTest, CharacterInteractionFacesTheCharacterAndOpensItsDialog) {
    // Character 2 is to continue with dialog 21. The speech key ends in the character id followed
    // by the dialog id, 2 and 21, and its value 5 is the speech to open.
    engine::PlayerPrefs::SetInt("DialogNextDialogKey2", 21);
    engine::PlayerPrefs::SetInt("DialogNextSpeechKey221", 5);
    EnterArea();
    movement_->Interact(npc_);

    // Placed at the talking point and turned toward the character, upright.
    EXPECT_NEAR(Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(Position().z, 8.0f, 1e-4f);
    input_->Step(2);
    const Vector3 forward = hub_->GetTransform()->Forward();
    // From the talking point (2, 0, 8) to the character (4, 3, 10) is (2, 3, 2). With the height
    // dropped it is (2, 0, 2), which normalizes to about 0.707 on x and z.
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-3f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-3f);

    EXPECT_EQ(dialogStartCount_, 1);
    EXPECT_EQ(DialogPanel::ActiveCharacterId, 2);
    EXPECT_EQ(DialogPanel::ActiveDialogId, 21);
    EXPECT_EQ(DialogPanel::ActiveSpeechId, 5);
    const auto events = IdleEvents("npc_interaction_started");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("eventName - npc_interaction_started, npc_id - 2"), std::string::npos)
        << events[0];
    EXPECT_EQ(IdleAreaPrefManager::GetNextInteractionId(), 0)
        << "a dialog's end moves the story, not the meeting";

    // A character that plays its own animation first opens nothing.
    npc_->_makeAnimation = true;
    // The counts were already 1 from the first meeting, so still finding 1 means that this call
    // added nothing.
    movement_->Interact(npc_);
    EXPECT_EQ(dialogStartCount_, 1);
    EXPECT_EQ(IdleEvents("npc_interaction_started").size(), 1u);
}

TEST_F(StoryWalkTest, UnknownOrMismatchedStoryPointsChangeNothing) {
    StudioZorvik::ZorvikLogger::ActivateDevelopmentLogs(true);
    EnterArea();
    auto* odd = engine::SceneObject::Create("Odd")->AddComponent<IdleAreaInteractable>();
    // The cast makes a kind that the interaction has no case for. Such a kind is logged at Info
    // level and otherwise ignored.
    odd->_interactableType = static_cast<InteractableType>(3);
    movement_->Interact(odd);
    bool logged = false;
    for (const std::string& line : log_.Lines(engine::LogChannel::Info))
        logged = logged || line.find("INTERACTION") != std::string::npos;
    EXPECT_TRUE(logged);

    // Marked as a building without being one: reported, the story stays.
    odd->_interactableType = InteractableType::Building;
    // The type field claims a building while the object is a plain interactable, so the field
    // alone must not be relied on for the cast. The mismatch goes to the Error channel.
    movement_->Interact(odd);
    EXPECT_FALSE(log_.Lines(engine::LogChannel::Error).empty());
    movement_->Interact(nullptr);

    // These checks cover the three calls together: the unknown kind, the mismatched one and the
    // null one.
    EXPECT_EQ(IdleAreaPrefManager::GetNextInteractionId(), 0);
    EXPECT_TRUE(IdleEvents("building_unlocked").empty());
    EXPECT_TRUE(IdleEvents("npc_interaction_started").empty());
    EXPECT_EQ(dialogStartCount_, 0);
}

} // namespace
