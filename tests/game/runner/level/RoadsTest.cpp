// Moving roads carry the runner; puzzle tiles break on their timeline.

#include "tests/game/runner/level/TrackFixture.h"

#include "game/runner/level/MovingRoad.h"
#include "game/runner/level/MovingRoadTrigger.h"
#include "game/runner/level/PuzzleRoad.h"
#include "game/runner/level/PuzzleRoadPiece.h"
#include "game/runner/level/PuzzleRoadTrigger.h"

#include "engine/haptics/Haptics.h"
#include "engine/physics/BoxCollider.h"

namespace {

using namespace StudioZorvik;
using tracktest::Vector3;

// Builds moving roads and puzzle tiles in code and drives them with stepped time and with contacts
// the tests hand to the triggers themselves. Each factory wires its parts while the parent object
// is inactive and enables it last, so a component never wakes with half of its links. The timeline
// tests list moments counted from one start and step only the difference between neighbours. The
// ride tests follow the runner's transform parent, which a trigger sets on enter and clears on
// exit or when the road is disabled.
class RoadsTest : public tracktest::TrackTest {
protected:
    MovingRoad* MakeRoad(const std::string& name, float z) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->GetTransform()->SetPosition(Vector3(0, 0, z));
        o->SetActive(false);
        auto* road = o->AddComponent<MovingRoad>();
        // The sliding part is a child, so the road object keeps its place and the slide can be
        // read from the part's local x.
        engine::SceneObject* part = engine::SceneObject::Create("Road", o->GetTransform());
        road->Road = part->GetTransform();
        road->StartPoint = engine::SceneObject::Create("Start", o->GetTransform())->GetTransform();
        road->EndPoint = engine::SceneObject::Create("End", o->GetTransform())->GetTransform();
        // Start stays at the local origin, so the slide runs from x 0 to 4 whatever z the road was
        // given.
        road->EndPoint->SetLocalPosition(Vector3(4, 0, 0));
        // With a linear curve position is proportional to time: 1 s into the 2 s slide is half of
        // 4, so x is 2.
        road->RoadMovementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        // The trigger sits on the sliding part, which is why the tests fetch it through road->Road
        // and not from the road object.
        auto* trigger = part->AddComponent<MovingRoadTrigger>();
        trigger->Road = part->GetTransform();
        o->SetActive(true);
        return road;
    }
};

TEST_F(RoadsTest, AMovingRoadRestsSlidesRestsAndSlidesBack) {
    MovingRoad* road = MakeRoad("Moving", 0);
    Step(1); // the 0.02 s start
    struct Sample {
        float at; // seconds after the start
        float x;
    };
    // Defaults: rest 0.5 s, slide 2 s, rest 0.5 s, slide 2 s back; linear slides here.
    const Sample samples[] = {{0.4f, 0}, {1.5f, 2}, {2.5f, 4}, {2.9f, 4}, {4.0f, 2}, {5.0f, 0}, {6.5f, 2}};
    // Traced samples: 1.5 s is 0.5 of rest plus 1 s of slide, so x is 2; 2.9 s falls in the rest
    // from 2.5 to 3.0 s; 6.5 s is 1.5 s into the second 5 s cycle, so x is 2 again.
    float now = 0;
    for (const Sample& s : samples) {
        Step(Frames(s.at - now));
        now = s.at;
        SCOPED_TRACE(s.at);
        // The road moves 2 units a second, or 0.04 in a 0.02 s frame, so the tolerance covers one
        // frame of lag.
        EXPECT_NEAR(road->Road->LocalPosition().x, s.x, 0.05f);
    }
}

TEST_F(RoadsTest, TheRunnerRidesOneRoadAndIsHandedToTheNext) {
    engine::SceneObject* runner = MakeRunner(Vector3(0, 0, -50));
    MovingRoad* first = MakeRoad("First", 0);
    MovingRoad* second = MakeRoad("Second", 10);
    auto* a = first->Road->GetSceneObject()->GetComponent<MovingRoadTrigger>();
    auto* b = second->Road->GetSceneObject()->GetComponent<MovingRoadTrigger>();
    // At 1.5 s both roads are in the middle of their first slide, which lasts until 2.5 s, so the
    // next half second is all movement.
    Step(Frames(1.5f));

    a->OnTriggerEnter(capsule_);
    EXPECT_EQ(runner->GetTransform()->Parent(), first->Road.Get());
    const float x = runner->GetTransform()->Position().x;
    Step(Frames(0.5f));
    // Half a second of sliding is about 1 unit; asking for more than half of that leaves room for
    // frame rounding.
    EXPECT_GT(runner->GetTransform()->Position().x, x + 0.5f) << "carried along";

    // The second road is entered before the first is left, so the late exit must not undo the
    // newer parent.
    b->OnTriggerEnter(capsule_);
    a->OnTriggerExit(capsule_);
    EXPECT_EQ(runner->GetTransform()->Parent(), second->Road.Get()) << "leaving the first changes nothing";
    // The flag is shared by all the triggers, so the first road's exit may not clear it while the
    // second still carries the runner.
    EXPECT_TRUE(MovingRoadTrigger::PlayerIsInMovingRoad);

    b->OnTriggerExit(capsule_);
    EXPECT_EQ(runner->GetTransform()->Parent(), nullptr);
    EXPECT_FALSE(MovingRoadTrigger::PlayerIsInMovingRoad);
    EXPECT_FALSE(RunnerLinks::PlayerIsInMovingRoad) << "the movement reads the same flag";
}

