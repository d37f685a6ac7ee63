// Floor buttons and the motion objects they toggle.

#include "tests/game/runner/level/TrackFixture.h"

#include "game/runner/level/ActivaterButton.h"
#include "game/runner/level/DataCaptureMain.h"
#include "game/runner/level/MotionObjectDataCapture.h"
#include "game/runner/level/MotionsButtonActivatorDataCapture.h"
#include "game/runner/level/MovingRoad.h"
#include "game/runner/level/ObstacleControl.h"
#include "game/runner/level/ObstacleControlDataCapture.h"

#include "engine/physics/BoxCollider.h"

namespace {

using namespace StudioZorvik;
using tracktest::ExpectNear;
using tracktest::Vector3;

// Checks how floor buttons are bound to moving roads, and what a press, a re-enable or a captured
// record does to them. SetUp routes the TrackLinks hook to ActivaterButton::Bind, so a road's
// SetButtonData call ends in a button being made or reused in buttons_. The tests then press a
// button or apply a record, and step time to see which roads slide.
class MotionObjectTest : public tracktest::TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        TrackLinks::SetMotionObjectsButtonData = [this](const ButtonActivatorData& block,
                                                        MotionObjectBase* m) {
            // Bind receives a factory instead of a finished button, because a second object with a
            // known id must join the existing button rather than get its own.
            ActivaterButton::Bind(
                buttons_, [this] { return MakeButton(); }, block, m);
        };
    }

    ActivaterButton* MakeButton() {
        engine::SceneObject* o = engine::SceneObject::Create("Button" + std::to_string(buttons_.size()));
        o->SetTag(std::string(Felmora::FelUtil::ACTIVATER_BUTTON));
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        // The pad is a child, so the push animation can lower it while the collider on the parent
        // stays where it is.
        engine::SceneObject* pad = engine::SceneObject::Create("Pad", o->GetTransform());
        auto* button = o->AddComponent<ActivaterButton>();
        button->Collider = box;
        button->AnimatedObj = pad->GetTransform();
        // Below the pad's resting height of 0, so a push shows up as a negative local y.
        button->PushedDownLocalY = -0.1f;
        return button;
    }

    MovingRoad* MakeRoad(const std::string& name, bool stopped) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        // Kept inactive while it is put together, so the road is first enabled with its points,
        // curve and stopped flag in place.
        o->SetActive(false);
        auto* road = o->AddComponent<MovingRoad>();
        road->Road = engine::SceneObject::Create("Road", o->GetTransform())->GetTransform();
        road->StartPoint = engine::SceneObject::Create("Start", o->GetTransform())->GetTransform();
        road->EndPoint = engine::SceneObject::Create("End", o->GetTransform())->GetTransform();
        // The start stays at the local origin, so a linear curve carries the road's x from 0 to 4.
        road->EndPoint->SetLocalPosition(Vector3(4, 0, 0));
        road->RoadMovementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        road->IsStopped(stopped);
        o->SetActive(true);
        return road;
    }

    // Grows by one for each new button id bound, so index 0 is the button of the first id in a
    // test.
    std::vector<engine::Ref<ActivaterButton>> buttons_;
};

