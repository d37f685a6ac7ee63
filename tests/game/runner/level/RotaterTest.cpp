// The level rotater turns the level around the runner to the heading it names.

#include "tests/game/runner/level/TrackFixture.h"

#include "game/runner/level/LevelRotater.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/SpringBone.h"

#include <cmath>

namespace {

using namespace StudioZorvik;
using tracktest::ExpectNear;
using tracktest::Vector3;

/// Heading about the vertical axis in (-180, 180].
float Heading(const engine::Transform* t) {
    // With x first, the angle is measured from the z axis: forward along +z gives 0, along +x
    // gives 90 and along -x gives -90.
    const Vector3 f = t->Forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

// The tests share a small level of world, level, pivot and marker, and read the result of a turn
// from the level's heading and the marker's place.
class RotaterTest : public tracktest::TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        world_ = engine::SceneObject::Create("World");
        level_ = engine::SceneObject::Create("Level", world_->GetTransform());
        pivot_ = engine::SceneObject::Create("RotationPivot", level_->GetTransform());
        // The road colliders have no parent, so a turn of the level does not carry them along;
        // only the rotater moves them.
        colliders_ = engine::SceneObject::Create("RoadColliders");
        marker_ = engine::SceneObject::Create("Marker", level_->GetTransform());
        marker_->GetTransform()->SetPosition(Vector3(0, 0, 20));
        // A rotater finds the level, its pivot and the road colliders through these links, so they
        // are set before one is made.
        TrackLinks::LevelParent = [this] { return level_; };
        TrackLinks::LevelRotationPivot = [this] { return pivot_; };
        TrackLinks::RoadColliders = [this] { return colliders_; };
    }

    LevelRotater* MakeRotater(LevelRotationDirection direction, float z) {
        // A rotater starts as a child of the level and would swing with it, so it has to leave the
        // level before its own turn.
        engine::SceneObject* o = engine::SceneObject::Create("Rotater", level_->GetTransform());
        o->GetTransform()->SetPosition(Vector3(0, 0, z));
        o->SetActive(false);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetCenter(Vector3(0, -100, 0)); // out of reach: contacts are handed over by the test
        engine::SceneObject* effector = engine::SceneObject::Create("Effector", o->GetTransform());
        // The radius starts at 5, so the 0 seen after the first steps must have been set by the
        // rotater.
        effector->AddComponent<engine::SpringEffector>(5.0f);
        auto* rotater = o->AddComponent<LevelRotater>();
        rotater->roadColliderPoint = engine::SceneObject::Create("ColliderPoint", o->GetTransform());
        // The point lies 3 to the side, so moved road colliders can be told from ones left at x 0.
        rotater->roadColliderPoint->GetTransform()->SetLocalPosition(Vector3(3, 0, 0));
        // The direction is given before the rotater is enabled, as a level record would be.
        rotater->SetData(RotationPointData{direction});
        o->SetActive(true);
        return rotater;
    }

    engine::SceneObject* world_ = nullptr;
    engine::SceneObject* level_ = nullptr;
    engine::SceneObject* pivot_ = nullptr;
    engine::SceneObject* colliders_ = nullptr;
    engine::SceneObject* marker_ = nullptr;
};

TEST_F(RotaterTest, TheLevelTurnsAboutTheRunnerToTheHeadingOfEachRotater) {
    engine::SceneObject* runner = MakeRunner(Vector3(0, 0, 10));
    // Both rotaters stand where the runner stands, so turns about the runner leave the second one
    // in place.
    LevelRotater* right = MakeRotater(LevelRotationDirection::right, 10);
    LevelRotater* left = MakeRotater(LevelRotationDirection::left, 10);
    Step(3); // the rotaters look the level up 0.04 s after they are enabled
    ASSERT_EQ(right->effector->Radius(), 0.0f);

    right->OnTriggerEnter(capsule_);
    EXPECT_FALSE(movement_->CanSteer()) << "steering is locked during the turn";
    EXPECT_EQ(right->effector->Radius(), 20.0f);
    EXPECT_EQ(right->GetTransform()->Parent(), nullptr) << "the rotater stays where it is";
    Step(Frames(0.32f));
    // The level turns opposite to the runner's corner: a right turn takes it to -90. The marker's
    // offset from the runner, (0, 0, 10), becomes (-10, 0, 0), which added to the runner's place
    // gives (-10, 0, 10).
    EXPECT_NEAR(Heading(level_->GetTransform()), -90.0f, 0.5f);
    // The marker 10 ahead of the runner now lies 10 to its left.
    ExpectNear(marker_->GetTransform()->Position(), Vector3(-10, 0, 10), 1e-2f);
    EXPECT_TRUE(movement_->CanSteer());
    EXPECT_EQ(level_->GetTransform()->Parent(), world_->GetTransform())
        << "the level is back under its parent";
    EXPECT_EQ(pivot_->GetTransform()->Parent(), level_->GetTransform());
    EXPECT_NEAR(colliders_->GetTransform()->Position().x,
                right->roadColliderPoint->GetTransform()->Position().x, 1e-3f);
    // The effector stays wide beyond the turn itself and is closed by 0.54 s after the contact.
    Step(Frames(0.22f));
    EXPECT_EQ(right->effector->Radius(), 0.0f);

    // Directions name absolute headings: from -90 the level turns by +90 to reach 0, not by a
    // fixed step.
    left->OnTriggerEnter(capsule_);
    Step(Frames(0.32f));
    EXPECT_NEAR(Heading(level_->GetTransform()), 0.0f, 0.5f) << "left is straight ahead again";
    (void)runner;
}

