// Obstacle movers, electric obstacles, cutters and obstacles in fever.

#include "tests/game/runner/HairFixture.h"
#include "tests/game/runner/level/TrackFixture.h"

#include "game/runner/level/DynamicObstacle.h"
#include "game/runner/level/DynamicObstacleMoveTrigger.h"
#include "game/runner/level/ObstacleControl.h"
#include "game/runner/level/ObstacleFever.h"
#include "game/runner/level/ObstacleScale.h"
#include "game/runner/level/StaticObstacle.h"
#include "game/runner/level/StaticObstacleTrigger.h"
#include "game/runner/player/FeverController.h"
#include "game/ui/UIManager.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"

#include <cmath>

namespace {

using namespace StudioZorvik;
using Plan = ObstacleTweenPlan;
using engine::LoopType;
using engine::RotateMode;
using tracktest::ExpectNear;
using tracktest::Vector3;

// Exercises obstacle movers, barriers, charges and hair cutters, partly through the tween plans
// they compute and partly by stepping time. Plan tests read PatternPlan or SpinPlan straight after
// SetData, while motion tests first step past the short start. Fever reaches obstacles through the
// UI event bus, the static Scissor::canCut and the shared tween id "Obstacle". The derived
// fixtures build barriers and cutters, and mostly hand contacts over by calling OnTriggerEnter
// directly.
class ObstacleTest : public tracktest::TrackTest {
protected:
    ObstacleControl* MakeControl(const ObstacleControlData& data, const std::string& name = "Saw") {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->SetActive(false);
        auto* c = o->AddComponent<ObstacleControl>();
        // Activated before SetData. The movement starts only about 0.02 s later, so it still
        // begins with the given data.
        o->SetActive(true);
        c->SetData(data);
        return c;
    }

    UIManager* MakeUi() {
        // The same object serves as the UI singleton and as the event bus, so a fever event
        // invoked on it reaches obstacles that listen through the bus.
        auto* ui = engine::SceneObject::Create("UI")->AddComponent<UIManager>();
        UIManager::uiManager = ui;
        UIEvents::bus = ui;
        return ui;
    }