TEST_F(MotionObjectTest, ASharedButtonIdMakesOneButtonWhosePressSwapsStoppedAndRunningObjects) {
    MovingRoad* waiting = MakeRoad("Waiting", true);
    MovingRoad* running = MakeRoad("Running", false);
    waiting->SetButtonData(ButtonActivatorData{7, Vector3(1, 0, 5), Vector3(2, 2, 2)});
    // Same id but another place and scale. The first block has already placed the button, so it
    // stays at (1, 0, 5) with scale 2.
    running->SetButtonData(ButtonActivatorData{7, Vector3(9, 0, 9), Vector3(1, 1, 1)});
    ASSERT_EQ(buttons_.size(), 1u) << "one button per id";
    ActivaterButton* button = buttons_[0].Get();
    ExpectNear(button->GetTransform()->Position(), Vector3(1, 0, 5));
    ExpectNear(button->GetTransform()->LocalScale(), Vector3(2, 2, 2));
    ASSERT_EQ(button->BindedObjects.size(), 2u);

    Step(Frames(1.5f));
    EXPECT_FLOAT_EQ(waiting->Road->LocalPosition().x, 0.0f) << "a stopped road waits at its start";
    EXPECT_GT(running->Road->LocalPosition().x, 0.5f) << "a running road slides";

    // One press flips the stopped flag of each bound object: the waiting road starts and the
    // running one stops. The stopped road is back at x 0 at once, before any time is stepped.
    RunnerLinks::PressActivaterButton(button->Collider.Get());
    EXPECT_FALSE(waiting->IsStopped());
    EXPECT_TRUE(running->IsStopped());
    EXPECT_FLOAT_EQ(running->Road->LocalPosition().x, 0.0f) << "a stopped road goes back to its start";
    EXPECT_FALSE(button->Collider->Enabled()) << "the press disarms the button";
    Step(Frames(1.5f));
    EXPECT_GT(waiting->Road->LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(running->Road->LocalPosition().x, 0.0f);
    EXPECT_LT(button->AnimatedObj->LocalPosition().y, 0.0f) << "the pad went down";
}

TEST_F(MotionObjectTest, AMissingOrZeroButtonIdKeepsTheBlockAndBindsNothing) {
    MovingRoad* road = MakeRoad("Road", true);
    // Id 0 means no button, yet the block itself is stored. Of the two zero-id blocks the later
    // one wins, so the position ends as (4, 5, 6).
    road->SetButtonData(ButtonActivatorData{0, Vector3(1, 2, 3), Vector3::One()});
    road->SetButtonData(std::nullopt);
    road->SetButtonData(ButtonActivatorData{0, Vector3(4, 5, 6), Vector3::One()});
    EXPECT_TRUE(buttons_.empty());
    ASSERT_TRUE(road->ButtonActivatorData.has_value());
    ExpectNear(road->ButtonActivatorData->Position, Vector3(4, 5, 6));
}

TEST_F(MotionObjectTest, APressedButtonIsArmedAgainByAReEnable) {
    MovingRoad* road = MakeRoad("Road", true);
    road->SetButtonData(ButtonActivatorData{3, Vector3::Zero(), Vector3::One()});
    ActivaterButton* button = buttons_.at(0).Get();
    button->ButtonPushed();
    // Gives the pad time to move, so the height of 0 checked below is the work of the re-enable.
    Step(Frames(0.5f));
    button->GetSceneObject()->SetActive(false);
    button->GetSceneObject()->SetActive(true);
    EXPECT_TRUE(button->Collider->Enabled());
    EXPECT_FLOAT_EQ(button->AnimatedObj->LocalPosition().y, 0.0f);
}

TEST_F(MotionObjectTest, ARecordWritesMotionValuesBeforeBindingAndFillsOnlyTheControlsItHas) {
    MovingRoad* road = MakeRoad("Road", false);
    engine::SceneObject* o = road->GetSceneObject();
    auto* info = o->AddComponent<DataCapturePrefabInfo>();
    o->AddComponent<MotionObjectDataCapture>()->MotionObjectBase = road;
    o->AddComponent<MotionsButtonActivatorDataCapture>()->MotionObjects = {road};
    auto* controls = o->AddComponent<ObstacleControlDataCapture>();
    auto* first = engine::SceneObject::Create("A", o->GetTransform())->AddComponent<ObstacleControl>();
    auto* second = engine::SceneObject::Create("B", o->GetTransform())->AddComponent<ObstacleControl>();
    // Differs from the record's 4, so an unwanted write to this control would show.
    second->movementRange = 9;
    controls->ObstacleControls = {first, second};
    // Holds the stopped flag as seen at the moment of binding. The road is built running and the
    // record stops it, so a true here proves that the motion values were written first.
    std::vector<bool> stoppedWhenBound;
    // Replaces the hook from SetUp but still forwards to Bind, so the button is really made and
    // can be read back later.
    TrackLinks::SetMotionObjectsButtonData = [&](const ButtonActivatorData& block, MotionObjectBase* m) {
        stoppedWhenBound.push_back(m->IsStopped());
        ActivaterButton::Bind(
            buttons_, [this] { return MakeButton(); }, block, m);
    };
    CapturedData record;
    // The values are the delay, the duration and the stopped flag, followed by a number this test
    // leaves at 0.
    record.MovingRoadData = MotionObjectData{0.5f, 6, true, 0};
    record.ButtonActivatorData = ButtonActivatorData{5, Vector3(0, 0, 3), Vector3::One()};
    ObstacleControlData block;
    block.movementRange = 4;
    // One block for two controls: the first takes range 4 and the second keeps its 9.
    record.ObstacleControlsData = ObstacleControlsData{{block}};
    DataCaptureMain::SetObjectData(record, *info);
    EXPECT_EQ(stoppedWhenBound, std::vector<bool>{true}) << "bound with its final stopped flag";
    EXPECT_FLOAT_EQ(road->Duration(), 6.0f);
    EXPECT_FLOAT_EQ(road->Delay(), 0.5f);
    EXPECT_EQ(buttons_.size(), 1u);
    EXPECT_FLOAT_EQ(first->movementRange, 4.0f);
    EXPECT_FLOAT_EQ(second->movementRange, 9.0f) << "a shorter record leaves the extra control";
    // Capturing reads the live controls and not the applied record, so two control entries come
    // back although only one was written.
    const CapturedData back = DataCaptureMain::GetObjectData(*info);
    ASSERT_TRUE(back.MovingRoadData && back.ButtonActivatorData && back.ObstacleControlsData);
    EXPECT_EQ(back.ButtonActivatorData->ButtonID, 5);
    EXPECT_EQ(back.ObstacleControlsData->ObstacleControlDatas.size(), 2u);
}

} // namespace
