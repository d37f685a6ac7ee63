/*
 * Runs transform tweens in a stepped engine, so that clocks, parenting and object destruction take
 * part as they do in a game. The fixture owns one engine and one object; tests tween its
 * transform, advance by frames of 0.1 s and compare the pose with values worked out by hand. Most
 * tweens use a linear ease so that the half-way pose can be predicted as well as the end. The
 * later tests cover handles and owners: killing by target or id, and tweens whose object is
 * destroyed or null.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenTarget.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Angle from b to a on each axis, in (-180, 180].
void ExpectSameAngles(Vector3 a, Vector3 b, float eps = 0.05f) {
    // Taking the wrapped difference lets 359.99 and 0 count as nearly equal, which a plain
    // subtraction would not.
    EXPECT_NEAR(Mathf::DeltaAngle(b.x, a.x), 0.0f, eps);
    EXPECT_NEAR(Mathf::DeltaAngle(b.y, a.y), 0.0f, eps);
    EXPECT_NEAR(Mathf::DeltaAngle(b.z, a.z), 0.0f, eps);
}

// Compares orientations and not Euler angles, since different triples can describe the same
// rotation.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    EXPECT_LT(Quaternion::Angle(a, b), 0.1f);
}

class TransformTweensTest : public ::testing::Test {
protected:
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            eng.Step(dt);
    }

    // The order of these members matters: initialisers run from top to bottom, so the engine is
    // there before the object is created in it.
    Engine eng;
    SceneObject* object = SceneObject::Create("Mover");
    Transform* t = object->GetTransform();
};

TEST_F(TransformTweensTest, RunsInsideTheEngineFrameLoop) {
    float v = 0.0f;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // The engine supplies the manager itself; the tween above was made without naming one.
    ASSERT_NE(eng.GetSystem<TweenManager>(), nullptr);
    Frames(5);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
}

TEST_F(TransformTweensTest, ClocksFollowTheTimeScaleUnlessIndependent) {
    float scaled = 0, real = 0, physics = 0, physicsReal = 0;
    auto make = [](float& v) {
        // Going from 0 to 10 in 10 s at a linear ease makes each value equal to the seconds its
        // clock has counted.
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 10.0f, 10.0f);
    };
    make(scaled).SetEase(Ease::Linear);
    make(real).SetEase(Ease::Linear).SetUpdate(true);
    make(physics).SetEase(Ease::Linear).SetUpdate(TweenClock::PhysicsStep);
    make(physicsReal).SetEase(Ease::Linear).SetUpdate(TweenClock::PhysicsStep, true);
    // At half speed, ten frames give 1 s of real time but 0.5 s of scaled time.
    Time::SetTimeScale(0.5f);
    Frames(10); // one real second
    EXPECT_NEAR(scaled, 0.5f, 1e-3f);
    EXPECT_NEAR(real, 1.0f, 1e-3f);
    // A physics step covers 0.02 s of scaled time, so the tolerance allows for one step more or
    // less. In real time that step is 0.02 / 0.5 = 0.04 s, hence the wider margin on the next
    // line.
    EXPECT_NEAR(physics, 0.5f, 0.021f);     // whole physics steps only
    EXPECT_NEAR(physicsReal, 1.0f, 0.041f); // each step stands for 0.04 s of real time
    Time::SetTimeScale(0.0f);
    Frames(10);
    EXPECT_NEAR(scaled, 0.5f, 1e-3f);
    EXPECT_NEAR(real, 2.0f, 1e-3f);
    EXPECT_NEAR(physicsReal, 1.0f, 0.041f); // no physics steps while time stands still
}

TEST_F(TransformTweensTest, MovesWholeAndPerAxis) {
    t->SetPosition({1, 2, 3});
    TransformTweens::MoveY(t, 6.0f, 1.0f).SetEase(Ease::Linear);
    TransformTweens::MoveX(t, 5.0f, 1.0f).SetEase(Ease::Linear); // axis tweens add up
    // Neither axis tween may write back the whole position, or one would undo the other; z keeps
    // its 3.
    Frames(10);
    ExpectNear(t->Position(), {5, 6, 3});

    SceneObject* parent = SceneObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    t->SetParent(parent->GetTransform(), false);
    t->SetLocalPosition({0, 0, 0});
    TransformTweens::LocalMove(t, {0, 0, 2}, 1.0f);
    // Runs together with the whole move, which keeps x at 0, so the two add up to (1, 0, 2). In
    // world space the parent's offset makes x 11.
    TransformTweens::LocalMoveX(t, 1.0f, 1.0f);
    Frames(10);
    ExpectNear(t->LocalPosition(), {1, 0, 2});
    ExpectNear(t->Position(), {11, 0, 2});
    // This target is in world space: under a parent at x = 10, the local x has to end at -10.
    TransformTweens::Move(t, {0, 0, 0}, 0.5f);
    Frames(5);
    ExpectNear(t->Position(), {0, 0, 0});
}

TEST_F(TransformTweensTest, ScalesWholeAndPerAxis) {
    TransformTweens::Scale(t, 2.0f, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    ExpectNear(t->LocalScale(), {1.5f, 1.5f, 1.5f});
    Frames(5);
    TransformTweens::ScaleZ(t, 0.5f, 0.5f);
    Frames(5);
    ExpectNear(t->LocalScale(), {2, 2, 0.5f});
    // Popper pattern: current scale + 1, back and forth.
    TransformTweens::Scale(t, Vector3::One(), 1.0f)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    Frames(15);
    ExpectNear(t->LocalScale(), {2.5f, 2.5f, 1.0f});
}

struct RotateCase {
    const char* name;
    Vector3 startEuler;
    Vector3 euler;
    RotateMode mode;
    bool relative;
    Quaternion atHalf; // with a linear ease
    Quaternion atEnd;
};

// Combines the fixture with a test parameter, so every case gets a new engine and a new object.
class RotateModes : public TransformTweensTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateModes, ReachTheTargetTheirWay) {
    const RotateCase& c = GetParam();
    t->SetEulerAngles(c.startEuler);
    TransformTweens::Rotate(t, c.euler, 1.0f, c.mode).SetEase(Ease::Linear).SetRelative(c.relative);
    Frames(5);
    // The half-way pose is what tells the modes apart. The first two cases both end at 270, but
    // one passes through 315 and the other through 135, and a whole turn ends in the pose it
    // started from.
    ExpectSameRotation(t->Rotation(), c.atHalf);
    Frames(5);
    ExpectSameRotation(t->Rotation(), c.atEnd);
}

// In the adding cases the order of the product carries the meaning: the spin on the right turns
// about the object's own axis, the spin on the left about the world's. With the relative flag, 90
// is added to the starting 30, giving 75 half way and 120 at the end.
INSTANTIATE_TEST_SUITE_P(
    Modes, RotateModes,
    ::testing::Values(
        // Shortest way: 270 is reached by turning back 90.
        RotateCase{"fast",
                   {0, 0, 0},
                   {0, 0, 270},
                   RotateMode::Fast,
                   false,
                   Quaternion::Euler(0, 0, 315),
                   Quaternion::Euler(0, 0, 270)},
        // Beyond 360: every degree of the way.
        RotateCase{"beyond",
                   {0, 0, 0},
                   {0, 0, 270},
                   RotateMode::FastBeyond360,
                   false,
                   Quaternion::Euler(0, 0, 135),
                   Quaternion::Euler(0, 0, 270)},
        RotateCase{"whole turn",
                   {0, 30, 0},
                   {0, 390, 0},
                   RotateMode::FastBeyond360,
                   false,
                   Quaternion::Euler(0, 210, 0),
                   Quaternion::Euler(0, 30, 0)},
        RotateCase{"relative",
                   {0, 0, 30},
                   {0, 0, 90},
                   RotateMode::FastBeyond360,
                   true,
                   Quaternion::Euler(0, 0, 75),
                   Quaternion::Euler(0, 0, 120)},
        // Adding about the own axes: a tilted object spins about its own tilted y.
        RotateCase{"local add",
                   {90, 0, 0},
                   {0, 180, 0},
                   RotateMode::LocalAxisAdd,
                   false,
                   Quaternion::Euler(90, 0, 0) * Quaternion::AngleAxis(90, Vector3::Up()),
                   Quaternion::Euler(90, 0, 0) * Quaternion::AngleAxis(180, Vector3::Up())},
        RotateCase{"world add",
                   {90, 0, 0},
                   {0, 180, 0},
                   RotateMode::WorldAxisAdd,
                   false,
                   Quaternion::AngleAxis(90, Vector3::Up()) * Quaternion::Euler(90, 0, 0),
                   Quaternion::AngleAxis(180, Vector3::Up()) * Quaternion::Euler(90, 0, 0)}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the spaces in the case
        // names are replaced.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(TransformTweensTest, EndlessIncrementalSpinKeepsTurning) {
    TransformTweens::LocalRotate(t, {0, 0, 90}, 0.5f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental)
        .SetUpdate(TweenClock::PhysicsStep, true);
    Frames(10); // two loops
    // Each loop starts where the last one ended, so two loops of 90 reach 180. Loops that
    // restarted would never get past 90.
    ExpectSameAngles(t->LocalEulerAngles(), {0, 0, 180});
    Frames(5);
    ExpectSameAngles(t->LocalEulerAngles(), {0, 0, 270});
}

TEST_F(TransformTweensTest, LocalAxisAddComposesWithOtherRotations) {
    TransformTweens::LocalRotate(t, {0, 360, 0}, 1.0f, RotateMode::LocalAxisAdd)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    Frames(2);
    Quaternion tilted = Quaternion::Euler(30, 0, 0) * t->Rotation(); // tilt while spinning
    t->SetRotation(tilted);
    // One turn per second is 36 degrees a frame, so these three frames add 108. The 72 degrees
    // turned earlier are already part of the tilted pose.
    Frames(3);
    // The spin goes on from the tilted pose instead of overwriting it.
    ExpectSameRotation(t->Rotation(), tilted * Quaternion::AngleAxis(108, Vector3::Up()));
}

TEST_F(TransformTweensTest, PathsThroughWorldPointsInThreeDimensions) {
    t->SetPosition({0, 0, 0});
    std::vector<Vector3> pts{{1, 1, 1}, {2, 0, 2}, {3, 1, 0}};
    // This ease is at one half when half the time has passed, so five frames lead to the middle of
    // the path.
    TransformTweens::Path(t, pts, 1.0f, PathType::CatmullRom, 10).SetEase(Ease::InOutSine);
    EXPECT_TRUE(Tween::IsTweening(t));
    Frames(5);
    Vector3 mid = t->Position();
    // Both the starting position and the last point have z = 0, so depth here shows that the
    // points between are really visited.
    EXPECT_GT(mid.z, 0.5f);
    Frames(5);
    ExpectNear(t->Position(), {3, 1, 0});
    EXPECT_FALSE(Tween::IsTweening(t));
}

TEST_F(TransformTweensTest, KillByTargetAndHashCodeId) {
    TransformTweens::MoveX(t, 5.0f, 1.0f).SetId(object->GetHashCode());
    TransformTweens::ScaleX(t, 5.0f, 1.0f);
    EXPECT_TRUE(Tween::IsTweeningId(object->GetHashCode()));
    // Both tweens share the transform as their target, so both go, although only the first has an
    // id. The id lookup must then find nothing as well.
    EXPECT_EQ(Tween::KillTarget(t), 2);
    EXPECT_FALSE(Tween::IsTweening(t));
    EXPECT_FALSE(Tween::IsTweeningId(object->GetHashCode()));
}

TEST_F(TransformTweensTest, TweensOnADestroyedObjectEndSilently) {
    bool called = false;
    Tween move = TransformTweens::MoveX(t, 5.0f, 1.0f).OnComplete([&] { called = true; });
    // A sequence that also moves another object keeps going without the destroyed one.
    SceneObject* other = SceneObject::Create("Other");
    Sequence s = Tween::NewSequence();
    // Both moves share one slot of 0.5 s. Losing the first must neither end the sequence nor hold
    // back the second.
    s.Append(TransformTweens::MoveY(t, 3.0f, 0.5f))
        .Join(TransformTweens::MoveY(other->GetTransform(), 3.0f, 0.5f));
    Frames(2);
    // The transform goes with its object, so t must not be used from here on.
    Object::DestroyImmediate(object);
    Frames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(called);
    // Asking a dead handle to complete must not bring its callback back to life.
    move.Kill(true);
    EXPECT_FALSE(called);
    Frames(5);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_NEAR(other->GetTransform()->Position().y, 3.0f, 1e-3f);
}

TEST_F(TransformTweensTest, TargetHookBindsValuesToAnOwner) {
    // These values are not part of the transform. Passing t as the owner is what ties the life of
    // the two tweens to the object.
    struct Holder {
        Color color = Color::White();
        std::string text;
    } h;
    TweenTarget::ToAlpha(
        t, [&] { return h.color; }, [&](Color c) { h.color = c; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);
    TweenTarget::Typing(t, "<b>ok</b>", 1.0f, [&](std::string_view s) { h.text = s; }).SetEase(Ease::Linear);
    EXPECT_TRUE(Tween::IsTweening(t));
    Frames(5);
    EXPECT_NEAR(h.color.a, 0.5f, 1e-3f);
    // The text has two visible characters, so half the time shows one, with its tags kept whole.
    EXPECT_EQ(h.text, "<b>o</b>");
    Object::DestroyImmediate(object);
    // Another 0.5 s would have brought the alpha to 0 and shown the full text; both stay as they
    // were because the owner is gone.
    Frames(5);
    EXPECT_NEAR(h.color.a, 0.5f, 1e-3f);
    EXPECT_EQ(h.text, "<b>o</b>");
}

TEST_F(TransformTweensTest, NullTransformGivesADeadHandle) {
    Tween none = TransformTweens::Move(nullptr, {1, 1, 1}, 1.0f);
    EXPECT_FALSE(none.IsActive());
    Tween other = TransformTweens::MoveX(t, 1.0f, 1.0f); // may reuse the slot
    // Killing through the empty handle must not touch a tween made later.
    none.Kill();
    EXPECT_TRUE(other.IsActive());
}

} // namespace
