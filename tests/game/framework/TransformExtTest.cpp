/*
 * Pins down the TransformExt helpers on real scene objects: finding, switching and listing
 * children, writing single components, turning towards a target and finding the centre of
 * renderers. Make and WithChildren build the small hierarchies, and the results are read back
 * through the transforms themselves. The longer tests reuse one transform, so many expectations
 * rest on values left by earlier calls, and reordering those calls changes the expected numbers.
 */
#include "game/framework/TransformExt.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Primitive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace StudioZorvik;
using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

// The tolerance is absolute and applies to each component. Angles are not wrapped, so 359.99 would
// not match 0.
void ExpectVec(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformExtFixture : ::testing::Test {
    engine::Engine eng;
    void SetUp() override { engine::Log::SetStderr(false); }
    Transform* Make(const std::string& name, Transform* parent = nullptr) {
        return SceneObject::Create(name, parent)->GetTransform();
    }
    // Children are named after their index: "c0" is GetChild(0), and so on.
    Transform* WithChildren(int count) {
        Transform* parent = Make("parent");
        for (int i = 0; i < count; ++i)
            Make("c" + std::to_string(i), parent);
        return parent;
    }
};

} // namespace

TEST_F(TransformExtFixture, DeepChildSearchPrefersDirectChildren) {
    Transform* root = WithChildren(4);
    Transform* deep = Make("Bone", root->GetChild(0));
    Transform* direct = Make("Bone", root);
    // The deep "Bone" hangs under child 0, ahead of the direct one at index 4, and still loses to
    // it.
    EXPECT_EQ(TransformExt::FindDeepChild(root, "Bone"), direct);
    EXPECT_EQ(TransformExt::FindDeepChild(root->GetChild(0), "Bone"), deep);

    // Below the first level: child 0's subtree before child 1's, direct children first at each level.
    Transform* underC1 = Make("Tip", root->GetChild(1));
    Make("Tip", Make("mid", root->GetChild(0)));
    Transform* shallowInC0 = Make("Tip", root->GetChild(0));
    // Child 0 holds "mid" with its own "Tip" first and the direct "Tip" second, so a plain
    // depth-first walk would return the wrong one.
    EXPECT_EQ(TransformExt::FindDeepChild(root, "Tip"), shallowInC0);
    EXPECT_NE(TransformExt::FindDeepChild(root, "Tip"), underC1);

    root->GetChild(2)->GetSceneObject()->SetActive(false);
    Transform* hidden = Make("Hidden", root->GetChild(2));
    EXPECT_EQ(TransformExt::FindDeepChild(root, "Hidden"), hidden);  // inactive ones are found
    EXPECT_EQ(TransformExt::FindDeepChild(root, "parent"), nullptr); // the start itself is not tested
    EXPECT_EQ(TransformExt::FindDeepChild(root, "none"), nullptr);
}

TEST_F(TransformExtFixture, ActivatingARangeOfChildren) {
    Transform* parent = WithChildren(6);
    parent->GetChild(0)->GetSceneObject()->SetActive(false);
    // The start is included and the end is not. Children 2 and 3 are switched on, 4 and 5 get the
    // opposite state, and those before the start are left alone: 0 stays off and 1 stays on.
    TransformExt::SetActiveChildren(parent, true, 2, 4);
    std::vector<bool> active;
    for (int i = 0; i < 6; ++i)
        active.push_back(parent->GetChild(i)->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(active, (std::vector<bool>{false, true, true, true, false, false}));

    // Without a range the state goes to all six children.
    TransformExt::SetActiveChildren(parent, false);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(parent->GetChild(i)->GetSceneObject()->ActiveSelf());

    // A range beyond the children is cut to them.
    engine::LogCapture capture;
    TransformExt::SetActiveChildren(parent, true, 4, 9);
    EXPECT_TRUE(parent->GetChild(5)->GetSceneObject()->ActiveSelf());
    // Child 3 lies before the start, so it keeps the off state from the previous call.
    EXPECT_FALSE(parent->GetChild(3)->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(capture.Lines(engine::LogChannel::Error).empty());
}

TEST_F(TransformExtFixture, ChildLists) {
    // Asking for more children than there are, or for none, gives no list instead of a shorter or
    // empty one.
    EXPECT_FALSE(TransformExt::GetFirstChildren(WithChildren(2), 3).has_value());
    EXPECT_FALSE(TransformExt::GetFirstChildren(WithChildren(2), 0).has_value());
    EXPECT_FALSE(TransformExt::GetLastChildren(WithChildren(2), 0).has_value());

    Transform* five = WithChildren(5);
    auto last = TransformExt::GetLastChildren(five, 2);
    ASSERT_TRUE(last.has_value());
    // The last children come in sibling order, not from the end backwards.
    EXPECT_EQ(*last, (std::vector<Transform*>{five->GetChild(3), five->GetChild(4)}));
    auto first = TransformExt::GetFirstChildren(five, 5);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), 5u);
    EXPECT_EQ(first->front(), five->GetChild(0));
    EXPECT_EQ(TransformExt::GetFirstChild(five), five->GetChild(0));
    EXPECT_EQ(TransformExt::GetLastChild(five), five->GetChild(4));

    EXPECT_TRUE(TransformExt::IsLastChild(five->GetChild(4)));
    EXPECT_FALSE(TransformExt::IsLastChild(five->GetChild(3)));
    Transform* lastTop = Make("last top-level object");
    // A top-level object has no parent, so it is not a last child even when it was created last.
    EXPECT_FALSE(TransformExt::IsLastChild(lastTop));

    Transform* adopted = Make("adopted");
    adopted->SetPosition({1, 2, 3});
    five->SetPosition({5, 0, 0});
    TransformExt::AddChild(five, adopted);
    EXPECT_EQ(adopted->Parent(), five);
    // The world position is kept across the move. With the parent at x 5, the local x has to
    // become -4.
    ExpectVec(adopted->Position(), {1, 2, 3});
}