    void TearDown() override {
        // Both pointers are static and outlive the fixture, so they are cleared here to keep a
        // later test from starting with this test's UI.
        UIManager::uiManager = nullptr;
        UIEvents::bus = nullptr;
        TrackTest::TearDown();
    }
};

// Shared base values for the plans. Each axis of the default position differs, so movement along
// the wrong axis gives a visibly wrong end. As loop types, 0 is Restart, 1 is Yoyo and 2 is
// Incremental.
ObstacleControlData Block(MovementType type, int loopType = 1) {
    ObstacleControlData d;
    d.type = type;
    d.loopType = loopType;
    d.movementRange = 2;
    d.maxDegree = 30;
    d.rotationSpeed = 90;
    d.movementTime = 1;
    d.delay = 0.25f;
    d.defaultPosition = Vector3(1, 3, 5);
    return d;
}

// The expected ends follow from the base block. Vertical goes from y 3 up by the range of 2 to 5,
// and symmetric horizontal goes from z 5 to 7. The circular turn ends at 90 about z. Vertical
// alone expects an overshoot other than the engine's default.
TEST_F(ObstacleTest, EachPatternPlansItsTween) {
    struct Case {
        const char* name;
        ObstacleControlData data;
        Plan::Property property;
        Vector3 end;
        LoopType loop;
        RotateMode mode;
        float overshoot;
    };
    ObstacleControlData hammerCw = Block(MovementType::Hammer);
    ObstacleControlData hammerCcw = Block(MovementType::Hammer);
    // Only the direction differs from the clockwise hammer, and the end angle changes sign from
    // -90 to +90.
    hammerCcw.rotationDirection = RotationDirection::CounterClockWise;
    ObstacleControlData flat = Block(MovementType::Horizontal, 0);
    // Without symmetry the obstacle starts at its default position and covers the full width of
    // twice the range, so z goes from 5 to 5 + 2 * 2 = 9.
    flat.symmetrical = false;
    ObstacleControlData side = Block(MovementType::Horizontal, 2);
    // Lateral swaps the axis: y goes from 3 to 5 while z stays at 5.
    side.lateral = true;
    const float back = engine::DefaultOvershoot;
    const Case cases[] = {
        {"vertical",
         Block(MovementType::Vertical, 0),
         Plan::Property::WorldY,
         {0, 5, 0},
         LoopType::Restart,
         RotateMode::Fast,
         6.0f},
        {"horizontal symmetric",
         Block(MovementType::Horizontal),
         Plan::Property::LocalPosition,
         {1, 3, 7},
         LoopType::Yoyo,
         RotateMode::Fast,
         back},
        {"horizontal one way",
         flat,
         Plan::Property::LocalPosition,
         {1, 3, 9},
         LoopType::Restart,
         RotateMode::Fast,
         back},
        {"horizontal lateral",
         side,
         Plan::Property::LocalPosition,
         {1, 5, 5},
         LoopType::Incremental,
         RotateMode::Fast,
         back},
        {"circular",
         Block(MovementType::Circular),
         Plan::Property::LocalEuler,
         {0, 0, 90},
         LoopType::Incremental,
         RotateMode::FastBeyond360,
         back},
        {"oscillation",
         Block(MovementType::Oscillation),
         Plan::Property::WorldEuler,
         {0, 0, 0},
         LoopType::Yoyo,
         RotateMode::Fast,
         back},
        {"hammer clockwise",
         hammerCw,
         Plan::Property::WorldEuler,
         {0, 0, -90},
         LoopType::Yoyo,
         RotateMode::Fast,
         back},
        {"hammer counter",
         hammerCcw,
         Plan::Property::WorldEuler,
         {0, 0, 90},
         LoopType::Yoyo,
         RotateMode::Fast,
         back},
        {"popper",
         Block(MovementType::Popper),
         Plan::Property::LocalScale,
         {2, 2, 2},
         LoopType::Yoyo,
         RotateMode::Fast,
         back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No time is stepped in this loop, so the plan is computed from the untouched starting
        // pose.
        ObstacleControl* control = MakeControl(c.data);
        const Plan plan = control->PatternPlan();
        EXPECT_EQ(plan.property, c.property);
        // The oscillation swings from +30 to -30 about x (Euler 330).
        const Vector3 end = c.data.type == MovementType::Oscillation ? Vector3(-30, 0, 0) : c.end;
        // Compared with a tolerance because rotation ends may pass through angle conversions that
        // leave small rounding errors.
        EXPECT_NEAR(plan.end.x, end.x, 1e-3f);
        EXPECT_NEAR(plan.end.y, end.y, 1e-3f);
        EXPECT_NEAR(plan.end.z, end.z, 1e-3f);
        // The circular case expects Incremental although its block carries 1, the number for Yoyo:
        // a full turn has to continue from where the last one ended.
        EXPECT_EQ(plan.loopType, c.loop);
        EXPECT_EQ(plan.rotateMode, c.mode);
        EXPECT_FLOAT_EQ(plan.overshoot, c.overshoot);
        // Duration and delay come straight from the block for every pattern, and the ease stays
        // linear because Block sets none.
        EXPECT_FLOAT_EQ(plan.duration, 1.0f);
        EXPECT_FLOAT_EQ(plan.delay, 0.25f);
        EXPECT_EQ(plan.ease, engine::Ease::Linear);
        // Destroyed within the loop so that no control from one case is still around in the next.
        engine::Object::DestroyImmediate(control->GetSceneObject());
    }
}

// The spin is a second tween beside the movement pattern. It takes its axis and sign from the
// data, here +90 about y, but ignores the block's delay of 0.25 and its Yoyo loop number.
TEST_F(ObstacleTest, TheSpinTurnsEndlesslyAboutItsAxisWithoutDelay) {
    ObstacleControlData d = Block(MovementType::Circular);
    d.rotateItself = true;
    d.rotationAxis = RotationAxis::Y;
    d.rotationDirection = RotationDirection::CounterClockWise;
    d.ease = 6;
    const Plan spin = MakeControl(d)->SpinPlan();
    EXPECT_EQ(spin.property, Plan::Property::WorldEuler);
    ExpectNear(spin.end, Vector3(0, 90, 0));
    EXPECT_FLOAT_EQ(spin.duration, 0.5f);
    EXPECT_FLOAT_EQ(spin.delay, 0.0f);
    EXPECT_EQ(spin.loopType, LoopType::Incremental);
    EXPECT_EQ(spin.rotateMode, RotateMode::FastBeyond360);
    EXPECT_EQ(spin.ease, engine::Ease::OutQuad) << "the stored ease number";
}

TEST_F(ObstacleTest, ASymmetricHorizontalObstacleMovesBetweenMinusAndPlusItsRange) {
    ObstacleControlData d = Block(MovementType::Horizontal);
    // Without the delay the tween leaves as soon as it starts, so the checks below fall on both
    // ends and the middle of the swing.
    d.delay = 0;
    d.defaultPosition = Vector3::Zero();
    ObstacleControl* c = MakeControl(d);
    Step(2); // the 0.02 s start
    ASSERT_TRUE(c->PatternTween().IsActive());
    EXPECT_TRUE(c->PatternTween().IsPlaying());
    // The obstacle begins at minus its range, not at its default position. It covers 4 units in
    // one second, so the tolerance of 0.1 allows for about 0.025 s of travel.
    EXPECT_NEAR(c->GetTransform()->LocalPosition().z, -2.0f, 0.1f);
    Step(Frames(1.0f));
    EXPECT_NEAR(c->GetTransform()->LocalPosition().z, 2.0f, 0.1f);
    // Half a second into the return trip, the Yoyo loop is midway between +2 and -2.
    Step(Frames(0.5f));
    EXPECT_NEAR(c->GetTransform()->LocalPosition().z, 0.0f, 0.1f) << "back and forth";
    // Fever pauses and resumes obstacles by this id, so a tween without it would keep moving
    // through fever.
    EXPECT_TRUE(engine::Tween::IsTweeningId("Obstacle"));
}

TEST_F(ObstacleTest, AVerticalObstacleWithEndPointsGoesToTheOtherEnd) {
    // One start lies close to the start point at y 0 and the other clearly away from it. From 0.1
    // the obstacle heads for the far end at 6, from 3.0 it heads back to 0.
    for (float startY : {0.1f, 3.0f}) {
        SCOPED_TRACE(startY);
        ObstacleControlData d = Block(MovementType::Vertical);
        d.defaultPosition = Vector3(0, startY, 0);
        ObstacleControl* c = MakeControl(d);
        // The end points are assigned after SetData, so the plan has to read them when it is asked
        // for. Once they are set, they decide the end instead of the movement range.
        c->StartPoint = engine::SceneObject::Create("A")->GetTransform();
        c->EndPoint = engine::SceneObject::Create("B")->GetTransform();
        c->EndPoint->SetPosition(Vector3(0, 6, 0));
        EXPECT_FLOAT_EQ(c->PatternPlan().end.y, startY < 0.2f ? 6.0f : 0.0f);
    }
}

TEST_F(ObstacleTest, KinematicOrStoppedPartsDoNotMove) {
    ObstacleControlData kinematic = Block(MovementType::Circular);
    kinematic.isKinematic = true;
    // With the spin switched on as well, the check covers both tweens: a kinematic control starts
    // neither.
    kinematic.rotateItself = true;
    ObstacleControl* a = MakeControl(kinematic);
    ObstacleControlData stopped = Block(MovementType::Circular);
    stopped.IsStopped = true;
    engine::SceneObject* vfx = engine::SceneObject::Create("Sparks");
    // Hidden beforehand, so finding it active later would mean that the refused start had still
    // switched on the effects.
    vfx->SetActive(false);
    ObstacleControl* b = MakeControl(stopped);
    b->AnimationVfxs.emplace_back(vfx);
    Step(5);
    EXPECT_FALSE(engine::Tween::IsTweening(a->GetTransform()));
    EXPECT_FALSE(engine::Tween::IsTweening(b->GetTransform()));
    // Even a direct start call is refused while the control is stopped, and it returns before
    // touching the effects.
    b->StartMovement();
    EXPECT_FALSE(vfx->ActiveSelf()) << "not even the effects";
}

TEST_F(ObstacleTest, ARandomDelayGrowsAtEveryButtonStart) {
    ObstacleControlData d = Block(MovementType::Popper);
    d.randomDelay = true;
    // Starting from a delay of 0, whatever the control reports later is the sum of its random
    // draws.
    d.delay = 0;
    ObstacleControl* c = MakeControl(d);
    Step(2);
    float last = c->Delay();
    for (int press = 0; press < 4; ++press) {
        c->MotionButtonPressed(); // stops
        c->MotionButtonPressed(); // starts again
        // A draw may be 0, so one step is only required not to shrink the delay and to add no more
        // than the maximum. The total over all starts must then be above 0.
        EXPECT_GE(c->Delay(), last);
        EXPECT_LE(c->Delay() - last, ObstacleControl::MaxRandomDelay);
        last = c->Delay();
    }
    EXPECT_GT(last, 0.0f);
}

TEST_F(ObstacleTest, AChangeableSawWithTheNewModelsSitsAtMinusHalfAndSpinsAtTheRemoteSpeed) {
    for (bool newModels : {true, false}) {
        SCOPED_TRACE(newModels);
        (*remote_)["is_new_models_on"] = newModels ? "true" : "false";
        (*remote_)["saw_animation_speed"] = "200";
        // Built by hand because both saw models must be assigned before SetData chooses between
        // them.
        engine::SceneObject* o = engine::SceneObject::Create("Saw");
        auto* c = o->AddComponent<ObstacleControl>();
        c->IsChangableSaw = true;
        c->DefaultSaw = engine::SceneObject::Create("Old", o->GetTransform());
        c->NewSaw = engine::SceneObject::Create("New", o->GetTransform());
        c->SetData(Block(MovementType::Circular));
        // The block asks for x = 1. The new models override it with -0.5, while the old ones keep
        // the block's value.
        EXPECT_FLOAT_EQ(o->GetTransform()->LocalPosition().x, newModels ? -0.5f : 1.0f);
        // The remote speed replaces the block's 90 with either model.
        EXPECT_FLOAT_EQ(c->rotationSpeed, 200.0f);
        EXPECT_EQ(c->NewSaw->ActiveSelf(), newModels);
        EXPECT_EQ(c->DefaultSaw->ActiveSelf(), !newModels);
    }
}

TEST_F(ObstacleTest, FeverPausesObstacleTweensTurnsCuttingOffAndTossesNearObstacles) {
    // The runner stands at z 0, so the obstacles at 29 and 31 lie just inside and just outside the
    // toss distance of 30.
    MakeRunner(Vector3(0, 0, 0));
    ObstacleControl* saw = MakeControl(Block(MovementType::Circular));
    std::vector<std::pair<engine::Renderer*, bool>> looks;
    std::vector<engine::Renderer*> tossed;
    // Both hooks only record their calls, so the test sees which renderers were given the fever
    // look or tossed without any effect being played.
    TrackLinks::FeverMode = [&](engine::Renderer* r, bool on) { looks.emplace_back(r, on); };
    TrackLinks::Tossing = [&](engine::Renderer* r, Vector3) { tossed.push_back(r); };
    auto makeFeverable = [](const std::string& name, float z) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->GetTransform()->SetPosition(Vector3(0, 0, z));
        o->AddComponent<engine::MeshRenderer>();
        return o->AddComponent<ObstacleFever>();
    };
    ObstacleFever* near = makeFeverable("Near", 29);
    ObstacleFever* far = makeFeverable("Far", 31);
    auto* fever = engine::SceneObject::Create("Fever")->AddComponent<FeverController>();
    // Lets the saw start its tween first, since fever can only pause a tween that already exists.
    Step(3);
    ASSERT_TRUE(engine::Tween::IsPlayingId("Obstacle"));

    fever->StartFever(false);
    EXPECT_FALSE(engine::Tween::IsPlayingId("Obstacle")) << "paused";
    EXPECT_TRUE(engine::Tween::IsTweeningId("Obstacle")) << "not killed";
    EXPECT_FALSE(Scissor::canCut);
    EXPECT_EQ(looks.size(), 2u) << "ice look on both";
    const Vector3 before = saw->GetTransform()->LocalEulerAngles();
    Step(Frames(0.2f));
    ExpectNear(saw->GetTransform()->LocalEulerAngles(), before);
    EXPECT_EQ(tossed, std::vector<engine::Renderer*>{near->renderers.at(0).Get()})
        << "only the one within 30";
    // Cleared by the toss, which marks this obstacle as used up. Ending fever then restores only
    // the far one.
    EXPECT_FALSE(near->isFeverable);
    // The tossed obstacle stays visible for a second after the toss, so this wait has to be longer
    // than that.
    Step(Frames(1.0f));
    EXPECT_FALSE(near->GetSceneObject()->ActiveSelf()) << "hidden a second after the toss";
    EXPECT_TRUE(far->GetSceneObject()->ActiveSelf());

    fever->CancelFever();
    EXPECT_TRUE(engine::Tween::IsPlayingId("Obstacle")) << "resumed";
    EXPECT_TRUE(Scissor::canCut);
    EXPECT_EQ(looks.back(), std::make_pair(far->renderers.at(0).Get(), false)) << "the far one is restored";
}

// Adds a barrier wired while inactive, so that its first enable finds the collider, explosion and
// lightning and can put them in their armed state. The trigger component stays separate, and the
// tests pass it the contacts.
class BarrierTest : public ObstacleTest {
protected:
    StaticObstacle* MakeBarrier() {
        engine::SceneObject* o = engine::SceneObject::Create("Barrier");
        o->SetActive(false);
        auto* box = o->AddComponent<engine::BoxCollider>();
        auto* barrier = o->AddComponent<StaticObstacle>();
        barrier->col = box;
        barrier->Explosion = engine::SceneObject::Create("Explosion", o->GetTransform());
        barrier->Lightnings.emplace_back(engine::SceneObject::Create("Lightning", o->GetTransform()));
        trigger_ = o->AddComponent<StaticObstacleTrigger>();
        trigger_->StaticObstacle = barrier;
        o->SetActive(true);
        return barrier;
    }
    // Belongs to the barrier made last and is null until MakeBarrier has run.
    StaticObstacleTrigger* trigger_ = nullptr;
};

TEST_F(BarrierTest, ABarrierKillsOnceAndNotWhileTheFeverBarRuns) {
    UIManager* ui = MakeUi();
    MakeRunner(Vector3(0, 0, -50)); // out of reach: contacts are handed over by the test
    StaticObstacle* barrier = MakeBarrier();
    Step();
    ASSERT_TRUE(barrier->col->IsTrigger());

    ui->OnFeverBarControlIsFeverActive.Invoke(true);
    trigger_->OnTriggerEnter(capsule_);
    EXPECT_TRUE(ends_.empty()) << "no kill in fever";

    ui->OnFeverBarControlIsFeverActive.Invoke(false);
    trigger_->OnTriggerEnter(capsule_);
    // A second contact in the same frame must not count, so exactly one result is expected after
    // the wait.
    trigger_->OnTriggerEnter(capsule_);
    // The result reaches ends_ with a delay, so time has to pass before it is compared.
    Step(Frames(1.2f));
    EXPECT_EQ(ends_, std::vector<GameResult>{GameResult::ObstacleFail});
    EXPECT_FALSE(barrier->col->IsTrigger()) << "solid after the kill";
    EXPECT_EQ(capsule_->GetSceneObject()->Tag(), Felmora::FelUtil::UNTAGGED);
    EXPECT_TRUE(barrier->Explosion->ActiveSelf());
    EXPECT_FALSE(barrier->Lightnings[0]->ActiveSelf());
    EXPECT_EQ(hub_->deathReasonObject.Get(), barrier->GetSceneObject());

    // Switching off and on stands for reuse of the object. Enabling makes the collider a trigger
    // again and hides the explosion.
    barrier->GetSceneObject()->SetActive(false);
    barrier->GetSceneObject()->SetActive(true);
    EXPECT_TRUE(barrier->col->IsTrigger()) << "re-armed by the next placement";
    EXPECT_FALSE(barrier->Explosion->ActiveSelf());
}

TEST_F(BarrierTest, AStoppedBarrierSlidesOnAPressAndGoesBackOnTheNext) {
    StaticObstacle* barrier = MakeBarrier();
    auto* scale = barrier->GetSceneObject()->AddComponent<ObstacleScale>();
    // The two curves are applied in turn. A scale of 1.5 in x gives a blend value of 1.5, and the
    // motion curve doubles that to a slide of 3.
    scale->BlendShapeXValueCurve = engine::AnimationCurve::Linear(0, 0, 10, 10);
    scale->MotionXCurve = engine::AnimationCurve::Linear(0, 0, 10, 20);
    scale->SetScale(Vector3(1.5f, 1, 1));
    barrier->ObstacleScale = scale;
    barrier->Model = engine::SceneObject::Create("Body", barrier->GetTransform())->GetTransform();
    barrier->MotionID(1); // Right
    Step(Frames(1.0f));
    EXPECT_FLOAT_EQ(barrier->Model->LocalPosition().x, 0.0f) << "stopped";
    barrier->MotionButtonPressed();
    Step(Frames(0.6f));
    EXPECT_NEAR(barrier->Model->LocalPosition().x, 3.0f, 1e-3f) << "once, by the scaler's distance";
    // The second press puts the body back at once, with no step needed, unlike the slide out.
    barrier->MotionButtonPressed();
    EXPECT_FLOAT_EQ(barrier->Model->LocalPosition().x, 0.0f);
}

TEST_F(BarrierTest, ADynamicChargeStartsFromItsRangeAndKillsThroughItsOwnTrigger) {
    UIManager* ui = MakeUi();
    MakeRunner(Vector3(0, 0, -50));
    engine::SceneObject* root = engine::SceneObject::Create("DynamicObstacle");
    // Charge and range are siblings under the root, so the range stays in place while the charge
    // moves.
    engine::SceneObject* charge = engine::SceneObject::Create("Charge", root->GetTransform());
    charge->SetActive(false);
    auto* col = charge->AddComponent<engine::BoxCollider>();
    auto* dyn = charge->AddComponent<DynamicObstacle>();
    engine::SceneObject* range = engine::SceneObject::Create("Range", root->GetTransform());
    auto* rangeBox = range->AddComponent<engine::BoxCollider>();
    range->AddComponent<DynamicObstacleMoveTrigger>()->dynamic = dyn;
    dyn->col = col;
    dyn->moveCollider = rangeBox;
    dyn->range = range->GetTransform();
    dyn->mesh = charge->GetTransform();
    dyn->root = root;
    dyn->endPoint = engine::SceneObject::Create("End", root->GetTransform())->GetTransform();
    dyn->endPoint->SetPosition(Vector3(0, 0, -10));
    charge->SetActive(true);
    dyn->SetRange(7);
    EXPECT_FLOAT_EQ(dyn->GetRange(), 7.0f);
    Step(Frames(0.5f));
    EXPECT_FLOAT_EQ(charge->GetTransform()->Position().z, 0.0f) << "waits for the character";

    ui->OnFeverBarControlIsFeverActive.Invoke(true);
    // Entering the range launches the charge and switches the range's collider off, so a later
    // entry cannot launch it again. Fever does not hold the launch back.
    range->GetComponent<DynamicObstacleMoveTrigger>()->OnTriggerEnter(capsule_);
    EXPECT_FALSE(rangeBox->Enabled()) << "starts once, also in fever";
    Step(Frames(0.5f));
    // Halfway from z 0 to -10 after half a second, so the whole run takes about one second.
    EXPECT_NEAR(charge->GetTransform()->Position().z, -5.0f, 0.3f);
    dyn->OnTriggerEnter(capsule_);
    EXPECT_TRUE(ends_.empty()) << "passes harmlessly in fever";

    ui->OnFeverBarControlIsFeverActive.Invoke(false);
    dyn->OnTriggerEnter(capsule_);
    // Taken right after the fatal contact. An unfrozen charge would reach its end at -10 during
    // the following wait.
    const float frozen = charge->GetTransform()->Position().z;
    Step(Frames(1.2f));
    EXPECT_EQ(ends_, std::vector<GameResult>{GameResult::ObstacleFail});
    EXPECT_FLOAT_EQ(charge->GetTransform()->Position().z, frozen) << "the kill freezes the charge";
    // The root is reported as the cause of death, not the moving child that touched the runner.
    EXPECT_EQ(hub_->deathReasonObject.Get(), root);
}

// Adds cutters whose object name matters, because it decides which fail result a kill reports. The
// CutPoint child is created first, so it is there when Scissor is added.
class CutterTest : public ObstacleTest {
protected:
    Scissor* MakeCutter(const std::string& name) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        engine::SceneObject::Create("CutPoint", o->GetTransform());
        return o->AddComponent<Scissor>();
    }
};

