// The end of a run and what the player can do along the way: the win walk and the camera's finish
// moves up to the result, the failure report's progress, the revive without a spawn point, the magnet
// pull, the save-hair shield and the ragdoll.

#include "PlayerRunFixture.h"

#include "game/runner/player/PlayerVisualController.h"

#include "game/runner/player/CharacterRagdollController.h"
#include "game/runner/player/HairBaseController.h"
#include "game/runner/player/ObjectManager.h"

#include "engine/core/Transform.h"
#include "engine/render/Animator.h"

#include <cmath>
#include <optional>

namespace {

using namespace runnertest;

// Adds helpers for runs that end: the length of a frame, a reader for numbers in report lines and
// named points in the scene.
class PlayerRunEndTest : public PlayerRunFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// The number in "name - N" of a debug-console line.
    static int NumberAfter(const std::string& line, const std::string& name) {
        // For the name "level_percentage" and a line with "level_percentage - 50", this skips the
        // name and the three separator characters and reads 50. Parsing stops at the first
        // character that is no digit, and a minus sign is read too, so "- -5" gives -5. A missing
        // name gives -1, while a name followed by no number throws.
        const std::size_t at = line.find(name + " - ");
        if (at == std::string::npos) return -1;
        return std::stoi(line.substr(at + name.size() + 3));
    }

    engine::Transform* Point(const std::string& name, Vector3 at) {
        engine::Transform* t = engine::SceneObject::Create(name)->GetTransform();
        t->SetPosition(at);
        return t;
    }
};

// Times in seconds counted from the finish trigger, except endAfterHandBack, which counts from the
// end of the orbit. All stay zero if the win did not get through every stage.
struct WinTimeline {
    float arrived = 0, orbitStarted = 0, orbitDone = 0, endAfterHandBack = 0;
    Vector3 cameraLocal;
    float orbitYaw = 0;
};

// Plays one whole win and records when each stage happens, so the tests for the short and the long
// ending differ only in a remote setting and the expected times.
class PlayerWinTest : public PlayerRunEndTest {
protected:
    /// Touches the finish and plays the win until the result is handed over; the finish ladder's part
    /// (the hair stretch) is skipped: the camera is handed back as soon as its orbit is done.
    WinTimeline RunToTheResult() {
        engine::SceneObject* camObject = engine::SceneObject::Create("Camera");
        auto* cam = camObject->AddComponent<CameraMovement>();
        // The spot the camera must end on is firstLocalPos; the tests compare its final local
        // position with that value.
        cam->offsetModes = {{Vector3(0, 10, -15), Vector3(30, 0, 0)}};
        cam->firstLocalPos = Vector3(0.2f, -3.55f, -33.0f);
        cam->finishFollowTransform = Point("FinishFollow", Vector3(0, 0, 40));
        cam->Initialise();
        hub_->finishCharacterPoint = Point("FinishCharacterPoint", Vector3(0, 0, 30));

        // Empty until the event has happened, which keeps "not yet" apart from frame 0 and lets
        // the loop record only the first occurrence.
        std::optional<int> arrived, orbitStarted, orbitDone, ended;
        int frame = 0;
        // The tutorial being switched on marks the end of the orbit. Switching it off, or on a
        // second time, is ignored, so the camera is handed back only once.
        ZorvikHandler<bool> tutorial{[&](bool on) {
                                         if (!on || orbitDone) return;
                                         orbitDone = frame;
                                         // The finish ladder hands back here once the hair has stretched.
                                         cam->ResetCameraPositionToInitial(true, nullptr);
                                     },
                                     "Tutorial"};
        ui_->OnTapAndHoldTutorial += tutorial;
        RunnerLinks::OnGameEnd = [&](GameResult r, float delay) {
            ended = frame;
            gameEnds_.push_back({r, delay});
        };

        Tap();
        input_->Step();
        // Placed 10 units before the finish point so that the length of the walk is known. This
        // comes after the step, so the run's own movement cannot shift the start.
        hub_->GetTransform()->SetPosition(Vector3(0, 0, 20));
        router_->Route(Trigger(Felmora::FelUtil::FINISH));
        EXPECT_TRUE(hub_->isGameFinish);
        EXPECT_EQ(game_->ActiveStatus(), GameStatus::Finish);

        engine::Transform* orbit = cam->orbitPoint->GetTransform();
        // Stops at the result or after 720 frames, which is 12 s. The long ending needs about 8.25
        // s, so only a win that got stuck reaches the limit.
        for (frame = 1; frame <= 12 * 60 && !ended; ++frame) {
            input_->Step();
            if (!arrived && Vector3::Distance(hub_->GetTransform()->Position(), Vector3(0, 0, 30)) < 1e-3f)
                arrived = frame;
            // The camera is made a child of the orbit point when the orbit begins, so the change
            // of parent gives the start time.
            if (!orbitStarted && camObject->GetTransform()->Parent() == orbit) orbitStarted = frame;
        }
        // The handler refers to local variables here, so it must be off the event before they go
        // out of scope.
        ui_->OnTapAndHoldTutorial -= tutorial;
        EXPECT_TRUE(arrived && orbitStarted && orbitDone && ended);
        // A fatal assertion cannot be used in a function that returns a value, so this leaves
        // early instead of reading an empty optional.
        if (!(arrived && orbitStarted && orbitDone && ended)) return {};
        EXPECT_EQ(gameEnds_.size(), 1u);
        if (!gameEnds_.empty()) {
            EXPECT_EQ(gameEnds_[0].result, GameResult::Win);
            EXPECT_FLOAT_EQ(gameEnds_[0].delay, 0.0f);
        }
        EXPECT_TRUE(Reported("SendLevelFailed").empty());
        auto seconds = [](int f) { return static_cast<float>(f) * kFrame; };
        return {seconds(*arrived),
                seconds(*orbitStarted),
                seconds(*orbitDone),
                seconds(*ended - *orbitDone),
                camObject->GetTransform()->LocalPosition(),
                orbit->EulerAngles().y};
    }
};

