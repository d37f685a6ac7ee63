// Capturing placed objects into records and applying records to instances.

#include "game/runner/level/BoxColliderDataCapture.h"
#include "game/runner/level/ContentActivenessDataCapture.h"
#include "game/runner/level/DataCaptureMain.h"
#include "game/runner/level/FailColliderChildDataCapture.h"
#include "game/runner/level/TransformDataCapture.h"

#include "engine/core/Core.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using namespace StudioZorvik;
using engine::Vector3;

struct DataCaptureTest : ::testing::Test {
    void SetUp() override { engine::Log::SetStderr(false); }
    // Overwrites info and capture on each call, so they refer to the object placed last. A test
    // that still needs the earlier object's record has to capture it before placing another.
    engine::SceneObject* Placed(const std::string& name, engine::Transform* parent = nullptr) {
        engine::SceneObject* o = engine::SceneObject::Create(name, parent);
        info = o->AddComponent<DataCapturePrefabInfo>();
        info->PrefabId = 7;
        capture = o->AddComponent<TransformDataCapture>();
        return o;
    }
    engine::Engine eng;
    DataCapturePrefabInfo* info = nullptr;
    TransformDataCapture* capture = nullptr;
};

TEST_F(DataCaptureTest, TransformCaptureHalvesScaleUnderARoadAndApplyHonoursTheCacheFlags) {
    engine::SceneObject* road = engine::SceneObject::Create("Road");
    engine::SceneObject* o = Placed("Saw", road->GetTransform());
    // Under the road parent a scale of 2 is recorded as 1, half of it.
    o->GetTransform()->SetLocalScale({2, 2, 2});
    o->GetTransform()->SetPosition({1, 3, 9});
    eng.Step(0.01f);
    eng.Step(0.02f); // the wake-up position is read 0.02 s after the enable
    // The wake-up reading was taken at y = 3, so raising the object to 3.5 makes the recorded
    // offset 0.5.
    o->GetTransform()->SetPosition({1, 3.5f, 9});
    CapturedData d = DataCaptureMain::GetObjectData(*info);
    EXPECT_EQ(d.PrefabID, 7);
    ASSERT_TRUE(d.TransformData.has_value());
    EXPECT_EQ(d.TransformData->Scale, Vector3(1, 1, 1));
    EXPECT_NEAR(d.TransformData->YOffset, 0.5f, 1e-5f);
    EXPECT_FALSE(d.BoxColliderData.has_value()) << "no box collider component, no block";

    // From here on info and capture belong to this object, so the record taken from the saw is
    // applied to a different one.
    engine::SceneObject* fresh = Placed("Fresh");
    fresh->GetTransform()->SetPosition({4, 4, 4});
    d.TransformData->CachePosition = false;
    DataCaptureMain::SetObjectData(d, *info);
    EXPECT_EQ(fresh->GetTransform()->Position(), Vector3(4, 4, 4)) << "an uncached position stays";
    EXPECT_EQ(fresh->GetTransform()->LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(capture->AwakePosition(), Vector3(4, 4, 4)) << "the apply replaces the wake-up reading";
    // This step goes past the 0.02 s delay of the wake-up reading, which has to leave the applied
    // value in place.
    eng.Step(0.03f);
    EXPECT_EQ(capture->AwakePosition(), Vector3(4, 4, 4));
}

// Keeps the scale to itself and leaves the transform alone, so a test can tell which of the two
// ways an apply went.
struct StretchScale : engine::Component, ICustomScale {
    Vector3 scale{1, 1, 1};
    void SetScale(Vector3 s) override { scale = s; }
    Vector3 GetScale() const override { return scale; }
};

// A pooled piece is placed again and again: its custom scale is found again when its components change.
TEST_F(DataCaptureTest, ScaleGoesThroughTheCustomScaleTheObjectHasAtEachApply) {
    engine::SceneObject* o = Placed("Guillotine");
    CapturedData d;
    d.TransformData = TransformData{};
    // With position and rotation left out, the scale is what an apply changes here.
    d.TransformData->CachePosition = d.TransformData->CacheRotation = false;
    auto apply = [&](float s) {
        d.TransformData->Scale = {s, s, s};
        DataCaptureMain::SetObjectData(d, *info);
    };
    apply(2);
    EXPECT_EQ(o->GetTransform()->LocalScale(), Vector3(2, 2, 2)) << "no custom scale yet";
    auto* custom = o->AddComponent<StretchScale>();
    apply(3);
    EXPECT_EQ(custom->scale, Vector3(3, 3, 3));
    // The transform still has the 2 from the first apply. Had the 3 gone to both places, the piece
    // would be scaled twice.
    EXPECT_EQ(o->GetTransform()->LocalScale(), Vector3(2, 2, 2));
    engine::Object::Destroy(custom);
    // A frame runs after Destroy() so that the component is gone from the object before the next
    // apply looks for it.
    eng.Step(0.01f);
    apply(4);
    EXPECT_EQ(o->GetTransform()->LocalScale(), Vector3(4, 4, 4)) << "the custom scale is gone";
}

TEST_F(DataCaptureTest, ContentFlagsApplyAsFarAsBothListsReach) {
    engine::SceneObject* o = Placed("Prop");
    auto* content = o->AddComponent<ContentActivenessDataCapture>();
    for (int i = 0; i < 3; ++i)
        content->Contents.push_back(engine::SceneObject::Create("C" + std::to_string(i), o->GetTransform()));
    // Hidden beforehand, so the first case can show that a content without a flag is switched on
    // and not left as it was.
    content->Contents[2]->SetActive(false);
    struct Case {
        std::vector<bool> flags;
        std::vector<bool> shown;
    };
    // One flag for three contents hides the first and shows the other two. Of five flags the last
    // two are ignored. An empty list shows the contents that the case before had hidden.
    for (const Case& c : std::vector<Case>{{{false}, {false, true, true}},
                                           {{true, false, false, true, false}, {true, false, false}},
                                           {{}, {true, true, true}}}) {
        CapturedData d;
        d.ContentData = ContentData{c.flags};
        DataCaptureMain::SetObjectData(d, *info);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(content->Contents[i]->ActiveSelf(), c.shown[i]) << "content " << i;
    }
    // The capture gives one flag per content, three here, whatever the length of the list applied
    // last.
    EXPECT_EQ(DataCaptureMain::GetObjectData(*info).ContentData->Activeness,
              (std::vector<bool>{true, true, true}));
}

TEST_F(DataCaptureTest, BoxAndFailChildBlocksRoundTrip) {
    engine::SceneObject* o = Placed("Gate");
    auto* box = o->AddComponent<engine::BoxCollider>();
    o->AddComponent<BoxColliderDataCapture>()->Collider = box;
    o->AddComponent<FailColliderChildDataCapture>();
    // The child is made after the capture component was added, so the apply has to work with a
    // child that was not there at that time.
    engine::SceneObject::Create("Fail", o->GetTransform());
    CapturedData d;
    d.BoxColliderData = BoxColliderData{{0, 1, 0}, {3, 2, 1}};
    d.FailColliderChildData = FailColliderChildData{{0, 0, 2}, {0, 90, 0}};
    DataCaptureMain::SetObjectData(d, *info);
    const CapturedData back = DataCaptureMain::GetObjectData(*info);
    EXPECT_EQ(back.BoxColliderData->Center, Vector3(0, 1, 0));
    EXPECT_EQ(back.BoxColliderData->Size, Vector3(3, 2, 1));
    EXPECT_EQ(back.FailColliderChildData->position, Vector3(0, 0, 2));
    // Compared with a tolerance because an angle set as a rotation and read back need not return
    // exactly 90.
    EXPECT_NEAR(back.FailColliderChildData->rotation.y, 90, 1e-3f);
}

} // namespace