TEST_F(CutterTest, ACutterCutsAtTheFirstHiddenBoneAndReportsTheLossHalfASecondLater) {
    hairtest::HairWorld hair(2, 6, 26, nullptr, false);
    Scissor* saw = MakeCutter("Saw");
    int cutEvents = 0;
    std::vector<std::pair<int, int>> losses;
    ZorvikHandler<> onCut([&] { ++cutEvents; }, "Cut");
    ZorvikHandler<int, int> onLoss([&](int before, int lost) { losses.emplace_back(before, lost); }, "Loss");
    PlayerController::OnPlayerHairCutted += onCut;
    PlayerController::OnPlayerLostHair += onLoss;
    Step(2);
    // Measured before any contact, as the base from which the reported loss is worked out.
    const int before = hair.hair->GetLongestHairStrand().longestHairCount();

    // Both strands touched at their third follower in one pass.
    for (auto* strand : hair.strands) {
        auto* follower = strand->BonesFollowers().at(2)->GetComponent<engine::BoxCollider>();
        // Both strands are cut within one frame. Each contact moves its own strand's cursor, yet
        // the cut event fires only once.
        saw->OnTriggerEnter(follower);
    }
    EXPECT_EQ(cutEvents, 1) << "one cut event per enable";
    for (auto* strand : hair.strands)
        EXPECT_EQ(hairtest::IndexOfCursor(strand), 2) << "cut where the touched follower was";
    // The waits of 0.4 s and then 0.2 s bracket the half-second report: nothing at 0.4 s, one
    // report by 0.6 s.
    Step(Frames(0.4f));
    EXPECT_TRUE(losses.empty());
    Step(Frames(0.2f));
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0].first, before);
    EXPECT_EQ(losses[0].second, before - hair.hair->GetLongestHairStrand().longestHairCount());
    EXPECT_GT(losses[0].second, 0);
    // The events are static and the handlers capture locals by reference, so they must be removed
    // before the test returns.
    PlayerController::OnPlayerHairCutted -= onCut;
    PlayerController::OnPlayerLostHair -= onLoss;
}