// The stages add up: 1.5 + 1.5 + 0.75 = 3.75 s until the orbit is done, then one more second until
// the result.
TEST_F(PlayerWinTest, ShortEndingHandsTheResultOverASecondAfterTheHandBack) {
    const WinTimeline t = RunToTheResult();
    // Walk 1.5 s to the finish spot, dance 1.5 s, orbit 0.75 s.
    EXPECT_NEAR(t.arrived, 1.5f, 0.05f);
    EXPECT_NEAR(t.orbitStarted, 3.0f, 0.05f);
    EXPECT_NEAR(t.orbitDone, 3.75f, 0.05f);
    EXPECT_NEAR(t.endAfterHandBack, 1.0f, 0.05f);
    // The orbit turned the camera half round to face the player, at the level-end spot.
    EXPECT_NEAR(std::abs(t.orbitYaw), 180.0f, 0.5f);
    EXPECT_NEAR(Vector3::Distance(t.cameraLocal, Vector3(0.2f, -3.55f, -33.0f)), 0.0f, 1e-3f);
}

// The setting is changed before the win is played. The wait is 2.5 + 2 = 4.5 s, and the camera
// ends 6 further back, from z -33 to -39.
TEST_F(PlayerWinTest, LongEndingPullsTheCameraBackBeforeTheResult) {
    (*remote_)["is_short_levelend_animation_active"] = "false";
    const WinTimeline t = RunToTheResult();
    EXPECT_NEAR(t.orbitDone, 3.75f, 0.05f);
    // 2.5 s of rest, then the 2 s pull-back to 6 behind the editor-set spot.
    EXPECT_NEAR(t.endAfterHandBack, 4.5f, 0.05f);
    EXPECT_NEAR(Vector3::Distance(t.cameraLocal, Vector3(0.2f, -3.55f, -39.0f)), 0.0f, 1e-3f);
}

