/*
 * Checks transform math and hierarchy against numbers worked out by hand or recomputed from local
 * values: pose conversion, kept world values, the world stamp, reparenting, sibling order and
 * motion. TurnedParent supplies a parent whose turn and uneven scale expose operations applied in
 * the wrong order. ExpectNear allows for rounding, while the deep-chain test compares exact bits
 * with the Reference functions, which follow Parent() up to the root. The tests that hold a table
 * of writes run it in order on the same objects, so a case starts from the pose the previous one
 * left.
 */
#include "CoreTestSupport.h"
#include "PoseTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

using namespace engine;
using posetest::SameBits;

namespace {

// Compares component by component with an absolute tolerance. The default suits the small
// coordinates used here; values in the thousands would need a larger eps, as float rounding grows
// with size.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// parent at (10,0,0), turned 90 degrees about y, scaled (2,1,1).
Transform* TurnedParent() {
    Transform* p = SceneObject::Create("parent")->GetTransform();
    // This transform has no parent, so world and local values coincide and these numbers are also
    // its local pose.
    p->SetPosition({10, 0, 0});
    p->SetRotation(Quaternion::Euler(0, 90, 0));
    p->SetLocalScale({2, 1, 1});
    return p;
}

TEST(TransformPose, WorldAndLocalThroughARotatedScaledParent) {
    Engine eng;
    Transform* p = TurnedParent();
    Transform* c = SceneObject::Create("child", p)->GetTransform();
    c->SetLocalPosition({1, 0, 0}); // local +x scaled by 2, turned to world -z
    ExpectNear(c->Position(), {10, 0, -2});
    c->SetPosition({10, 5, 4});
    // Worked backwards: (10,5,4) minus the parent's position is (0,5,4), undoing the turn gives
    // (-4,5,0), and dividing x by the scale 2 gives (-2,5,0).
    ExpectNear(c->LocalPosition(), {-2, 5, 0});
    // The child has no rotation of its own yet, so it faces where the parent's 90 degree turn
    // takes +z, which is world +x.
    ExpectNear(c->Forward(), {1, 0, 0});
    c->SetRotation(Quaternion::Identity());
    // To stand unturned in the world, the local rotation has to cancel the parent's 90 degrees.
    EXPECT_TRUE(c->LocalRotation() == Quaternion::Euler(0, -90, 0));
    // Lossy scale is the component product of the scales along the chain, (1,1,1) times (2,1,1).
    // The child's turn against its parent does not swap the axes.
    ExpectNear(c->LossyScale(), {2, 1, 1});

    // There and back must give the input again, and the two matrices must agree with the point
    // functions in both directions.
    for (Vector3 v : {Vector3{1, 2, 3}, Vector3{-4, 0.5f, 7}}) {
        ExpectNear(p->InverseTransformPoint(p->TransformPoint(v)), v);
        ExpectNear(p->InverseTransformVector(p->TransformVector(v)), v);
        ExpectNear(p->InverseTransformDirection(p->TransformDirection(v)), v);
        ExpectNear(p->LocalToWorldMatrix().MultiplyPoint(v), p->TransformPoint(v));
        ExpectNear(p->WorldToLocalMatrix().MultiplyPoint(v), p->InverseTransformPoint(v));
    }
    ExpectNear(p->TransformDirection({1, 0, 0}), {0, 0, -1}); // directions ignore scale
    // A vector is scaled first and turned second: (1,0,0) becomes (2,0,0), then (0,0,-2). The
    // parent's position plays no part, unlike for a point.
    ExpectNear(p->TransformVector({1, 0, 0}), {0, 0, -2});
}

// World values are kept between changes; every change above a transform must show in them at once.
TEST(TransformPose, WorldValuesFollowEveryChangeAbove) {
    Engine eng;
    Transform* top = TurnedParent();
    Transform* middle = SceneObject::Create("middle", top)->GetTransform();
    middle->SetLocalPosition({0, 1, 0});
    Transform* leaf = SceneObject::Create("leaf", middle)->GetTransform();
    leaf->SetLocalPosition({1, 0, 2});
    leaf->SetLocalRotation(Quaternion::Euler(10, 0, 0));
    // Its position and scale differ from those of top, so a world value left over from the old
    // parent would show after the move.
    Transform* elsewhere = SceneObject::Create("elsewhere")->GetTransform();
    elsewhere->SetPosition({0, -3, 0});
    elsewhere->SetLocalScale({1, 3, 1});

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The order matters: elsewhere moves while middle hangs under it, so that move has to reach
    // the leaf. Afterwards middle becomes a root, and its own local values are the last ones above
    // the leaf.
    const std::vector<Case> cases = {
        {"the top moves",
         [&] {
             top->SetPosition({-4, 2, 1});
         }},
        {"the top turns",
         [&] {
             top->Rotate({0, 30, 0});
         }},
        {"the top scales",
         [&] {
             top->SetLocalScale({1, 2, 0.5f});
         }},
        {"the middle moves and turns",
         [&] {
             middle->SetLocalPositionAndRotation({2, 0, 0}, Quaternion::Euler(0, 0, 45));
         }},
        {"the middle goes under another parent", [&] { middle->SetParent(elsewhere, false); }},
        {"the new parent moves",
         [&] {
             elsewhere->SetPosition({7, 7, 7});
         }},
        {"the middle becomes a root", [&] { middle->SetParent(nullptr, false); }},
        {"the leaf itself moves",
         [&] {
             leaf->SetLocalPosition({0, 0, -1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        (void)leaf->Position(); // keeps the world values before the change
        (void)leaf->Rotation();
        (void)leaf->LossyScale();
        // Without the three reads just before, a missed refresh could go unnoticed, because the
        // world values would be computed for the first time after the change.
        c.apply();
        const Matrix4x4 world = leaf->LocalToWorldMatrix(); // computed from the local values alone
        // The matrix takes the local origin to the leaf's world position, so this compares the
        // kept value with a freshly computed one.
        ExpectNear(leaf->Position(), world.MultiplyPoint({0, 0, 0}));
        Quaternion expectedRotation = leaf->LocalRotation();
        Vector3 expectedScale = leaf->LocalScale();
        // A parent's rotation acts after the child's and so goes on the left; swapping the factors
        // would turn about the wrong axes. Scales multiply by component, where the order is free.
        for (Transform* t = leaf->Parent(); t; t = t->Parent()) {
            expectedRotation = t->LocalRotation() * expectedRotation;
            expectedScale = Vector3::Scale(expectedScale, t->LocalScale());
        }
        // Rotations are compared by the directions they produce, because a quaternion and its
        // negative stand for the same turn. Forward and up together fix the whole orientation.
        ExpectNear(leaf->Forward(), expectedRotation * Vector3::Forward());
        ExpectNear(leaf->Up(), expectedRotation * Vector3::Up());
        ExpectNear(leaf->LossyScale(), expectedScale);
    }
}

// Two signals are kept apart here: WorldStamp changes just when the held pose really changes,
// while HasChanged is set by a write even if it stores the same values.
TEST(TransformPose, WritingTheHeldPoseKeepsTheWorldStamp) {
    Engine eng;
    Transform* top = TurnedParent();
    Transform* leaf = SceneObject::Create("leaf", top)->GetTransform();
    leaf->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(10, 20, 30));
    leaf->SetLocalScale({2, 2, 2});
    const Vector3 position = leaf->Position();
    const Quaternion rotation = leaf->Rotation();
    struct Case {
        const char* write;
        std::function<void()> apply;
        // Whether the stamp must differ after the write. It must also stay equal when this is
        // false, so both directions are checked.
        bool moves;
    };
    const std::vector<Case> cases = {
        {"the same local position", [&] { leaf->SetLocalPosition(leaf->LocalPosition()); }, false},
        {"the same local rotation", [&] { leaf->SetLocalRotation(leaf->LocalRotation()); }, false},
        {"the same local scale", [&] { leaf->SetLocalScale(leaf->LocalScale()); }, false},
        {"the same local pose",
         [&] { leaf->SetLocalPositionAndRotation(leaf->LocalPosition(), leaf->LocalRotation()); }, false},
        {"the world pose just read back", [&] { leaf->SetPositionAndRotation(position, rotation); }, false},
        {"a nudge of the position",
         [&] {
             // Local y is about 2 here, where neighbouring floats lie at most about 2.4e-7 apart.
             // Adding 1e-6 therefore changes the stored value, although ExpectNear would call the
             // two equal.
             leaf->SetLocalPosition(leaf->LocalPosition() + Vector3{0, 1e-6f, 0});
         },
         true},
        {"a new scale",
         [&] {
             leaf->SetLocalScale({2, 2, 3});
         },
         true},
        {"a new world rotation", [&] { leaf->SetRotation(Quaternion::Euler(0, 90, 0)); }, true},
    };
    // Read back once so that the world pose written above is the one held to the last bit.
    leaf->SetPositionAndRotation(position, rotation);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        // Taken anew for each case. The test asks just whether the stamp differs and relies on no
        // particular step or direction.
        const std::uint64_t before = leaf->WorldStamp();
        // Cleared before the write, or the flag left by an earlier case would satisfy the check
        // below.
        leaf->SetHasChanged(false);
        c.apply();
        EXPECT_EQ(leaf->WorldStamp() != before, c.moves);
        EXPECT_TRUE(leaf->HasChanged()); // a write still counts as a change for whoever asks
    }
}

// The level-by-level formulas the hierarchy is defined by, one float operation after the other.
Vector3 ReferencePoint(const Transform* t, Vector3 p) {
    // Starts with t itself and works outwards: scale, turn, then move at each level. A null t
    // returns p unchanged, which lets callers pass the parent of a root.
    for (; t; t = t->Parent())
        p = t->LocalPosition() + t->LocalRotation() * Vector3::Scale(t->LocalScale(), p);
    return p;
}
// The same walk without the positions, since a vector has a length and a direction but no place.
Vector3 ReferenceVector(const Transform* t, Vector3 v) {
    for (; t; t = t->Parent())
        v = t->LocalRotation() * Vector3::Scale(t->LocalScale(), v);
    return v;
}
// Recurses to the root before doing any work, because the outermost level has to be undone first.
// On return q is the point in the space of t's parent. The recursion is as deep as the chain.
Vector3 ReferenceInversePoint(const Transform* t, Vector3 p) {
    if (!t) return p;
    const Vector3 q = ReferenceInversePoint(t->Parent(), p);
    const Vector3 s = t->LocalScale();
    // A zero scale flattens an axis and has no inverse. The rule is to answer 0 there rather than
    // infinity, and negative zero takes the same branch because it compares equal to zero.
    auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
    // Undoes the forward steps in reverse: subtract the position, turn back, then divide out the
    // scale. Multiplying by the reciprocal can round differently from dividing, which matters in a
    // bit comparison.
    return Vector3::Scale(Quaternion::Inverse(t->LocalRotation()) * (q - t->LocalPosition()),
                          {inv(s.x), inv(s.y), inv(s.z)});
}

// Replays depend on world points being the very floats the formulas give, whatever way they are
// computed: a chain deeper than the hair's, with plain, turned, mirrored, flattened and zero-scaled
// levels, checked bit for bit at every level.
TEST(TransformPose, WorldPointsAreTheFormulasBitForBit) {
    Engine eng;
    // The fixed seed makes the generator's sequence the same in each run, so a failing level can
    // be reproduced.
    std::mt19937 random(11);
    std::vector<Transform*> chain;
    Transform* parent = nullptr;
    for (int i = 0; i < 90; ++i) {
        Transform* t = SceneObject::Create("level", parent)->GetTransform();
        posetest::PoseChainLevel(t, i, random);
        chain.push_back(t);
        parent = t;
    }
    // Negative zero equals zero under ==, so a lost sign shows up only in the bits. The last point
    // mixes very large and very small values, where a changed order of operations can round
    // differently.
    const std::vector<Vector3> points = {
        {0, 0, 0}, {-0.0f, 1, -0.0f}, {1.5f, -2.25f, 1e-3f}, {3e4f, -7e-20f, 9}};
    for (std::size_t level = 0; level < chain.size(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Transform* t = chain[level];
        for (Vector3 p : points) {
            EXPECT_TRUE(SameBits(t->TransformPoint(p), ReferencePoint(t, p)));
            EXPECT_TRUE(SameBits(t->TransformVector(p), ReferenceVector(t, p)));
            EXPECT_TRUE(SameBits(t->InverseTransformPoint(p), ReferenceInversePoint(t, p)));
        }
        // A position is the local position carried through the levels above, so the walk begins at
        // the parent. For the root of the chain it is the local position itself.
        EXPECT_TRUE(SameBits(t->Position(), ReferencePoint(t->Parent(), t->LocalPosition())));
        Vector3 point, position;
        // One call fills both results. They are held to the same formulas as the separate calls,
        // so callers can switch between the two without changing a bit.
        t->TransformPointAndPosition(points[2], point, position);
        EXPECT_TRUE(SameBits(point, ReferencePoint(t, points[2])));
        EXPECT_TRUE(SameBits(position, ReferencePoint(t->Parent(), t->LocalPosition())));
    }
}

TEST(TransformHierarchy, SetParentKeepsWorldOrLocalPose) {
    Engine eng;
    Transform* p = TurnedParent();
    // Each pass creates a new c with the same pose, while p is shared and keeps the child from the
    // first pass.
    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "world stays" : "local stays");
        Transform* c = SceneObject::Create("c")->GetTransform();
        c->SetPosition({1, 2, 3});
        c->SetRotation(Quaternion::Euler(10, 20, 30));
        c->SetParent(p, stays);
        if (stays) {
            ExpectNear(c->Position(), {1, 2, 3});
            EXPECT_TRUE(c->Rotation() == Quaternion::Euler(10, 20, 30));
            // Lossy scale multiplies by component, so to remain (1,1,1) under a parent scaled
            // (2,1,1) the local scale has to become (0.5,1,1).
            ExpectNear(c->LossyScale(), {1, 1, 1});
        } else {
            // The local numbers are kept as they were and now count in p's space, so the world
            // pose moves.
            ExpectNear(c->LocalPosition(), {1, 2, 3});
            EXPECT_TRUE(c->LocalRotation() == Quaternion::Euler(10, 20, 30));
        }
        EXPECT_EQ(c->Parent(), p);
        EXPECT_EQ(c->Root(), p);
        EXPECT_TRUE(c->IsChildOf(p));
        EXPECT_FALSE(p->IsChildOf(c));
    }
}

TEST(TransformHierarchy, CyclesAreRefused) {
    Engine eng;
    LogCapture log;
    Transform* a = SceneObject::Create("a")->GetTransform();
    Transform* b = SceneObject::Create("b", a)->GetTransform();
    // First a transform under itself, then a parent under its own child. Both calls leave the
    // hierarchy as it was and log one error each, hence the two lines expected below.
    b->SetParent(b);
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(log.Lines(LogChannel::Error).size(), 2u);
}

TEST(TransformHierarchy, SiblingOrderAndFindByPath) {
    Engine eng;
    Transform* root = SceneObject::Create("root")->GetTransform();
    // New children go to the end of their parent's list, so creation order is the starting sibling
    // order.
    auto child = [&](const char* name, Transform* parent) {
        return SceneObject::Create(name, parent)->GetTransform();
    };
    Transform* a = child("a", root);
    Transform* b = child("b", root);
    Transform* c = child("c", root);
    Transform* deep = child("deep", child("inner", b));
    b->GetSceneObject()->SetActive(false);

    // Joins the child names into one string, so a whole order can be compared at once.
    auto order = [&] {
        std::string s;
        for (int i = 0; i < root->ChildCount(); ++i)
            s += root->GetChild(i)->Name();
        return s;
    };
    EXPECT_EQ(order(), "abc");
    c->SetAsFirstSibling();
    EXPECT_EQ(order(), "cab");
    c->SetAsLastSibling();
    EXPECT_EQ(order(), "abc");
    // The index counts in the list without the moved child: taking a out of abc leaves bc, and
    // inserting it at 1 gives bac.
    a->SetSiblingIndex(1);
    EXPECT_EQ(order(), "bac");
    // An index past the end is clamped to the last place, which is 2 for three children.
    a->SetSiblingIndex(99);
    EXPECT_EQ(order(), "bca");
    EXPECT_EQ(a->GetSiblingIndex(), 2);

    EXPECT_EQ(root->Find("b/inner/deep"), deep) << "inactive objects are found too";
    EXPECT_EQ(root->Find("b/nope"), nullptr);
    EXPECT_EQ(root->Find(""), nullptr);
    EXPECT_EQ(root->GetChild(7), nullptr);

    // Scene roots have a sibling order as well.
    Transform* other = SceneObject::Create("other")->GetTransform();
    // Counts scene roots only: root is 0 and other is 1, however many children root has.
    EXPECT_EQ(other->GetSiblingIndex(), 1);
    other->SetAsFirstSibling();
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootObjects().front()->Name(), "other");
}

TEST(TransformMotion, TranslateRotateRotateAroundAndLookAt) {
    Engine eng;
    Transform* t = SceneObject::Create("t")->GetTransform();
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    t->Translate({0, 0, 1}); // own forward = world +x
    ExpectNear(t->Position(), {1, 0, 0});
    // World space ignores the 90 degree turn, so this step adds to z, where the same numbers above
    // added to x.
    t->Translate({0, 0, 1}, Space::World);
    ExpectNear(t->Position(), {1, 0, 1});

    t->Rotate({90, 0, 0}); // pitch about its own x (= world -z)
    // A positive pitch lowers the nose: forward was world +x and now points straight down.
    ExpectNear(t->Forward(), {0, -1, 0});
    t->SetRotation(Quaternion::Identity());
    t->Rotate({0, 0, 90}, Space::World);
    ExpectNear(t->Right(), {0, 1, 0});

    t->SetPosition({1, 0, 0});
    t->SetRotation(Quaternion::Identity());
    // The position orbits the pivot and the orientation turns with it: (1,0,0) goes to (0,0,-1),
    // and forward goes from +z to +x.
    t->RotateAround({0, 0, 0}, Vector3::Up(), 90);
    ExpectNear(t->Position(), {0, 0, -1});
    ExpectNear(t->Forward(), {1, 0, 0});

    t->LookAt(Vector3{0, 0, 5});
    ExpectNear(t->Forward(), {0, 0, 1});
    ExpectNear(t->Up(), {0, 1, 0});
    t->SetForward({1, 0, 0});
    ExpectNear(t->Forward(), {1, 0, 0});
    // The same turn could also be read back as (180,0,180), so this holds the readback to the form
    // that was written.
    t->SetEulerAngles({0, 180, 0});
    ExpectNear(t->EulerAngles(), {0, 180, 0});
}

} // namespace