TEST_F(CutterTest, HairThatRegrowsBeforeTheReportIsNoNegativeLoss) {
    hairtest::HairWorld hair(1, 6, 26, nullptr, false);
    Scissor* saw = MakeCutter("Saw");
    std::vector<int> lost;
    ZorvikHandler<int, int> onLoss([&](int, int l) { lost.push_back(l); }, "Loss");
    PlayerController::OnPlayerLostHair += onLoss;
    Step(2);
    saw->OnTriggerEnter(hair.strands[0]->BonesFollowers().at(4)->GetComponent<engine::BoxCollider>());
    // Grows more than the cut near the tip took off, all before the report is due. The hair is
    // then longer than before the cut, and the difference would be negative without a floor at 0.
    for (int i = 0; i < 6; ++i)
        hair.hair->AddHairBone(false);
    Step(Frames(0.6f));
    // The report still arrives once, carrying a loss of 0, rather than being dropped.
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0], 0);
    PlayerController::OnPlayerLostHair -= onLoss;
}

TEST_F(CutterTest, ACutterKillsOnlyWithSawCanKillPlayer) {
    struct Case {
        const char* name;
        const char* remote;
        std::vector<GameResult> ends;
    };
    // The name match is partial and case-sensitive: "Big_Guillotine2" counts as an obstacle, while
    // lowercase "guillotine" falls back to the result of a plain saw. With the remote flag off, no
    // result is reported.
    const Case cases[] = {
        {"Saw", "false", {}},
        {"Saw", "true", {GameResult::PitFallFail}},
        {"Big_Guillotine2", "true", {GameResult::ObstacleFail}},
        {"guillotine", "true", {GameResult::PitFallFail}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.remote);
        (*remote_)["SawCanKillPlayer"] = c.remote;
        ends_.clear();
        // A fresh runner for each case, since a kill leaves its mark on the capsule it touched.
        engine::SceneObject* runner = MakeRunner();
        Scissor* cutter = MakeCutter(c.name);
        Step(2);
        cutter->OnTriggerEnter(capsule_);
        Step(Frames(1.2f));
        EXPECT_EQ(ends_, c.ends);
        engine::Object::DestroyImmediate(runner);
        engine::Object::DestroyImmediate(cutter->GetSceneObject());
    }
}

TEST_F(CutterTest, TheShieldAndFeverStopEveryCut) {
    hairtest::HairWorld hair(1, 6, 26, nullptr, false);
    (*remote_)["SawCanKillPlayer"] = "true";
    MakeRunner();
    Scissor* saw = MakeCutter("Saw");
    Step(2);
    auto* follower = hair.strands[0]->BonesFollowers().at(2)->GetComponent<engine::BoxCollider>();
    // The two guards are tested one after the other. The shield is lowered before canCut is
    // cleared, so each has to block both the hair contact and the body contact alone.
    hub_->SaveHairShieldActive = true;
    saw->OnTriggerEnter(follower);
    saw->OnTriggerEnter(capsule_);
    hub_->SaveHairShieldActive = false;
    Scissor::canCut = false;
    saw->OnTriggerEnter(follower);
    saw->OnTriggerEnter(capsule_);
    Step(Frames(1.2f));
    // The cursor of an uncut strand is at 6 here, while a cut at this follower would have moved it
    // to 2.
    EXPECT_EQ(hairtest::IndexOfCursor(hair.strands[0]), 6);
    EXPECT_TRUE(ends_.empty());
}

} // namespace