// Progress is the part of the way from start to finish, held between 0 and 100. Failing at 50 of
// 100 gives 50, at 150 gives 100 and at -5 gives 0. The failure position itself is reported
// without limits, so -5 stays -5.
TEST_F(PlayerRunEndTest, TheFailureReportMeasuresProgressAlongTheLevel) {
    struct Case {
        float startZ, finishZ, failZ;
        int percentage;
    };
    auto* registry = engine::SceneObject::Create("ObjectManager")->AddComponent<ObjectManager>();
    engine::Transform* start = Point("PlayerPoint", Vector3::Zero());
    registry->finishPoint = Point("FinishPoint", Vector3::Zero());
    RunnerLinks::PlayerPoint = [start] { return start; };
    for (Case c : {Case{0, 100, 50, 50}, Case{0, 100, 150, 100}, Case{0, 100, -5, 0},
                   // A level whose finish sits on its start has no length: no progress, no division.
                   Case{20, 20, 25, 0}}) {
        // Cleared for each case, as exactly one failure report is expected and the earlier case
        // left its own in the log.
        log_.Clear();
        hub_->Init();
        start->SetPosition(Vector3(0, 0, c.startZ));
        registry->finishPoint->SetPosition(Vector3(0, 0, c.finishZ));
        Tap();
        input_->Step();
        // Set after the step and right before the trigger, so the reported position is exactly the
        // one in the table.
        hub_->GetTransform()->SetPosition(Vector3(0, 0, c.failZ));
        router_->Route(Trigger(Felmora::FelUtil::FAIL));
        const std::vector<std::string> lines = Reported("SendLevelFailed");
        ASSERT_EQ(lines.size(), 1u) << c.failZ;
        EXPECT_EQ(NumberAfter(lines[0], "level_percentage"), c.percentage) << c.failZ << " of " << c.finishZ;
        EXPECT_EQ(NumberAfter(lines[0], "fail_z_position"), static_cast<int>(c.failZ));
    }
}

// The test sets up no spawn point. The revive must then leave the position alone and log a
// warning, but still undo the failure by clearing the finished flag and restoring the player tag.
TEST_F(PlayerRunEndTest, ReviveWithoutAnySpawnPointKeepsThePlayerWhereItFell) {
    Tap();
    input_->Step();
    hub_->GetTransform()->SetPosition(Vector3(1, 0, 12));
    router_->Route(Trigger(Felmora::FelUtil::FAIL));
    ASSERT_TRUE(hub_->gameFinish);

    PlayerController::OnPlayerGivenSecondChance.Invoke();
    EXPECT_EQ(hub_->GetTransform()->Position(), Vector3(1, 0, 12));
    EXPECT_FALSE(hub_->gameFinish);
    EXPECT_EQ(hub_->GetSceneObject()->Tag(), Felmora::FelUtil::PLAYER);
    EXPECT_TRUE(log_.Contains(engine::LogChannel::Warning, "Revive without a respawn point"));

    // A revived player needs a new tap and a held finger before it moves; forward velocity shows
    // that the run has really resumed.
    Tap();
    input_->Down(Vector2(100, 100));
    input_->Move(Vector2(100, 100));
    input_->Move(Vector2(100, 100));
    EXPECT_GT(body_->Velocity().z, 0.0f) << "runs on after the next tap";
}

// A revive hides the object that ended the run. If Init kept the old cause, a fall in the new run
// would hide a barrier that had nothing to do with it.
TEST_F(PlayerRunEndTest, AReviveHidesOnlyWhatEndedThisRunNotWhatEndedTheLastOne) {
    // The last run ended on a barrier; the pooled barrier stands in the rebuilt level.
    engine::SceneObject* barrier = engine::SceneObject::Create("ElectricBarrier");
    hub_->deathReasonObject = barrier;
    hub_->Init();
    EXPECT_FALSE(hub_->deathReasonObject) << "a new run starts with no cause of death";

    Tap();
    input_->Step();
    router_->Route(Trigger(Felmora::FelUtil::FAIL));
    ASSERT_TRUE(hub_->gameFinish);
    PlayerController::OnPlayerGivenSecondChance.Invoke();
    EXPECT_TRUE(barrier->ActiveSelf()) << "the fall, not the old barrier, ended this run";
}

