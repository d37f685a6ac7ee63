// Swings and rails carry the runner and let it go.

#include "tests/game/runner/level/TrackFixture.h"

#include "game/runner/level/RailsController.h"
#include "game/runner/level/SwingController.h"

#include "engine/physics/BoxCollider.h"

namespace {

using namespace StudioZorvik;
using tracktest::ExpectNear;
using tracktest::Vector3;

// Hands the runner to a swing or a rail through the trigger methods, steps time, and checks who
// parents the runner and whether it may move. On contact the carrier takes over the transform and
// the body; on release it must give back the parent, the movement and the body's state. A ride
// uses the carrier up until its object is disabled and enabled again, as pooling does. The
// factories wire everything under an inactive object, so the controllers wake with complete links.
class SwingRailTest : public tracktest::TrackTest {
protected:
    SwingController* MakeSwing(float endZ) {
        engine::SceneObject* o = engine::SceneObject::Create("Swing");
        o->GetTransform()->SetPosition(Vector3(0, 0, 100));
        o->SetActive(false);
        auto* swing = o->AddComponent<SwingController>();
        auto* trigger = o->AddComponent<engine::BoxCollider>();
        trigger->SetIsTrigger(true);
        engine::SceneObject* pivot = engine::SceneObject::Create("Pivot", o->GetTransform());
        auto* pivotRb = pivot->AddComponent<engine::Rigidbody>();
        // Without gravity the pivot does not sink while it waits for the runner.
        pivotRb->SetUseGravity(false);
        engine::SceneObject* seat = engine::SceneObject::Create("Seat", pivot->GetTransform());
        engine::SceneObject* sit = engine::SceneObject::Create("SitPoint", seat->GetTransform());
        swing->_triggerCollider = trigger;
        swing->pivotRb = pivotRb;
        swing->seat = seat;
        swing->sitPoint = sit->GetTransform();
        swing->cylinderObject = engine::SceneObject::Create("Rope", pivot->GetTransform());
        swing->endPoint = engine::SceneObject::Create("End", o->GetTransform())->GetTransform();
        // The end is local to the swing at z 100, so an endZ of 5 puts it at 105.
        swing->endPoint->SetLocalPosition(Vector3(0, 0, endZ));
        o->SetActive(true);
        return swing;
    }
};

TEST_F(SwingRailTest, ASwingSeatsTheRunnerCarriesItToTheEndAndThrowsItOff) {
    engine::SceneObject* runner = MakeRunner(Vector3(0, 0, 100));
    SwingController* swing = MakeSwing(5);
    std::vector<engine::Collider*> touched;
    // The handler is kept in a variable because the same object is needed to unsubscribe it at the
    // end.
    ZorvikHandler<engine::Collider*> onSwing([&](engine::Collider* c) { touched.push_back(c); }, "Swing");
    PlayerController::OnPlayerTouchedSwing += onSwing;
    swing->OnTriggerEnter(capsule_);
    // The event reports the swing's own trigger, not the runner's capsule that was passed in.
    EXPECT_EQ(touched, std::vector<engine::Collider*>{swing->_triggerCollider.Get()});
    EXPECT_EQ(runner->Tag(), Felmora::FelUtil::UNTAGGED) << "track triggers ignore the seated runner";
    EXPECT_EQ(runner->GetTransform()->Parent(), swing->sitPoint.Get());
    EXPECT_FALSE(movement_->CanMove());
    EXPECT_TRUE(body_->IsKinematic());
    // A second contact during the ride must neither seat the runner again nor raise the event
    // again.
    swing->OnTriggerEnter(capsule_);
    EXPECT_EQ(touched.size(), 1u);

    Step(Frames(0.12f));
    EXPECT_TRUE(swing->playerSit);
    // Once seated, the runner is held 1 above the sit point, whatever its height was at the
    // contact.
    ExpectNear(runner->GetTransform()->LocalPosition(), Vector3(0, 1, 0));
    // Pivot at z 100 travels at the running speed 10 to the end at 105; the seat is within 1 at 104.
    Step(Frames(0.3f));
    // About 0.3 s of travel brings the pivot to 103, short of 104; the next 0.2 s adds 2 and
    // passes it.
    EXPECT_TRUE(swing->playerSit);
    Step(Frames(0.2f));
    EXPECT_FALSE(swing->playerSit);
    EXPECT_TRUE(swing->playerLeft);
    EXPECT_EQ(runner->Tag(), Felmora::FelUtil::PLAYER);
    EXPECT_EQ(runner->GetTransform()->Parent(), nullptr);
    EXPECT_FALSE(body_->IsKinematic());
    EXPECT_FALSE(swing->seat->ActiveSelf()) << "the seat is gone after the ride";
    // The throw frees the body at once but the movement only later, so running does not cut the
    // flight short.
    EXPECT_FALSE(movement_->CanMove());
    Step(Frames(0.32f));
    EXPECT_TRUE(movement_->CanMove()) << "runs again 0.3 s after the throw";
    // The event is static and the handler refers to a local vector, so it must be removed before
    // the test returns.
    PlayerController::OnPlayerTouchedSwing -= onSwing;
}

TEST_F(SwingRailTest, ASwingDisabledUnderTheRunnerLetsItGoAndIsReadyAfterTheNextEnable) {
    engine::SceneObject* runner = MakeRunner(Vector3(0, 0, 100));
    // The end is 50 away and 0.2 s covers 2 at most, so the ride is surely under way when the
    // swing is disabled.
    SwingController* swing = MakeSwing(50);
    swing->OnTriggerEnter(capsule_);
    Step(Frames(0.2f));
    swing->GetSceneObject()->SetActive(false);
    EXPECT_EQ(runner->GetTransform()->Parent(), nullptr);
    EXPECT_TRUE(runner->ActiveInHierarchy());
    // The tag has to come back too, or track triggers would go on ignoring the runner.
    EXPECT_EQ(runner->Tag(), Felmora::FelUtil::PLAYER);
    swing->GetSceneObject()->SetActive(true);
    EXPECT_FALSE(swing->playerLeft);
    EXPECT_TRUE(swing->seat->ActiveSelf());
}

TEST_F(SwingRailTest, ReverseAreasFlipTheSwingSteering) {
    SwingController* swing = MakeSwing(5);
    // The swing listens to a static event, so it flips without a runner and with a null collider.
    // Each event toggles the flag, so two of them cancel out.
    PlayerController::OnPlayerTouchedReverseArea.Invoke(nullptr);
    EXPECT_TRUE(swing->_isReserveInputActive);
    PlayerController::OnPlayerTouchedReverseArea.Invoke(nullptr);
    EXPECT_FALSE(swing->_isReserveInputActive);
}

// Takes the runner helpers from the swing tests and adds only the rail factory.
class RailTest : public SwingRailTest {
protected:
    RailsController* MakeRail() {
        engine::SceneObject* o = engine::SceneObject::Create("Rail");
        o->GetTransform()->SetPosition(Vector3(0, 8, 0));
        o->SetActive(false);
        auto* zone = o->AddComponent<engine::BoxCollider>();
        zone->SetIsTrigger(true);
        auto* rail = o->AddComponent<RailsController>();
        engine::SceneObject* holder = engine::SceneObject::Create("Holder", o->GetTransform());
        auto* rb = holder->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        // A kinematic holder is moved by the controller alone; no force or contact pushes it.
        rb->SetIsKinematic(true);
        // No field refers to these two; the controller can reach them only as children of the
        // holder.
        engine::SceneObject::Create("Left", holder->GetTransform());
        engine::SceneObject::Create("Right", holder->GetTransform());
        rail->collidersParent = holder;
        // The point hangs under the rail and not under the holder, so it has to be moved along
        // during the ride.
        rail->playerPoint = engine::SceneObject::Create("PlayerPoint", o->GetTransform());
        o->SetActive(true);
        return rail;
    }
};

TEST_F(RailTest, ARailHangsTheRunnerUnderItsHolderAndDropsItWhenItLeaves) {
    engine::SceneObject* runner = MakeRunner(Vector3(0, 0, 0));
    // A known value is set first, so the release can be seen to restore the runner's own
    // constraints and not just clear the freeze.
    body_->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    RailsController* rail = MakeRail();
    Step();
    rail->OnTriggerEnter(capsule_);
    EXPECT_FALSE(movement_->CanMove());
    EXPECT_EQ(body_->Constraints(), engine::RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(runner->GetTransform()->Parent(), rail->playerPoint->GetTransform());
    EXPECT_EQ(rail->collidersParent->GetTransform()->Parent(), nullptr) << "the holder moves in the world";
    Step(Frames(0.52f));
    EXPECT_TRUE(rail->playerAttached);
    ExpectNear(runner->GetTransform()->LocalPosition(), Vector3(0, -5.5f, 0));
    const float z = rail->collidersParent->GetTransform()->Position().z;
    Step(Frames(0.5f));
    // Half a second at speed 10 is about 5 units; 3 leaves room for the frames.
    EXPECT_GT(rail->collidersParent->GetTransform()->Position().z, z + 3.0f)
        << "forward at the running speed";
    EXPECT_NEAR(rail->playerPoint->GetTransform()->Position().z,
                rail->collidersParent->GetTransform()->Position().z, 0.5f);

    rail->OnTriggerExit(capsule_);
    EXPECT_FALSE(rail->playerAttached);
    EXPECT_TRUE(movement_->CanMove());
    EXPECT_EQ(body_->Constraints(), engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(runner->GetTransform()->Parent(), nullptr);
    EXPECT_FALSE(rail->GetComponent<engine::BoxCollider>()->Enabled()) << "a rail works once per placement";
    // Calling the method directly bypasses the disabled zone, so the controller itself must refuse
    // a used rail.
    rail->OnTriggerEnter(capsule_);
    EXPECT_FALSE(rail->playerAttached);
    EXPECT_EQ(runner->GetTransform()->Parent(), nullptr);
}

TEST_F(RailTest, APooledRailPlacedAgainWorksWithItsHolderBack) {
    MakeRunner(Vector3(0, 0, 0));
    RailsController* rail = MakeRail();
    Step();
    rail->OnTriggerEnter(capsule_);
    Step(Frames(1.0f));
    rail->OnTriggerExit(capsule_);
    // The holder is a root object after the ride, so it does not follow the rail's own disabling
    // and enabling and has to be fetched back.
    rail->GetSceneObject()->SetActive(false);
    rail->GetSceneObject()->SetActive(true);
    engine::SceneObject* holder = rail->collidersParent.Get();
    ASSERT_NE(holder, nullptr) << "the holder is kept for the next placement";
    EXPECT_TRUE(holder->ActiveInHierarchy());
    EXPECT_EQ(holder->GetTransform()->Parent(), rail->GetTransform());
    // The holder travelled for a while in the world, so its local position must be reset, not only
    // its parent.
    ExpectNear(holder->GetTransform()->LocalPosition(), Vector3::Zero());
    EXPECT_TRUE(rail->GetComponent<engine::BoxCollider>()->Enabled());
    rail->OnTriggerEnter(capsule_);
    Step(Frames(0.52f));
    EXPECT_TRUE(rail->playerAttached);
}

TEST_F(RailTest, BunchCollidersTakeTheirWidthFromTheLongestStrand) {
    // The pairs fit index times 10 / 18, held between 0.5 and 10: 9 gives 5 and 1 gives 0.556,
    // while 0 is raised to 0.5 and 30, which would give 16.7, is cut to 10.
    const std::pair<int, float> cases[] = {{9, 5.0f}, {0, 0.5f}, {30, 10.0f}, {18, 10.0f}, {1, 0.5555556f}};
    for (auto [index, width] : cases)
        EXPECT_NEAR(RailsController::ColliderWidth(index), width, 1e-5f) << index;
}

} // namespace