TEST_F(TransformExtFixture, SingleComponentSetters) {
    Transform* parent = Make("parent");
    // The parent is moved but not turned, so world z is local z plus 10, while world and local
    // angles agree.
    parent->SetPosition({0, 0, 10});
    Transform* t = Make("t", parent);
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalScale({1, 1, 5});
    t->SetEulerAngles({10, 20, 30});

    TransformExt::SetAngleX(t, 45);
    ExpectVec(t->EulerAngles(), {45, 20, 30}, 1e-3f);
    TransformExt::SetAngleY(t, 60);
    TransformExt::SetAngleZ(t, 70);
    ExpectVec(t->EulerAngles(), {45, 60, 70}, 1e-3f);
    TransformExt::SetLocalAngleZ(t, 5);
    ExpectVec(t->LocalEulerAngles(), {45, 60, 5}, 1e-3f);

    TransformExt::SetLocalScale2D(t, 2, 3);
    ExpectVec(t->LocalScale(), {2, 3, 5});
    TransformExt::SetScaleOneValue(t, 4);
    ExpectVec(t->LocalScale(), {4, 4, 5});
    TransformExt::SetLocalScale2D(t, engine::Vector2{6, 7});
    ExpectVec(t->LocalScale(), {6, 7, 5});

    TransformExt::SetPos2D(t, Vector3{7, 8, 99}); // the vector's z is ignored
    // World z 13 is the parent's 10 plus the local 3.
    ExpectVec(t->Position(), {7, 8, 13});
    TransformExt::SetPosX(t, 1);
    TransformExt::SetPosY(t, 2);
    ExpectVec(t->Position(), {1, 2, 13});
    TransformExt::SetLocalPos2D(t, engine::Vector2{4, 5});
    ExpectVec(t->LocalPosition(), {4, 5, 3});
    TransformExt::SetLocalPosZ(t, -1);
    TransformExt::SetLocalPosX(t, 0);
    TransformExt::SetLocalPosY(t, 0);
    // Local z is now -1, which gives 10 - 1 = 9 in the world.
    ExpectVec(t->Position(), {0, 0, 9});

    // Position and rotation are cleared in world space, so the local z becomes -10 under this
    // parent. The scale is not touched.
    TransformExt::Reset(t);
    ExpectVec(t->Position(), Vector3::Zero());
    ExpectVec(t->EulerAngles(), Vector3::Zero());
    ExpectVec(t->LocalScale(), {6, 7, 5});
}