// Covers three pickups: one within reach of a single frame, one far away, and one destroyed while
// it is still flying.
TEST_F(PlayerRunEndTest, TheMagnetPullsPickupsInShrinksThemAndLetsGoOfDestroyedOnes) {
    auto pickup = [](Vector3 at) {
        engine::Transform* t = engine::SceneObject::Create("HairPickup")->GetTransform();
        t->SetPosition(at);
        return t;
    };
    engine::Transform* nearBy = pickup(Vector3(0, 4, 0.2f));
    engine::Transform* far = pickup(Vector3(0, 4, 10));
    engine::Transform* doomed = pickup(Vector3(0, 4, 8));
    // The far pickup is added twice, so four calls must give three entries.
    for (engine::Transform* t : {nearBy, far, doomed, far})
        hub_->AddToFlyingHairs(t);
    ASSERT_EQ(hub_->FlyingToPlayerHairs.size(), 3u) << "a pickup joins once";

    const Vector3 target = hub_->MagnetTarget();
    EXPECT_EQ(target, Vector3(0, 4, 0));
    // In one frame a pickup moves 25 / 60, about 0.42 units. The near one is only 0.2 away, so it
    // lands on the target instead of passing it and leaves the list.
    input_->Step();
    EXPECT_EQ(nearBy->Position(), target) << "close enough: placed on the target";
    // The far one goes from 10 to about 9.58. Its scale shrinks by 2 / 60 along its length, from
    // 1.732, the length of (1, 1, 1), to about 1.699.
    EXPECT_NEAR(Vector3::Distance(far->Position(), target), 10.0f - 25.0f * kFrame, 1e-3f);
    EXPECT_NEAR(far->LocalScale().Magnitude(), std::sqrt(3.0f) - 2.0f * kFrame, 1e-4f);
    EXPECT_EQ(hub_->FlyingToPlayerHairs.size(), 2u);

    // The destroyed pickup is still in the list here, so the next step has to drop it without
    // using its transform. One second is ample for the far one, which needs about 0.4 s.
    engine::Object::Destroy(doomed->GetSceneObject());
    input_->Step(60);
    EXPECT_TRUE(hub_->FlyingToPlayerHairs.empty());
    EXPECT_EQ(far->Position(), target);
}

TEST_F(PlayerRunEndTest, TheSaveHairShieldLastsItsRemoteDuration) {
    (*remote_)["save_your_hair_shield_duration"] = "1";
    // The shield's look on the character shows for the same time.
    auto* visuals = hub_->GetSceneObject()->AddComponent<PlayerVisualController>();
    engine::SceneObject* look = engine::SceneObject::Create("Shield", hub_->GetTransform());
    look->SetActive(false);
    visuals->_saveYourHairShield = look;
    hub_->ActivateSaveHairShield();
    EXPECT_TRUE(hub_->SaveHairShieldActive);
    EXPECT_TRUE(look->ActiveSelf());
    input_->Step(54);
    EXPECT_TRUE(hub_->SaveHairShieldActive);
    input_->Step(12);
    EXPECT_FALSE(hub_->SaveHairShieldActive);
    EXPECT_FALSE(look->ActiveSelf());
}

// Three objects under the body have colliders, but only the spine may be collected. The helper and
// the object tagged as hair contact must stay out, as must the body inside the hair set.
TEST_F(PlayerRunEndTest, TheRagdollSwitchesTheBodyButLeavesTheHairAndHelpersAlone) {
    engine::SceneObject* body = engine::SceneObject::Create("Body");
    auto* animator = body->AddComponent<engine::Animator>();
    auto limb = [body](const std::string& name, engine::Transform* parent) {
        engine::SceneObject* o = engine::SceneObject::Create(name, parent ? parent : body->GetTransform());
        o->GetTransform()->SetLocalPosition(Vector3(0, 1, 0));
        o->AddComponent<engine::BoxCollider>();
        return o;
    };
    engine::SceneObject* spine = limb("Spine", nullptr);
    auto* spineBody = spine->AddComponent<engine::Rigidbody>();
    engine::SceneObject* hairSet = engine::SceneObject::Create("Hair", spine->GetTransform());
    hairSet->AddComponent<HairBaseController>();
    auto* hairBody = hairSet->AddComponent<engine::Rigidbody>();
    // Made kinematic beforehand, so that an activation which wrongly included the hair would show
    // as a change.
    hairBody->SetIsKinematic(true);
    engine::SceneObject* helper = limb("x2Collider", nullptr);
    engine::SceneObject* contact = limb("HairContact", nullptr);
    contact->SetTag(Felmora::FelUtil::HAIR_CONTACT);

    // Added last because it collects bodies and colliders and stores the default pose when it is
    // added; limbs created later would be missed.
    auto* ragdoll = body->AddComponent<CharacterRagdollController>();
    ASSERT_EQ(ragdoll->rigidbodies.size(), 1u);
    EXPECT_EQ(ragdoll->rigidbodies[0].Get(), spineBody);
    ASSERT_EQ(ragdoll->colliders.size(), 1u);
    EXPECT_EQ(ragdoll->colliders[0].Get(), spine->GetComponent<engine::Collider>());
    EXPECT_TRUE(spineBody->IsKinematic()) << "collected switched off";
    EXPECT_FALSE(spine->GetComponent<engine::Collider>()->Enabled());

    ragdoll->Activate();
    EXPECT_TRUE(ragdoll->IsActive);
    EXPECT_FALSE(spineBody->IsKinematic());
    EXPECT_TRUE(spine->GetComponent<engine::Collider>()->Enabled());
    // The animator must be off while the ragdoll runs, or it would keep writing the pose that
    // physics is meant to move.
    EXPECT_FALSE(animator->Enabled());
    EXPECT_TRUE(hairBody->IsKinematic()) << "the hair keeps its own physics";
    EXPECT_TRUE(helper->GetComponent<engine::Collider>()->Enabled()) << "helpers are not switched";

    // Moves and turns the spine away from its stored pose, so the reset below has something to
    // undo.
    spine->GetTransform()->SetLocalPosition(Vector3(3, -2, 1));
    spine->GetTransform()->SetLocalEulerAngles(Vector3(0, 90, 0));
    ragdoll->SetActiveRagdoll(false, true);
    EXPECT_FALSE(ragdoll->IsActive);
    EXPECT_TRUE(spineBody->IsKinematic());
    EXPECT_EQ(spine->GetTransform()->LocalPosition(), Vector3(0, 1, 0)) << "default pose back";
    EXPECT_NEAR(spine->GetTransform()->LocalEulerAngles().y, 0.0f, 1e-3f);
}