TEST_F(RoadsTest, AClearedRoadLetsItsRiderGo) {
    engine::SceneObject* runner = MakeRunner(Vector3(0, 0, -50));
    MovingRoad* road = MakeRoad("Moving", 0);
    road->Road->GetSceneObject()->GetComponent<MovingRoadTrigger>()->OnTriggerEnter(capsule_);
    road->GetSceneObject()->SetActive(false);
    EXPECT_EQ(runner->GetTransform()->Parent(), nullptr);
    // A child of an inactive object is inactive in the hierarchy, so this fails if the runner went
    // down with the road.
    EXPECT_TRUE(runner->ActiveInHierarchy());
}

class PuzzleTest : public tracktest::TrackTest {
protected:
    PuzzleRoad* MakePuzzle(int tiles) {
        engine::SceneObject* o = engine::SceneObject::Create("Puzzle");
        o->SetActive(false);
        auto* road = o->AddComponent<PuzzleRoad>();
        road->WaitAfterFallDuration = 1.0f;
        road->FakeFallBeforeDuration = 0.4f;
        for (int i = 0; i < tiles; ++i) {
            engine::SceneObject* tile =
                engine::SceneObject::Create("Tile" + std::to_string(i), o->GetTransform());
            auto* piece = tile->AddComponent<PuzzleRoadPiece>();
            // The links run both ways: a tile knows its road and its trigger, and the trigger
            // knows its tile.
            piece->PuzzleRoad = road;
            piece->Collider = tile->AddComponent<engine::BoxCollider>();
            piece->FracturedRoad = engine::SceneObject::Create("Fractured", tile->GetTransform());
            piece->DefaultRoad = engine::SceneObject::Create("Default", tile->GetTransform());
            engine::SceneObject* step = engine::SceneObject::Create("Trigger", tile->GetTransform());
            piece->PuzzleRoadTrigger = step->AddComponent<PuzzleRoadTrigger>();
            piece->PuzzleRoadTrigger->PuzzleRoadPiece = piece;
            road->PuzzleRoadPieces.push_back(piece);
        }
        // One flag per tile, all false, so the list already matches the tiles when the road is
        // enabled.
        road->IsTriggeringDownList.assign(static_cast<size_t>(tiles), false);
        o->SetActive(true);
        return road;
    }
};

TEST_F(PuzzleTest, ACrackedTileBreaksOnItsTimelineAndASolidOneHasNoTrigger) {
    MakeRunner(Vector3(0, 0, -50));
    PuzzleRoad* road = MakePuzzle(2);
    road->SetTriggerList({true, false});
    PuzzleRoadPiece* cracked = road->PuzzleRoadPieces[0];
    PuzzleRoadPiece* solid = road->PuzzleRoadPieces[1];
    EXPECT_TRUE(cracked->FracturedRoad->ActiveSelf());
    EXPECT_FALSE(cracked->DefaultRoad->ActiveSelf());
    EXPECT_FALSE(solid->PuzzleRoadTrigger->GetSceneObject()->ActiveSelf()) << "a solid tile never breaks";
    EXPECT_TRUE(solid->DefaultRoad->ActiveSelf());

    // The record is global, so it is emptied to count only the pulses of this break.
    engine::Haptics::ClearRecord();
    cracked->PuzzleRoadTrigger->OnTriggerEnter(capsule_);
    EXPECT_FALSE(cracked->PuzzleRoadTrigger->GetSceneObject()->ActiveSelf()) << "breaks once";
    struct Sample {
        float at;
        bool floor;
        bool shown;
        size_t haptics;
    };
    const Sample samples[] = {{0.5f, true, true, 0},   {0.7f, true, true, 1},   {0.96f, true, true, 1},
                              {1.06f, false, true, 1}, {1.86f, false, true, 1}, {1.96f, false, false, 1}};
    // The samples bracket each change: the pulse comes between 0.5 and 0.7 s, the floor goes
    // between 0.96 and 1.06 s, and the tile vanishes between 1.86 and 1.96 s.
    float now = 0;
    for (const Sample& s : samples) {
        Step(Frames(s.at - now));
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(cracked->Collider->Enabled(), s.floor);
        EXPECT_EQ(cracked->GetSceneObject()->ActiveSelf(), s.shown);
        EXPECT_EQ(engine::Haptics::Played().size(), s.haptics) << "the soft pulse when the break shows";
    }

    // The tile is itself inactive by now, so enabling the parent alone would not show it; the road
    // has to switch it on again.
    road->GetSceneObject()->SetActive(false);
    road->GetSceneObject()->SetActive(true);
    EXPECT_TRUE(cracked->GetSceneObject()->ActiveSelf()) << "re-enabling restores fallen tiles";
    EXPECT_TRUE(cracked->Collider->Enabled());
    EXPECT_TRUE(cracked->PuzzleRoadTrigger->GetSceneObject()->ActiveSelf());
}

TEST_F(PuzzleTest, TilesWithoutAFlagStaySolid) {
    PuzzleRoad* road = MakePuzzle(3);
    // One flag for three tiles: the missing entries count as false.
    road->SetTriggerList({true});
    EXPECT_TRUE(road->PuzzleRoadPieces[0]->IsTriggeringDown);
    EXPECT_FALSE(road->PuzzleRoadPieces[1]->IsTriggeringDown);
    EXPECT_FALSE(road->PuzzleRoadPieces[2]->PuzzleRoadTrigger->GetSceneObject()->ActiveSelf());
}

} // namespace