TEST_F(RotaterTest, UpLeftTurnsToPlusNinetyAndLeftAtHeadingZeroKeepsTheLevel) {
    MakeRunner(Vector3(0, 0, 10));
    LevelRotater* straight = MakeRotater(LevelRotationDirection::left, 10);
    LevelRotater* upLeft = MakeRotater(LevelRotationDirection::upLeft, 10);
    Step(3);
    straight->OnTriggerEnter(capsule_);
    // Even with no angle left to turn, the contact locks the steering for the usual time.
    EXPECT_FALSE(movement_->CanSteer());
    Step(Frames(0.32f));
    EXPECT_NEAR(Heading(level_->GetTransform()), 0.0f, 0.5f);
    EXPECT_TRUE(movement_->CanSteer());
    // The rotater is at x 0 and its point 3 to the side, so the colliders land at 3.
    EXPECT_NEAR(colliders_->GetTransform()->Position().x, 3.0f, 1e-3f) << "the colliders still move";

    upLeft->OnTriggerEnter(capsule_);
    Step(Frames(0.32f));
    EXPECT_NEAR(Heading(level_->GetTransform()), 90.0f, 0.5f);
}

TEST_F(RotaterTest, ASpentRotaterIgnoresContactsUntilItIsPlacedAgain) {
    MakeRunner(Vector3(0, 0, 10));
    LevelRotater* rotater = MakeRotater(LevelRotationDirection::right, 10);
    Step(3);
    rotater->OnTriggerEnter(capsule_);
    Step(Frames(0.32f));
    EXPECT_TRUE(rotater->isRotated);
    EXPECT_FALSE(rotater->trigger->Enabled());
    // The next level puts the level back straight; a second contact changes nothing.
    level_->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    // An armed rotater would take the level from 0 back to -90, so a heading that stays 0 shows
    // the contact was ignored. The test calls the method directly, so the disabled collider alone
    // cannot stop it.
    rotater->OnTriggerEnter(capsule_);
    Step(Frames(0.32f));
    EXPECT_NEAR(Heading(level_->GetTransform()), 0.0f, 0.5f);

    // Disabling and enabling is what a pooled object goes through between two placements.
    rotater->GetSceneObject()->SetActive(false);
    rotater->GetSceneObject()->SetActive(true);
    EXPECT_FALSE(rotater->isRotated) << "a pooled rotater placed again is armed";
    EXPECT_TRUE(rotater->trigger->Enabled());
    // The level is looked up anew after each enable, so the rotater needs these frames before its
    // next contact.
    Step(3);
    rotater->OnTriggerEnter(capsule_);
    Step(Frames(0.32f));
    EXPECT_NEAR(Heading(level_->GetTransform()), -90.0f, 0.5f);
}

TEST_F(RotaterTest, DirectionsKeepTheirStoredValues) {
    const std::pair<LevelRotationDirection, float> cases[] = {{LevelRotationDirection::right, -90},
                                                              {LevelRotationDirection::left, 0},
                                                              {LevelRotationDirection::upLeft, 90}};
    // One rotater serves all the cases, so SetData must also replace the direction of a rotater
    // already enabled.
    LevelRotater* r = MakeRotater(LevelRotationDirection::left, 10);
    for (auto [direction, heading] : cases) {
        r->SetData(RotationPointData{direction});
        EXPECT_EQ(r->GetData().direction, direction);
        EXPECT_FLOAT_EQ(r->TargetHeading(), heading);
    }
    // The number is checked apart from the headings: renumbering the enumerators would pass the
    // loop above but change the meaning of stored records.
    EXPECT_EQ(static_cast<int>(LevelRotationDirection::right), -1);
}

} // namespace
