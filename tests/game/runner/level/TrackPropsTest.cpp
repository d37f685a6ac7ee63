// The small track props: the reverse-area question marks, the walking prop, the season-pass token's
// bob, the gift box, the road's low-quality material and the route points of the path controller.

#include "TrackFixture.h"

#include "game/core/DeviceQualityManager.h"
#include "game/core/ShopPrefManager.h"
#include "game/runner/level/AnimateObject.h"
#include "game/runner/level/BattlePassCurrency.h"
#include "game/runner/level/GiftBoxGO.h"
#include "game/runner/level/PathController.h"
#include "game/runner/level/ReverseAreaQuestionMark.h"
#include "game/runner/level/RoadQualityChange.h"
#include "game/shop/ShopPanelController.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace tracktest {
namespace {

using namespace StudioZorvik;

// Each test builds one prop by hand in an empty scene, lets frames pass through the fixture's
// Step, and compares positions, materials or active flags with values worked out beforehand.
// Components that take their settings when switched on are added to an inactive object, filled in,
// and only then activated. Times are given in seconds and turned into frame counts by Frames, so
// the checks within a test add up along one timeline. The gift box and road tests change static
// state, which TearDown puts back.
class TrackPropsTest : public TrackTest {
protected:
    // Purchases and the quality flag are static, so they outlive the scene of the test that set
    // them. Left alone, a later test in the same process could start with a low device or with
    // items already bought.
    void TearDown() override {
        ShopPrefManager::Initialize(nullptr);
        DeviceQualityManager::IsLowQuality = false;
        TrackTest::TearDown();
    }
    // The position is local to the parent: a child at (1, 0, 0) under a root at (0, 0, 10) stands
    // at (1, 0, 10) in the world.
    static engine::Transform* Child(engine::SceneObject* parent, const char* name, Vector3 at) {
        engine::SceneObject* o = engine::SceneObject::Create(name, parent->GetTransform());
        o->GetTransform()->SetLocalPosition(at);
        return o->GetTransform();
    }
};

TEST_F(TrackPropsTest, QuestionMarksChaseEachOthersPlacesAndRestWhenSwitchedOff) {
    engine::SceneObject* holder = engine::SceneObject::Create("Marks");
    // Kept off until the marks and the duration are in, so the component finds them when it is
    // switched on.
    holder->SetActive(false);
    const std::vector<Vector3> at = {{-0.4f, 0, 0}, {0, 0.1f, 0}, {0.4f, 0, 0}};
    auto* marks = holder->AddComponent<ReverseAreaQuestionMark>();
    for (int i = 0; i < 3; ++i)
        marks->_questionMarks.emplace_back(Child(holder, "Mark", at[static_cast<std::size_t>(i)]));
    marks->_duration = 1.0f; // whole frames per step
    holder->SetActive(true);

    // Where each mark stands at the end of each step: another mark's place at a new height.
    const float x[3][3] = {{0, 0.4f, -0.4f}, {0.4f, -0.4f, 0}, {-0.4f, 0, 0.4f}};
    // Row s holds mark m over place (m + s + 1) % 3. In the first step mark 0 goes to the middle
    // (0, 0.1), mark 1 to the right at 0.2 and mark 2 to the left at 0.1.
    const float y[3][3] = {{0.1f, 0.2f, 0.1f}, {0.2f, 0.1f, 0.2f}, {0.1f, 0.2f, 0.1f}};
    // The third step brings each mark back over its own x but not to its first height: mark 0 ends
    // at 0.1, having begun at 0. The second round shows that the cycle still repeats from there
    // without drifting.
    for (int round = 0; round < 2; ++round)
        for (int step = 0; step < 3; ++step) {
            Step(Frames(1.0f));
            for (int m = 0; m < 3; ++m) {
                const Vector3 p = marks->_questionMarks[static_cast<std::size_t>(m)]->LocalPosition();
                EXPECT_NEAR(p.x, x[step][m], 1e-3f) << "round " << round << " step " << step << " mark " << m;
                EXPECT_NEAR(p.y, y[step][m], 1e-3f) << "round " << round << " step " << step << " mark " << m;
            }
        }

    // Stops part of the way through a step, so the marks are between places and must be put back
    // at their starting positions, heights included.
    Step(Frames(0.3f));
    holder->SetActive(false);
    for (int m = 0; m < 3; ++m)
        ExpectNear(marks->_questionMarks[static_cast<std::size_t>(m)]->LocalPosition(),
                   at[static_cast<std::size_t>(m)]);
    // One more frame while switched off: no movement left over from the broken step may carry the
    // mark away again.
    Step(Frames(1));
    ExpectNear(marks->_questionMarks[0]->LocalPosition(), at[0]);
}

TEST_F(TrackPropsTest, WalkingPropTurnsAtEachEndAndItsColliderFollowsWithoutTurning) {
    engine::SceneObject* prop = engine::SceneObject::Create("Prop");
    prop->GetTransform()->SetPosition({0, 0, 50});
    engine::Transform* target = Child(prop, "Target", {4, 0, 0});
    // No field of the walker is given this object. It is a sibling under the same parent, and the
    // component has to find it by itself.
    engine::Transform* collider = Child(prop, "Collider", {0, 0, 0});
    engine::SceneObject* walker = engine::SceneObject::Create("Walker", prop->GetTransform());
    auto* animate = walker->AddComponent<AnimateObject>();
    animate->animatable = true;
    animate->targetPoint = target;
    animate->animationTime = 1;
    animate->delay = 0.4f;

    Step(Frames(0.4f));
    ExpectNear(walker->GetTransform()->Position(), {0, 0, 50});
    // Half of the one-second leg after the 0.4 s delay: 4 * 0.5 = 2 along x.
    Step(Frames(0.5f));
    EXPECT_NEAR(walker->GetTransform()->Position().x, 2, 0.05f) << "half way, linear";
    EXPECT_NEAR(collider->Position().x, 2, 0.05f);
    Step(Frames(0.5f) + 1); // the turn comes with the frame after the arrival
    ExpectNear(walker->GetTransform()->Position(), {4, 0, 50}, 0.1f);
    ExpectNear(collider->Position(), {4, 0, 50}, 0.1f);
    // The walk runs along x while the model faces along z, so this is a half turn from +z to -z
    // and not a turn towards the target.
    ExpectNear(walker->GetTransform()->Forward(), {0, 0, -1}); // turned round at the end of the leg
    ExpectNear(collider->Forward(), {0, 0, 1});
    // The way back takes one second with no new delay. Had the 0.4 s been waited again, the walker
    // would still be near x = 1.6.
    Step(Frames(1));
    ExpectNear(walker->GetTransform()->Position(), {0, 0, 50}, 0.1f);
    ExpectNear(walker->GetTransform()->Forward(), {0, 0, 1}, 1e-2f);

    // Not animatable: it stands still.
    engine::SceneObject* still = engine::SceneObject::Create("Still", prop->GetTransform());
    // The animatable flag keeps its default while the target is set, so the flag alone holds the
    // prop in place.
    auto* idle = still->AddComponent<AnimateObject>();
    idle->targetPoint = target;
    Step(Frames(2));
    ExpectNear(still->GetTransform()->Position(), {0, 0, 50});
}

TEST_F(TrackPropsTest, PassTokenBobsFromWhereItStandsASecondAfterItIsMade) {
    engine::SceneObject* token = engine::SceneObject::Create("Token");
    token->GetTransform()->SetPosition({1, 0.5f, 30});
    token->AddComponent<BattlePassCurrency>();
    Step(Frames(0.5f));
    // Half a second in, the token is moved from height 0.5 to 1. The bob must start from the new
    // place, so the start position cannot be taken when the component is added.
    token->GetTransform()->SetPosition({1, 1, 30}); // placed before the bob starts
    Step(Frames(0.6f));
    auto* bob = token->GetComponent<BattlePassCurrency>();
    ExpectNear(bob->_startPosition, {1, 1, 30});
    // The bob begins at 1 s and rises 0.25 in two seconds, so the height is 1.25 at 3 s, 1 again
    // at 5 s and 1.25 at 7 s.
    Step(Frames(1.9f)); // about 3 s: the top of the first rise
    EXPECT_NEAR(token->GetTransform()->Position().y, 1.25f, 0.01f);
    Step(Frames(2));
    EXPECT_NEAR(token->GetTransform()->Position().y, 1.0f, 0.01f);
    Step(Frames(2));
    EXPECT_NEAR(token->GetTransform()->Position().y, 1.25f, 0.01f) << "it keeps bobbing";

    bob->Hide();
    EXPECT_FALSE(token->ActiveSelf());
}

TEST_F(TrackPropsTest, GiftBoxStaysOnlyWhileATrendyItemIsLeftToGive) {
    ShopPanelController shop;
    shop.Initialize(nullptr, 0);
    engine::SceneObject* box = engine::SceneObject::Create("GiftBox");
    box->AddComponent<GiftBoxGO>();
    EXPECT_TRUE(box->ActiveSelf());

    // Trendy items of all three types have to be owned, since one left over would be enough to
    // keep the box.
    for (ShopType type : {ShopType::Hair, ShopType::Player, ShopType::Accessory})
        for (const ShopItemData* item : shop.GetShopItems(type, SubShopType::Trendy))
            ShopPrefManager::SetBuy(item->ItemId);
    // The box checks what is left when it is switched on, so it is turned off and on after the
    // purchases. No frame runs in between: it must switch itself off within the activation.
    box->SetActive(false);
    box->SetActive(true);
    EXPECT_FALSE(box->ActiveSelf()) << "everything owned: the box takes itself away";
}

TEST_F(TrackPropsTest, RoadTakesItsLowMaterialOnALowDeviceAndWhenSwitchedLow) {
    auto low = engine::Material::Create("RoadLow");
    auto normal = engine::Material::Create("Road");
    auto makeRoad = [&](const char* name) {
        engine::SceneObject* road = engine::SceneObject::Create(name);
        // Inactive until both materials are set, because the road may pick its material as soon as
        // it is switched on.
        road->SetActive(false);
        road->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(normal);
        road->AddComponent<RoadQualityChange>()->LowRoadMaterial = low;
        return road;
    };
    engine::SceneObject* a = makeRoad("A");
    engine::SceneObject* b = makeRoad("B");
    a->SetActive(true);
    b->SetActive(true);
    EXPECT_EQ(a->GetComponent<engine::MeshRenderer>()->SharedMaterial(), normal);

    // B goes off before the event fires, so only A hears it.
    b->SetActive(false);
    DeviceQualityManager::IsLowQuality = true;
    DeviceQualityManager::OnDeviceQualitySettedLow.Invoke();
    EXPECT_EQ(a->GetComponent<engine::MeshRenderer>()->SharedMaterial(), low);
    EXPECT_EQ(b->GetComponent<engine::MeshRenderer>()->SharedMaterial(), normal)
        << "not placed: not listening";

    // The event is over by now, so B can learn of the low quality only from the static flag, read
    // when it is switched on.
    b->SetActive(true);
    EXPECT_EQ(b->GetComponent<engine::MeshRenderer>()->SharedMaterial(), low) << "already low when placed";
}

TEST_F(TrackPropsTest, PathControllerListsItsPointsAndAddsNewOnes) {
    engine::SceneObject* holder = engine::SceneObject::Create("Path");
    auto* path = holder->AddComponent<PathController>();
    std::vector<Vector3> none;
    path->GetPath(none);
    EXPECT_TRUE(none.empty()) << "no root: no points";

    engine::SceneObject* root = engine::SceneObject::Create("Root", holder->GetTransform());
    root->GetTransform()->SetPosition({0, 0, 10});
    Child(root, "A", {1, 0, 0});
    Child(root, "B", {0, 0, 5});
    path->pathRoot = root;
    // A point already in the list shows that GetPath appends and does not clear. The points that
    // follow are world positions: B is 5 beyond the root's 10, so z is 15.
    std::vector<Vector3> points = {{9, 9, 9}};
    path->GetPath(points);
    ASSERT_EQ(points.size(), 3u) << "appended after what the list held";
    ExpectNear(points[1], {1, 0, 10});
    ExpectNear(points[2], {0, 0, 15});
    std::vector<engine::SceneObject*> objects;
    path->GetPath(objects);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1]->Name(), "B");

    // The capture has to exist before the call whose error it is to catch. Without firstPath,
    // AddPoint logs and returns null.
    engine::LogCapture log;
    EXPECT_EQ(path->AddPoint(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "First Path is null!"));
    path->firstPath = engine::SceneObject::Create("Marker");
    engine::SceneObject* added = path->AddPoint();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Name(), "Point");
    // The new point hangs under the controller's own object, not under pathRoot.
    EXPECT_EQ(added->GetTransform()->Parent(), holder->GetTransform());
}

} // namespace
} // namespace tracktest
