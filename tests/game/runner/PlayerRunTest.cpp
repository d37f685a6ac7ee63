// The player on a small level built in code, driven frame by frame like a finger would.

#include "PlayerRunFixture.h"

#include "game/devtools/LevelEditor.h"

namespace {

using namespace runnertest;
using PlayerRunTest = runnertest::PlayerRunFixture;

// Moves the finger before the tap to show that touch alone starts nothing, then counts how often
// the status event is raised.
TEST_F(PlayerRunTest, WaitsForTheTapThenRaisesInGameAgainOnItsFirstFrame) {
    input_->Down(Vector2(100, 100));
    input_->Move(Vector2(110, 100));
    EXPECT_FLOAT_EQ(body_->Velocity().z, 0.0f) << "no run before the tap";
    input_->Up();

    Tap();
    EXPECT_EQ(inGameCount_, 1);
    // The tap made the count 1 and this frame makes it 2; the three frames after it must add
    // nothing.
    input_->Step();
    EXPECT_EQ(inGameCount_, 2) << "the first frame of the run sets InGame again";
    input_->Step(3);
    EXPECT_EQ(inGameCount_, 2) << "only once per run";
}

// The position is checked straight after each Move, with no Step between, so these tests rely on
// Move running a frame itself.
TEST_F(PlayerRunTest, SteersByTheFingerOffsetAndStaysInsideTheBorder) {
    Tap();
    input_->Step();
    input_->Down(Vector2(100, 100));
    const float x0 = hub_->GetTransform()->Position().x;
    // The first moved touch of the component's life is taken as a touch-down first: no steering yet.
    input_->Move(Vector2(100, 100));
    EXPECT_FLOAT_EQ(hub_->GetTransform()->Position().x, x0);
    input_->Move(Vector2(101, 100));
    // The anchor sat on the finger, so the offset is the full finger move.
    const float expected = 0.6f * 1.0f * 1.2f * 1.0f;
    // A finger move of 1, from 100 to 101, shifts the runner by 0.6 * 1.2 = 0.72.
    EXPECT_NEAR(hub_->GetTransform()->Position().x - x0, expected, 1e-4f);
    EXPECT_GT(body_->Velocity().z, 0.0f);
    EXPECT_TRUE(movement_->Moving());

    // Sixty moves of 10 take the finger to 701, far more than is needed to reach the border, so
    // only the clamp can leave x at exactly 3.
    for (int i = 0; i < 60; ++i)
        input_->Move(Vector2(101.0f + 10.0f * static_cast<float>(i + 1), 100));
    EXPECT_FLOAT_EQ(hub_->GetTransform()->Position().x, 3.0f) << "clamped at the right border";
}

TEST_F(PlayerRunTest, ReverseAreaFlipsSteeringAndASecondGateRestoresIt) {
    Tap();
    input_->Step();
    struct Case {
        int gates;
        float sign;
    };
    for (Case c : {Case{1, -1.0f}, Case{2, 1.0f}}) {
        // Position and flag go back to their start for each case; otherwise the single gate of the
        // first case would still count in the second and turn its result round.
        hub_->GetTransform()->SetPosition(Vector3::Zero());
        movement_->IsReserveInputActive = false;
        for (int g = 0; g < c.gates; ++g)
            router_->Route(Trigger("ReverseArea"));
        input_->Down(Vector2(100, 100));
        input_->Move(Vector2(100, 100));
        input_->Move(Vector2(102, 100));
        // Multiplying by the expected sign lets one check serve both directions: the finger goes
        // right by 2, so one gate must give a negative x and two gates a positive one.
        EXPECT_GT(c.sign * hub_->GetTransform()->Position().x, 0.0f) << c.gates << " gate(s)";
        input_->Up();
    }
}

TEST_F(PlayerRunTest, LiftingTheFingerKeepsAThirdOfTheSpeedPerFrameUnlessAutoMovement) {
    for (bool autoMove : {false, true}) {
        (*remote_)["AutoCharacterMovement"] = autoMove ? "true" : "false";
        // The remote value is written before Init, so the run that follows starts with it already
        // in place.
        hub_->Init();
        Tap();
        input_->Step();
        input_->Down(Vector2(100, 100));
        // Ten frames with the finger held still, so the release comes from a run under way and not
        // from its first frames.
        for (int i = 0; i < 10; ++i)
            input_->Move(Vector2(100, 100));
        input_->Up();
        // A known velocity makes the result of the next frame easy to work out. Without auto
        // movement 0.35 of each part is left, so 10 becomes 3.5 and 2 becomes 0.7. With it the
        // forward speed is 16, above the 10 set here, so lifting the finger does not brake.
        body_->SetVelocity(Vector3(2, 0, 10));
        input_->Step();
        if (autoMove) {
            EXPECT_FLOAT_EQ(body_->Velocity().z, 16.0f);
        } else {
            EXPECT_NEAR(body_->Velocity().z, 3.5f, 1e-3f);
            EXPECT_NEAR(body_->Velocity().x, 0.7f, 1e-3f);
        }
    }
}

TEST_F(PlayerRunTest, ContactsAreRoutedByTagInOrderAndOnlyOnce) {
    std::vector<std::string> seen;
    // Each handler writes its own name into one shared list, which shows both which events were
    // raised and in what order.
    auto note = [&seen](const char* name) {
        return ZorvikHandler<engine::Collider*>([&seen, name](engine::Collider*) { seen.push_back(name); },
                                                name);
    };
    auto hair = note("hair");
    auto fail = note("fail");
    auto key = note("key");
    PlayerController::OnPlayerCollectedHair += hair;
    PlayerController::OnPlayerTouchedFailCollider += fail;
    PlayerController::OnPlayerCollectedChestKey += key;

    router_->Route(Trigger(Felmora::FelUtil::HAIR_ADDER));
    router_->Route(Trigger(Felmora::FelUtil::FAIL)); // not in game: not routed
    router_->Route(Trigger("SomethingElse"));
    // A key touched while this flag is set is dropped, not kept for later: of the two key contacts
    // only the second is counted, which is why the total below is 1.
    router_->DontTrigger = true;
    router_->Route(Trigger(Felmora::FelUtil::CHEST_KEY));
    router_->DontTrigger = false;
    router_->Route(Trigger(Felmora::FelUtil::CHEST_KEY));
    (*remote_)["item_on_lane_v2"] = "false";
    router_->Route(Trigger(Felmora::FelUtil::ITEM_ON_LANE));

    // In game a fail contact is routed, unless the level editor is open.
    Tap();
    input_->Step();
    auto* editor = engine::SceneObject::Create("LevelEditor")->AddComponent<LevelEditor>();
    router_->Route(Trigger(Felmora::FelUtil::FAIL));
    // Checked before the editor is closed, to prove that the fail contact just routed in game
    // added nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"hair", "key"}));
    // An inactive editor object counts as closed, so the same contact now gets through.
    editor->GetSceneObject()->SetActive(false);
    router_->Route(Trigger(Felmora::FelUtil::FAIL));

    EXPECT_EQ(seen, (std::vector<std::string>{"hair", "key", "fail"}));
    EXPECT_EQ(router_->totalCollectedKeys, 1);
    // The handlers write into a local list and the events are static, so they must be removed
    // before the test returns.
    PlayerController::OnPlayerCollectedHair -= hair;
    PlayerController::OnPlayerTouchedFailCollider -= fail;
    PlayerController::OnPlayerCollectedChestKey -= key;
}

TEST_F(PlayerRunTest, AFailColliderOrAFallEndsTheRunOnceWithTheFailureParameters) {
    // Both ways of failing go through the same checks, since a fail collider is reported as a pit
    // fall too.
    for (bool fall : {false, true}) {
        // The fixture is shared by both passes. Without clearing the ends and the log, the second
        // pass would also find the results of the first.
        gameEnds_.clear();
        log_.Clear();
        hub_->Init();
        Tap();
        input_->Step();
        if (fall) {
            // Below the lower limit of -10. The runner stays down there for several frames, yet
            // only one end may be recorded. Its x of -3 is what the report gives as the left lane.
            hub_->GetTransform()->SetPosition(Vector3(-3, -20, 0));
            input_->Step(5);
        } else {
            hub_->GetTransform()->SetPosition(Vector3(-3, 0, 0));
            router_->Route(Trigger(Felmora::FelUtil::FAIL));
            router_->Route(Trigger(Felmora::FelUtil::FINISH)); // after the end: changes nothing
        }
        // Stops the test if the count is wrong, because the lines after it read the first entry.
        ASSERT_EQ(gameEnds_.size(), 1u) << (fall ? "fall" : "fail collider");
        EXPECT_EQ(gameEnds_[0].result, GameResult::PitFallFail);
        EXPECT_FLOAT_EQ(gameEnds_[0].delay, 1.0f);
        EXPECT_EQ(game_->ActiveStatus(), GameStatus::Finish);
        EXPECT_FALSE(hub_->isGameFinish) << "no win walk";
        EXPECT_EQ(
            Reported("SendLevelFailed"),
            (std::vector<std::string>{
                "levelId - 1, LevelID - 0, level_percentage - 0, start_z_position - 0, fail_z_position - 0, "
                "obstacle_position - left, obstacle_type - pit_fall, battle_pass_currency_amount - 0, "
                "area_type - normal_area"}));
        EXPECT_EQ(Reported("SendHairLoss"),
                  (std::vector<std::string>{"levelId - 1, cutCount - 0, hairLoss - 1"}));
        EXPECT_EQ(game_->AppClosedLocation, Analytics::AppClosedLocation::level_fail_pit_fall);
    }
}

TEST_F(PlayerRunTest, ARunnerStuckBelowTheRoadFailsTheRunAsAFallDoes) {
    // With the road's top at 0, the y of a case is directly its height above or below the road.
    RunnerLinks::LowestRoadTop = [] { return 0.0f; };
    // The cases bracket the waiting time from both sides: at -0.5 a held runner is still running
    // after 1.5 seconds, or 90 frames, and has failed by 2.5 seconds, or 150 frames. The two cases
    // at -1.3 do the same for a moving runner. No case comes near the lower limit of -10, so the
    // plain fall rule cannot be what ends the run.
    struct Case {
        float y;
        float seconds;
        bool advancing;
        bool ends;
    };
    // Just under the road's top it runs on, and so does a runner getting along a little low; one that
    // hangs on a piece's front face, sunk under the top and getting nowhere, fails after a while, and
    // a body's height under the road it fails even moving.
    for (const Case& c :
         {Case{-0.2f, 4.0f, false, false}, Case{-0.5f, 4.0f, true, false}, Case{-0.5f, 1.5f, false, false},
          Case{-0.5f, 2.5f, false, true}, Case{-1.3f, 1.5f, true, false}, Case{-1.3f, 2.5f, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.y << (c.advancing ? " advancing" : " held"));
        gameEnds_.clear();
        hub_->Init();
        Tap();
        input_->Step();
        // The loop alone places the runner; a kinematic body is not pushed away from that place by
        // forces or contacts.
        body_->SetIsKinematic(true);
        float z = 30;
        // Leaves at the first recorded end, so the seconds of a case are the longest time it may
        // take.
        for (int frame = 0; frame < static_cast<int>(c.seconds * 60) && gameEnds_.empty(); ++frame) {
            hub_->GetTransform()->SetPosition(Vector3(0, c.y, z));
            // Equals 8 units per second at 60 frames per second; a held runner keeps the same z
            // throughout.
            if (c.advancing) z += 8.0f / 60.0f;
            input_->Step();
        }
        ASSERT_EQ(gameEnds_.size(), c.ends ? 1u : 0u);
        if (c.ends) {
            EXPECT_EQ(gameEnds_[0].result, GameResult::PitFallFail);
            EXPECT_EQ(game_->AppClosedLocation, Analytics::AppClosedLocation::level_fail_pit_fall);
        }
        // The body is shared by the cases, so the next run has to start with a normal one.
        body_->SetIsKinematic(false);
    }
}

// The cases fit a road cut in thirds, with the middle lane ending at 6.2 / 3, about 2.07: 2.0 is
// still mid and 2.1 is right. The border itself, 6.2, belongs to the right lane, while -6.5 lies
// beyond the left border and comes out as mid.
TEST_F(PlayerRunTest, HorizontalLanesOfTheFailureReport) {
    struct Case {
        float x;
        HorizontalLocation lane;
    };
    for (Case c : {Case{-6.5f, HorizontalLocation::mid}, Case{-3, HorizontalLocation::left},
                   Case{2.0f, HorizontalLocation::mid}, Case{2.1f, HorizontalLocation::right},
                   Case{6.2f, HorizontalLocation::right}}) {
        EXPECT_EQ(PlayerGameEndController::FindHorizontalLocation(6.2f, c.x), c.lane) << c.x;
    }
}

TEST_F(PlayerRunTest, SecondChanceRespawnsAtTheNearestPointAheadAndWaitsForATap) {
    // Makes a respawn point with a child one unit above it. The runner is expected at the child's
    // place, so the height of 1 in the result shows that the child was used and not the point
    // itself.
    auto point = [](float z) {
        engine::SceneObject* p = engine::SceneObject::Create("Respawn");
        p->GetTransform()->SetPosition(Vector3(0, 0, z));
        engine::SceneObject::Create("Spot", p->GetTransform())
            ->GetTransform()
            ->SetLocalPosition(Vector3(0, 1, 0));
        return p->GetTransform();
    };
    // Out of order on purpose for the search: from z = 10 the point at -5 is nearest but behind,
    // and of those ahead 25 is 15 away and 40 is 30 away.
    std::vector<engine::Transform*> points{point(40), point(-5), point(25)};
    // The link keeps its own copy of the list, so it does not depend on the local one.
    RunnerLinks::RespawnPoints = [points] { return points; };
    bool armed = false;
    ZorvikHandler<bool> arm{[&armed](bool on) { armed = on; }, "Arm"};
    ui_->OnFirstClickControl += arm;

    Tap();
    input_->Step();
    hub_->GetTransform()->SetPosition(Vector3(0, 0, 10));
    router_->Route(Trigger(Felmora::FelUtil::FAIL));
    // The run must really have ended first, or the checks after the revive would pass without
    // proving anything.
    ASSERT_TRUE(hub_->gameFinish);

    PlayerController::OnPlayerGivenSecondChance.Invoke();
    EXPECT_EQ(hub_->GetTransform()->Position(), Vector3(0, 1, 25)) << "nearest point ahead";
    EXPECT_FALSE(hub_->gameFinish);
    EXPECT_FALSE(movement_->FirstClick);
    EXPECT_TRUE(armed);
    EXPECT_EQ(hub_->GetSceneObject()->Tag(), Felmora::FelUtil::PLAYER);

    // A finger on the screen is not enough after a revive; the runner waits for the in-game status
    // just as at the start.
    input_->Down(Vector2(100, 100));
    input_->Move(Vector2(100, 100));
    EXPECT_FLOAT_EQ(body_->Velocity().z, 0.0f) << "still until the next tap";
    Tap();
    input_->Move(Vector2(100, 100));
    input_->Move(Vector2(100, 100));
    EXPECT_GT(body_->Velocity().z, 0.0f);
}

TEST_F(PlayerRunTest, CameraFollowsTheRunnerAndZoomsWithHairLength) {
    engine::SceneObject* camObject = engine::SceneObject::Create("Camera");
    auto* cam = camObject->AddComponent<CameraMovement>();
    cam->offsetModes = {{Vector3(0, 10, -15), Vector3(30, 0, 0)}, {Vector3(0, 12, -18), Vector3(35, 0, 0)}};
    cam->Initialise();
    EXPECT_EQ(camObject->GetTransform()->Position(), Vector3(0, 10, -15));

    // Both results fit one straight line through the first offset mode at length 1: each further
    // unit adds 0.025 to the height and takes the camera 0.5 back. Length 21 gives 10 + 20 * 0.025
    // = 10.5 and -15 - 20 * 0.5 = -25; length 0 goes one unit the other way, to 9.975 and -14.5.
    cam->UpdateCameraOffset(21, 0.4f);
    EXPECT_EQ(cam->TargetOffset(), Vector3(0, 10.5f, -25));
    cam->UpdateCameraOffset(0, 0.4f);
    EXPECT_EQ(cam->TargetOffset(), Vector3(0, 9.975f, -14.5f));

    hub_->GetTransform()->SetPosition(Vector3(9, 0, 100));
    // The camera closes in on its target over many updates, so it gets 200 of them before the
    // check. The engine is not stepped, which keeps the runner in place meanwhile.
    for (int i = 0; i < 200; ++i)
        cam->FixedUpdate();
    const Vector3 p = camObject->GetTransform()->Position();
    // The runner is at x = 9, but the camera stops at 5; along z it follows fully, to 100 - 14.5 =
    // 85.5.
    EXPECT_NEAR(p.x, 5.0f, 1e-3f) << "sideways aim clamped";
    EXPECT_NEAR(p.z, 100.0f - 14.5f, 1e-2f);
}

} // namespace