// The only rigid body here belongs to a helper beside the model, so there is nothing to go limp.
// The controller falls back to tipping the whole model over by an angle and must be able to stand
// it up again.
TEST_F(PlayerRunEndTest, APlaceholderBodyWithoutRagdollBodiesFallsOverAndStandsUpAgain) {
    engine::SceneObject* runner = engine::SceneObject::Create("Runner");
    engine::SceneObject* model = engine::SceneObject::Create("Model", runner->GetTransform());
    model->AddComponent<engine::Animator>();
    engine::SceneObject::Create("Torso", model->GetTransform())->AddComponent<engine::BoxCollider>();
    // A helper with a body beside the model (the magnet's sphere) is no limb.
    engine::SceneObject::Create("MagnetCollider", runner->GetTransform())->AddComponent<engine::Rigidbody>();
    auto* ragdoll = runner->AddComponent<CharacterRagdollController>();
    // The helper's body is still collected, so a list that is not empty does not prove that the
    // model has limbs.
    ASSERT_EQ(ragdoll->rigidbodies.size(), 1u);
    EXPECT_EQ(ragdoll->ToppleBody(), model->GetTransform());

    ragdoll->Activate();
    // Runs the topple time in whole frames plus six spare ones, so the tween is finished before
    // the angle is read.
    input_->Step(static_cast<int>(CharacterRagdollController::ToppleTime / kFrame) + 6);
    const Vector3 fallen = model->GetTransform()->LocalEulerAngles();
    // Angles that differ by a full turn are the same pose. The remainder brings the difference
    // into -180 to 180: 350 against -10 differs by 360, which becomes 0.
    const float tilt = std::fabs(std::remainder(fallen.x - CharacterRagdollController::ToppleAngle, 360.0f));
    EXPECT_LT(tilt, 2.0f) << "tipped back about its feet: " << fallen.x;

    // A second failure in the same fall does not tip it further.
    ragdoll->Activate();
    input_->Step(40);
    EXPECT_LT(
        std::fabs(std::remainder(
            model->GetTransform()->LocalEulerAngles().x - CharacterRagdollController::ToppleAngle, 360.0f)),
        2.0f);

    // Switches the ragdoll off and asks for the default pose, which must also undo the tilt.
    ragdoll->SetActiveRagdoll(false, true);
    input_->Step(2);
    // Compared through the remainder because an upright angle may be read as just under 360 as
    // well as 0.
    EXPECT_LT(std::fabs(std::remainder(model->GetTransform()->LocalEulerAngles().x, 360.0f)), 1e-3f)
        << "the next run starts upright";
}

} // namespace