TEST_F(TransformExtFixture, FacingTargets) {
    Transform* t = Make("t");
    Transform* target = Make("target");

    // LookAtZ: time 1 keeps the rotation, time 0 faces at once; the deviation is added about z.
    t->SetEulerAngles({0, 0, 33});
    target->SetPosition({5, 0, 0});
    TransformExt::LookAtZ(t, target, 0, 1.0f);
    EXPECT_NEAR(t->EulerAngles().z, 33, 1e-3f);
    TransformExt::LookAtZ(t, target, 0, 0.0f);
    // A target along +x means a z angle of 0. The angle between whole rotations also catches a
    // stray turn about x or y.
    EXPECT_NEAR(Quaternion::Angle(t->Rotation(), Quaternion::Identity()), 0, 1e-2f);
    target->SetPosition({0, 5, 0});
    TransformExt::LookAtZ(t, target, 10, true, 0.0f);
    // A target straight up is at 90 degrees, and the deviation of 10 is added to it.
    EXPECT_NEAR(t->EulerAngles().z, 100, 1e-3f);

    // LookAtX: only the turn about the vertical, whatever the height of the target.
    target->SetPosition({5, 9, 0});
    t->SetEulerAngles({20, 0, 40});
    // The value 123 leaves no trace in the expected angles, and the earlier tilts of 20 and 40 are
    // cleared.
    TransformExt::LookAtX(t, target, 123);
    ExpectVec(t->EulerAngles(), {0, 90, 0}, 1e-3f);

    // LookAtY: part of the way, then flattened on request.
    target->SetPosition({5, 3, 0});
    t->SetEulerAngles({0, 0, 0});
    // The factor runs the other way from LookAtZ: here 1 turns all the way and 0.5 half of it.
    // Half of the 90 degree turn is 45, so the target's height of 3 plays no part.
    TransformExt::LookAtY(t, target, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(t->Rotation(), Quaternion::Identity()), 45, 1e-2f);
    t->SetEulerAngles({30, 0, 0});
    TransformExt::LookAtY(t, target, 0.5f, true);
    const Vector3 flat = t->EulerAngles();
    EXPECT_NEAR(flat.x, 0, 1e-3f);
    EXPECT_NEAR(flat.z, 0, 1e-3f);
    // Starting from a tilt of 30, the blended yaw is not a round number, so only a range is
    // checked.
    EXPECT_GT(flat.y, 10);
    EXPECT_LT(flat.y, 80);
    TransformExt::LookAtY(t, target, 1.0f);
    ExpectVec(t->EulerAngles(), {0, 90, 0}, 1e-3f);

    // LookAtLocalY turns the local rotation under a turned parent.
    Transform* parent = Make("parent");
    parent->SetEulerAngles({0, 90, 0});
    Transform* child = Make("child", parent);
    target->SetPosition({0, 0, 5});
    TransformExt::LookAtLocalY(child, target, 1.0f);
    // The target's direction is written as the local rotation: along world z it gives 0, although
    // the parent is turned by 90.
    ExpectVec(child->LocalEulerAngles(), {0, 0, 0}, 1e-3f);

    // No horizontal direction: the rotation stays.
    t->SetEulerAngles({0, 45, 0});
    target->SetPosition({0, 7, 0});
    TransformExt::LookAtX(t, target, 0);
    TransformExt::LookAtY(t, target, 1.0f, true);
    ExpectVec(t->EulerAngles(), {0, 45, 0}, 1e-3f);
}

TEST_F(TransformExtFixture, CentreOfTheActiveRenderersBelow) {
    Transform* root = Make("root");
    root->SetPosition({7, 7, 7});
    EXPECT_EQ(TransformExt::GetCenter(root), Vector3(7, 7, 7)); // no renderer at all

    // Two unit cubes: one at (0, 0, 0), one at (4, 2, 0); an inactive one far away is left out.
    Transform* a = engine::Primitive::CreateObject(engine::PrimitiveType::Cube, "a", root)->GetTransform();
    a->SetPosition({0, 0, 0});
    Transform* b = engine::Primitive::CreateObject(engine::PrimitiveType::Cube, "b", a)->GetTransform();
    // This cube hangs below the other one, so renderers deeper than the direct children must count
    // too.
    b->SetPosition({4, 2, 0});
    Transform* off =
        engine::Primitive::CreateObject(engine::PrimitiveType::Cube, "off", root)->GetTransform();
    off->SetPosition({100, 0, 0});
    off->GetSceneObject()->SetActive(false);
    ExpectVec(TransformExt::GetCenter(root), {2, 1, 0});
    // The start's own renderer is included.
    ExpectVec(TransformExt::GetCenter(b), {4, 2, 0});

    a->GetSceneObject()->SetActive(false);
    // Switching off the first cube also hides its child, and with the third already off no
    // renderer is left, so the root's own position is returned again.
    ExpectVec(TransformExt::GetCenter(root), {7, 7, 7});
}
