/*
 * Exercises the GameObjectExt helpers, and a few from ComponentExt, on small scene trees built
 * inside a real engine instance. Each test creates its objects through the fixture, applies
 * helpers, and reads the result back through the engine's own accessors or through the matching
 * getters. Activity matters throughout: searches, layer changes and component lookups skip
 * inactive objects unless a flag or a recursive form says otherwise. Deferred destruction becomes
 * visible once the engine has been stepped, while the immediate forms take effect before they
 * return.
 */
#include "game/framework/GameObjectExt.h"
#include "game/framework/ComponentExt.h"
#include "game/framework/ComponentTypeTable.h"

#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace StudioZorvik;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace fw_goext {
// Writes down the order in which the engine calls the enable and disable hooks. The list pointer
// is null until the test sets it after attaching, so calls made before then are not recorded.
struct Hook : engine::Component {
    std::vector<std::string>* events = nullptr;
    void OnEnable() override {
        if (events) events->push_back("enable");
    }
    void OnDisable() override {
        if (events) events->push_back("disable");
    }
};
struct Marker : engine::Component {};
// An interface that does not derive from Component, so finding it on an object means looking at
// what type a component really has. The Shine values, 1 for Lamp and 2 for Star, let a test tell
// which implementation it got.
struct Shiny {
    virtual ~Shiny() = default;
    virtual int Shine() const = 0;
};
struct Lamp : engine::Component, Shiny {
    int Shine() const override { return 1; }
};
struct Star : engine::Component, Shiny {
    int Shine() const override { return 2; }
};
} // namespace fw_goext

using namespace fw_goext;

namespace {

// Compares component by component with a tolerance, because poses that pass through parents and
// rotations pick up rounding errors.
void ExpectVec(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (auto* o : objects)
        out.push_back(o->Name());
    return out;
}

struct GameObjectExtFixture : ::testing::Test {
    // The test framework builds a new fixture for each test, so each one starts with its own
    // engine. Tests call Step on it to reach the point where deferred destruction is carried out.
    engine::Engine eng;
    // Some tests provoke errors deliberately. Those lines stay off stderr, yet LogCapture still
    // receives them.
    void SetUp() override { engine::Log::SetStderr(false); }

    // A null parent puts the object at the top level of the scene.
    SceneObject* Make(const std::string& name, SceneObject* parent = nullptr) {
        return SceneObject::Create(name, parent ? parent->GetTransform() : nullptr);
    }
    /// root: a (a1), b (b1)
    SceneObject* Tree() {
        SceneObject* root = Make("root");
        SceneObject* a = Make("a", root);
        Make("a1", a);
        SceneObject* b = Make("b", root);
        Make("b1", b);
        return root;
    }
};

} // namespace

TEST_F(GameObjectExtFixture, DescendantsGoDepthFirstAndLeaveOutInactiveUnlessAsked) {
    SceneObject* root = Tree();
    // The GameObjectExt form walks all levels and leaves out the root itself; the ComponentExt
    // form of the same name stops at direct children.
    EXPECT_EQ(Names(GameObjectExt::GetChildren(root)), (std::vector<std::string>{"a", "a1", "b", "b1"}));
    EXPECT_EQ(Names(ComponentExt::GetChildren(root->GetTransform())), (std::vector<std::string>{"a", "b"}));

    SceneObject* a = GameObjectExt::GetChild(root, 0)->GetSceneObject();
    a->SetActive(false);
    // Switching off a also hides a1, although a1's own flag is still on: what counts is activity
    // in the hierarchy.
    EXPECT_EQ(Names(GameObjectExt::GetChildren(root)), (std::vector<std::string>{"b", "b1"}));
    EXPECT_EQ(Names(GameObjectExt::GetChildren(root, true)),
              (std::vector<std::string>{"a", "a1", "b", "b1"}));
    // The direct-children form does not care about activity.
    EXPECT_EQ(ComponentExt::GetChildren(root->GetTransform()).size(), 2u);

    // The search includes the starting object itself. From here on a is inactive, so a1 is found
    // only when the flag is passed.
    EXPECT_EQ(GameObjectExt::FindDeep(root, "root"), root);
    EXPECT_EQ(GameObjectExt::FindDeep(root, "a1"), nullptr);
    EXPECT_EQ(GameObjectExt::FindDeep(root, "a1", true)->Name(), "a1");
    EXPECT_EQ(GameObjectExt::FindDeep(root, "B1"), nullptr); // names compare exactly
    EXPECT_EQ(GameObjectExt::FindDeep(root, "nowhere", true), nullptr);

    // First and last child go by position alone, so the inactive a still counts as the first.
    EXPECT_EQ(GameObjectExt::GetFirstChild(root)->GetSceneObject(), a);
    EXPECT_EQ(GameObjectExt::GetLastChild(root)->GetSceneObject()->Name(), "b");
    EXPECT_TRUE(GameObjectExt::HasChild(root));
    EXPECT_FALSE(GameObjectExt::HasChild(GameObjectExt::FindDeep(root, "b1")));
}

TEST_F(GameObjectExtFixture, AncestorsAndRootPath) {
    SceneObject* body = Make("Body");
    SceneObject* arm = Make("Arm", body);
    SceneObject* hand = Make("Hand", arm);

    EXPECT_TRUE(GameObjectExt::GetAllParent(body).empty());
    // Ancestors come nearest first and without the object itself, whereas the path below runs from
    // the root down and includes it.
    EXPECT_EQ(Names(GameObjectExt::GetAllParent(hand)), (std::vector<std::string>{"Arm", "Body"}));
    EXPECT_EQ(GameObjectExt::GetRootPath(hand), "Body/Arm/Hand");
    EXPECT_EQ(GameObjectExt::GetRootPath(body), "Body");
    EXPECT_EQ(GameObjectExt::GetRoot(hand), body);
    EXPECT_EQ(GameObjectExt::GetRoot(body), body);
    EXPECT_EQ(GameObjectExt::GetParent(hand), arm->GetTransform());
    EXPECT_EQ(GameObjectExt::GetParent(body), nullptr);
    EXPECT_TRUE(GameObjectExt::HasParent(hand));
    EXPECT_FALSE(GameObjectExt::HasParent(body));
}

TEST_F(GameObjectExtFixture, NullOrInactive) {
    SceneObject* parent = Make("parent");
    SceneObject* child = Make("child", parent);
    SceneObject* off = Make("off");
    off->SetActive(false);
    SceneObject* gone = Make("gone");
    // The Ref has to be taken while the object is alive. After DestroyImmediate it stands for a
    // destroyed object, which the helper must treat like null.
    Ref<SceneObject> goneRef = gone;
    engine::Object::DestroyImmediate(gone);

    EXPECT_TRUE(GameObjectExt::IsNullOrInactive(nullptr));
    EXPECT_TRUE(GameObjectExt::IsNullOrInactive(goneRef));
    EXPECT_TRUE(GameObjectExt::IsNullOrInactive(off));
    EXPECT_FALSE(GameObjectExt::IsNullOrInactive(child));
    EXPECT_TRUE(GameObjectExt::IsNotNullOrInactive(child));
    parent->SetActive(false); // own flag still on, parent off
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_TRUE(GameObjectExt::IsNullOrInactive(child));
    EXPECT_FALSE(GameObjectExt::IsNotNullOrInactive(child));

    GameObjectExt::SetActiveIfNotNull(nullptr, true); // accepted, nothing happens
    GameObjectExt::SetActiveIfNotNull(goneRef, true);
    GameObjectExt::SetActiveIfNotNull(off, true);
    EXPECT_TRUE(off->ActiveSelf());
}

TEST_F(GameObjectExtFixture, ActivitySwitches) {
    SceneObject* o = Make("o");
    std::vector<std::string> events;
    // The list is attached after AddComponent returns, so it starts empty and holds only what
    // ToggleActive causes.
    o->AddComponent<Hook>()->events = &events;
    // ToggleActive first sets the opposite of the requested state and then the requested one. On
    // an active object, asking for true gives off then on, hence disable before enable.
    GameObjectExt::ToggleActive(o, true); // already active: still both hooks run
    EXPECT_EQ(events, (std::vector<std::string>{"disable", "enable"}));
    EXPECT_TRUE(o->ActiveSelf());
    o->SetActive(false);
    // The SetActive call above has itself recorded a disable, which must go before the next
    // sequence is compared.
    events.clear();
    GameObjectExt::ToggleActive(o, false); // already inactive
    EXPECT_EQ(events, (std::vector<std::string>{"enable", "disable"}));
    EXPECT_FALSE(o->ActiveSelf());

    SceneObject* root = Tree();
    // The pointer is fetched while the tree is active; once a is switched off, this lookup without
    // the flag would return null.
    SceneObject* a1 = GameObjectExt::FindDeep(root, "a1");
    GameObjectExt::SetActiveChild(root, false);
    EXPECT_FALSE(GameObjectExt::FindDeep(root, "a", true)->ActiveSelf());
    EXPECT_FALSE(GameObjectExt::FindDeep(root, "b", true)->ActiveSelf());
    EXPECT_TRUE(a1->ActiveSelf()); // grandchildren keep their flag
    EXPECT_FALSE(a1->ActiveInHierarchy());

    std::vector<SceneObject*> both{Make("x"), Make("y")};
    GameObjectExt::EnableObjs(both, false);
    EXPECT_FALSE(both[0]->ActiveSelf());
    EXPECT_FALSE(both[1]->ActiveSelf());
}

TEST_F(GameObjectExtFixture, DestroyingChildrenAtTheEndOfTheFrameOrAtOnce) {
    SceneObject* later = Make("later");
    for (int i = 0; i < 3; ++i)
        Make("c", later);
    // The deferred form only requests destruction: all three children are still counted until the
    // step ends the frame, and then the count drops to 0.
    GameObjectExt::DestroyAllChild(later->GetTransform());
    EXPECT_EQ(later->GetTransform()->ChildCount(), 3);
    eng.Step(0.02f);
    EXPECT_EQ(later->GetTransform()->ChildCount(), 0);

    SceneObject* now = Make("now");
    for (int i = 0; i < 3; ++i)
        Make("c", now);
    // No step is needed here, and the parent itself must not be marked for destruction along with
    // its children.
    GameObjectExt::DestroyAllChildImmediate(now->GetTransform());
    EXPECT_EQ(now->GetTransform()->ChildCount(), 0);
    EXPECT_FALSE(now->IsDestroyRequested());

    SceneObject* single = Make("single");
    Ref<SceneObject> ref = single;
    // DestroyObject acts at once: the Ref is already empty although no frame has passed. The raw
    // pointer must not be used after this call.
    GameObjectExt::DestroyObject(single);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(GameObjectExt::HasMissingScript(now));
}

TEST_F(GameObjectExtFixture, ParentingKeepsTheWorldPoseOrTheLocalValues) {
    SceneObject* parent = Make("parent");
    // An offset of 10 and a scale of 2 make local and world values differ, so the checks below can
    // tell which of the two a helper keeps.
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    parent->SetLayer(5);
    auto* parentMarker = parent->AddComponent<Marker>();

    SceneObject* kept = Make("kept");
    kept->GetTransform()->SetPosition({1, 2, 3});
    // To stay at world (1, 2, 3) the local position has to become (-4.5, 1, 1.5), for example (1 -
    // 10) / 2 on x.
    GameObjectExt::SetParent(kept, parentMarker); // component form, world pose kept
    EXPECT_EQ(kept->GetTransform()->Parent(), parent->GetTransform());
    ExpectVec(kept->GetTransform()->Position(), {1, 2, 3});

    SceneObject* local = Make("local");
    local->GetTransform()->SetPosition({1, 2, 3});
    GameObjectExt::SetParent(local, parent, false);
    ExpectVec(local->GetTransform()->LocalPosition(), {1, 2, 3});
    // The local values are kept, so the world position moves: 10 + 1 * 2 = 12 on x, 2 * 2 = 4 on y
    // and 3 * 2 = 6 on z.
    ExpectVec(local->GetTransform()->Position(), {12, 4, 6});

    // The cast states which overload is meant, as a bare nullptr has no type to choose by. The
    // world pose is kept by default here too.
    GameObjectExt::SetParent(local, static_cast<const SceneObject*>(nullptr)); // to the top level
    EXPECT_EQ(local->GetTransform()->Parent(), nullptr);
    ExpectVec(local->GetTransform()->Position(), {12, 4, 6});

    SceneObject* safe = Make("safe");
    SceneObject* safeChild = Make("safeChild", safe);
    safe->GetTransform()->SetPosition({1, 2, 3});
    safe->GetTransform()->SetLocalScale({3, 3, 3});
    // SafeSetParent keeps the local position and scale rather than the world pose, and it takes
    // over the parent's layer, 5.
    GameObjectExt::SafeSetParent(safe, parentMarker);
    ExpectVec(safe->GetTransform()->LocalPosition(), {1, 2, 3});
    ExpectVec(safe->GetTransform()->LocalScale(), {3, 3, 3});
    EXPECT_EQ(safe->Layer(), 5);
    EXPECT_EQ(safeChild->Layer(), 0); // the object only

    SceneObject* adopted = Make("adopted");
    adopted->GetTransform()->SetPosition({0, 5, 0});
    // The parent comes first in this call, the reverse of SetParent, and the world position is
    // kept.
    GameObjectExt::AddChild(parent, adopted);
    EXPECT_EQ(adopted->GetTransform()->Parent(), parent->GetTransform());
    ExpectVec(adopted->GetTransform()->Position(), {0, 5, 0});
}

TEST_F(GameObjectExtFixture, LayersByNameOnActiveObjectsOrTheWholeSubtree) {
    SceneObject* root = Tree();
    SceneObject* a = GameObjectExt::FindDeep(root, "a");
    SceneObject* a1 = GameObjectExt::FindDeep(root, "a1");
    // a must be looked up before this, together with a1, because both drop out of the default
    // search afterwards.
    a->SetActive(false);

    // Without the third argument only the object itself changes, so b stays on layer 0.
    GameObjectExt::SetLayer(root, "UI");
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(GameObjectExt::FindDeep(root, "b")->Layer(), 0);

    GameObjectExt::SetLayer(root, "Water", true);
    EXPECT_EQ(root->Layer(), 4);
    EXPECT_EQ(GameObjectExt::FindDeep(root, "b1")->Layer(), 4);
    EXPECT_EQ(a->Layer(), 0); // inactive ones stay
    EXPECT_EQ(a1->Layer(), 0);

    // Unlike SetLayer with its flag, the recursive form also reaches inactive objects, so a and a1
    // now follow the root.
    GameObjectExt::SetLayerRecursively(root, "Water");
    EXPECT_EQ(a->Layer(), 4);
    EXPECT_EQ(a1->Layer(), 4);
    GameObjectExt::SetLayerRecursively(root, 0);
    EXPECT_EQ(a1->Layer(), 0);

    // Each of the three calls logs one error and changes nothing: two names that no layer has, and
    // an index, 40, that is out of range. The root was on layer 0 before and must still be there.
    engine::LogCapture capture;
    GameObjectExt::SetLayer(root, "NoSuchLayer", true);
    GameObjectExt::SetLayerRecursively(root, "NoSuchLayer");
    GameObjectExt::SetLayerRecursively(root, 40);
    EXPECT_EQ(root->Layer(), 0);
    EXPECT_EQ(capture.Lines(engine::LogChannel::Error).size(), 3u);
}

TEST_F(GameObjectExtFixture, FindingAddingAndRemovingComponents) {
    SceneObject* o = Make("o");
    // The first call adds the component and the second must return that same one instead of adding
    // another.
    Marker* m = GameObjectExt::GetOrAddComponent<Marker>(o);
    EXPECT_EQ(GameObjectExt::GetOrAddComponent<Marker>(o), m);
    EXPECT_TRUE(GameObjectExt::HasComponent<Marker>(o));
    EXPECT_FALSE(GameObjectExt::HasComponent<Lamp>(o));

    // The typeid form can only create types known to ComponentTypeTable, so Lamp has to be
    // registered first. The template form used for Marker needs no such step.
    ComponentTypeTable::Register<Lamp>();
    engine::Component* lamp = GameObjectExt::GetOrAddComponent(o, typeid(Lamp));
    ASSERT_NE(dynamic_cast<Lamp*>(lamp), nullptr);
    EXPECT_EQ(GameObjectExt::GetOrAddComponent(o, typeid(Lamp)), lamp);
    {
        // The inner block limits the capture to this one call, so exactly one error line is
        // expected.
        engine::LogCapture capture;
        EXPECT_EQ(GameObjectExt::GetOrAddComponent(o, typeid(Star)), nullptr); // never registered
        EXPECT_EQ(capture.Lines(engine::LogChannel::Error).size(), 1u);
    }

    // With two markers attached, RemoveComponent requests destruction of the first one only, m.
    // The count therefore stays at 2 until the step and is 1 after it.
    o->AddComponent<Marker>();
    GameObjectExt::RemoveComponent<Marker>(o);
    EXPECT_TRUE(m->IsDestroyRequested());
    EXPECT_EQ(o->GetComponents<Marker>().size(), 2u); // requested: still there this frame
    eng.Step(0.02f);
    EXPECT_EQ(o->GetComponents<Marker>().size(), 1u);
    GameObjectExt::RemoveComponentImmediate<Marker>(o);
    EXPECT_FALSE(GameObjectExt::HasComponent<Marker>(o));
    GameObjectExt::RemoveComponentImmediate<Marker>(o); // none left: nothing happens

    o->AddComponent<Marker>();
    o->AddComponent<Marker>();
    // The plural form removes all components of the type, again at the end of the frame, so the
    // step must come before the check.
    GameObjectExt::RemoveComponents<Marker>(o);
    eng.Step(0.02f);
    EXPECT_FALSE(GameObjectExt::HasComponent<Marker>(o));
}

TEST_F(GameObjectExtFixture, ComponentsBelowTheObjectAndThroughInterfaces) {
    SceneObject* root = Tree();
    // The root gets a Lamp of its own so that the WithoutSelf lookups have something they must
    // leave out.
    root->AddComponent<Lamp>();
    SceneObject* a1 = GameObjectExt::FindDeep(root, "a1");
    SceneObject* b = GameObjectExt::FindDeep(root, "b");
    Lamp* a1Lamp = a1->AddComponent<Lamp>();
    // Star goes on before Lamp, and the interface checks below rely on this order: the first Shiny
    // on b is the Star.
    Star* bStar = b->AddComponent<Star>();
    Lamp* bLamp = b->AddComponent<Lamp>();

    EXPECT_EQ(GameObjectExt::GetComponentsInChildrenWithoutSelf<Lamp>(root),
              (std::vector<Lamp*>{a1Lamp, bLamp}));
    EXPECT_EQ(GameObjectExt::GetComponentInChildrenWithoutSelf<Lamp>(root), a1Lamp);
    EXPECT_EQ(ComponentExt::GetComponentsInChildrenWithoutSelf<Lamp>(root->GetTransform()),
              (std::vector<Lamp*>{a1Lamp, bLamp}));
    // a1 does have a Lamp, but it has no children, so nothing is left once the object itself is
    // excluded.
    EXPECT_EQ(GameObjectExt::GetComponentInChildrenWithoutSelf<Lamp>(a1), nullptr);

    a1->SetActive(false);
    EXPECT_EQ(GameObjectExt::GetComponentsInChildrenWithoutSelf<Lamp>(root), (std::vector<Lamp*>{bLamp}));
    EXPECT_EQ(GameObjectExt::GetComponentsInChildrenWithoutSelf<Lamp>(root, true),
              (std::vector<Lamp*>{a1Lamp, bLamp}));

    // Interfaces: in attachment order on the object, depth-first below it.
    EXPECT_EQ(GameObjectExt::GetComponentInterface<Shiny>(b), static_cast<Shiny*>(bStar));
    EXPECT_EQ(GameObjectExt::GetComponentInterfaces<Shiny>(b).size(), 2u);
    EXPECT_EQ(GameObjectExt::GetComponentInterface<Shiny>(GameObjectExt::FindDeep(root, "b1")), nullptr);
    std::vector<int> shines;
    for (Shiny* s : GameObjectExt::GetComponentInterfacesInChildren<Shiny>(root, true))
        shines.push_back(s->Shine());
    // Depth-first order gives the root's Lamp (1), a1's Lamp (1), then b's Star (2) and Lamp (1).
    // Without the flag the inactive a1 drops out, which leaves three.
    EXPECT_EQ(shines, (std::vector<int>{1, 1, 2, 1}));
    EXPECT_EQ(GameObjectExt::GetComponentInterfacesInChildren<Shiny>(root).size(), 3u);
    // This lookup does include the object it starts from: b1 carries no component with the
    // interface, so the match comes from b itself.
    EXPECT_EQ(GameObjectExt::GetComponentInterfaceInChildren<Shiny>(b), static_cast<Shiny*>(bStar));
}

namespace {
// One row of the table below: a setter, an optional adder, the getter that reads the whole vector
// back, and the index of the component that may change, 0 to 2 for x to z.
struct PoseCase {
    const char* name;
    std::function<void(SceneObject*, float)> set;
    std::function<void(SceneObject*, float)> add; // empty for angles
    std::function<Vector3(const SceneObject*)> get;
    int axis;
};
} // namespace

TEST_F(GameObjectExtFixture, SingleComponentSettersKeepTheOtherTwo) {
    using namespace GameObjectExt;
    // Rows with nullptr in the third place produce an empty std::function, which tests as false in
    // the loop and so skips the add step for angles.
    const std::vector<PoseCase> cases = {
        {"PositionX", SetPositionX, AddPositionX, GetPosition, 0},
        {"PositionY", SetPositionY, AddPositionY, GetPosition, 1},
        {"PositionZ", SetPositionZ, AddPositionZ, GetPosition, 2},
        {"LocalPositionX", SetLocalPositionX, AddLocalPositionX, GetLocalPosition, 0},
        {"LocalPositionY", SetLocalPositionY, AddLocalPositionY, GetLocalPosition, 1},
        {"LocalPositionZ", SetLocalPositionZ, AddLocalPositionZ, GetLocalPosition, 2},
        {"LocalScaleX", SetLocalScaleX, AddLocalScaleX, GetLocalScale, 0},
        {"LocalScaleY", SetLocalScaleY, AddLocalScaleY, GetLocalScale, 1},
        {"LocalScaleZ", SetLocalScaleZ, AddLocalScaleZ, GetLocalScale, 2},
        {"EulerAngleX", SetEulerAngleX, nullptr, GetEulerAngles, 0},
        {"EulerAngleY", SetEulerAngleY, nullptr, GetEulerAngles, 1},
        {"EulerAngleZ", SetEulerAngleZ, nullptr, GetEulerAngles, 2},
        {"LocalEulerAngleX", SetLocalEulerAngleX, nullptr, GetLocalEulerAngles, 0},
        {"LocalEulerAngleY", SetLocalEulerAngleY, nullptr, GetLocalEulerAngles, 1},
        {"LocalEulerAngleZ", SetLocalEulerAngleZ, nullptr, GetLocalEulerAngles, 2},
    };
    SceneObject* parent = Make("parent");
    // A moved and turned parent keeps world and local values apart. Local (1, 2, 3) lies at world
    // (103, 202, 299), so a setter working in the wrong space would fail.
    parent->GetTransform()->SetPosition({100, 200, 300});
    parent->GetTransform()->SetEulerAngles({0, 90, 0});
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row keeps one case's changes out of the next.
        SceneObject* o = Make("o", parent);
        o->GetTransform()->SetLocalPosition({1, 2, 3});
        o->GetTransform()->SetLocalScale({4, 5, 6});
        o->GetTransform()->SetLocalEulerAngles({10, 20, 30});
        // The starting vector is read back instead of written out, because for world rows it
        // differs from the local values set above.
        const Vector3 before = c.get(o);
        c.set(o, 40);
        // Only the component under test is replaced, so the comparison also proves that the other
        // two were left alone. After the add step the expected value is 42.5.
        Vector3 expected = before;
        expected[c.axis] = 40;
        ExpectVec(c.get(o), expected, 1e-3f);
        if (c.add) {
            c.add(o, 2.5f);
            expected[c.axis] += 2.5f;
            ExpectVec(c.get(o), expected, 1e-3f);
        }
    }
    // The single getters read the same components.
    SceneObject* o = Make("o", parent);
    o->GetTransform()->SetLocalPosition({1, 2, 3});
    EXPECT_FLOAT_EQ(GetLocalPositionY(o), 2);
    EXPECT_NEAR(GetPositionZ(o), 299, 1e-4f); // the parent's turn maps local x onto world -z
    EXPECT_FLOAT_EQ(GetLocalScaleZ(o), 1);
    // The object has no turn of its own, so its world angle is the parent's 90 degrees.
    EXPECT_NEAR(GetEulerAngleY(o), 90, 1e-3f);
}

TEST_F(GameObjectExtFixture, WholeVectorsResetsAndRotations) {
    using namespace GameObjectExt;
    SceneObject* o = Make("o");
    SetPosition(o, 1, 2, 3);
    SetPosition(o, engine::Vector2{7, 8}); // keeps z
    ExpectVec(GetPosition(o), {7, 8, 3});
    // The two-number form leaves z alone, like the Vector2 setter above.
    AddPosition(o, 1, 1);
    ExpectVec(GetPosition(o), {8, 9, 3});
    AddPosition(o, Vector3{0, 0, 1});
    ExpectVec(GetPosition(o), {8, 9, 4});
    SetLocalScale(o, 2, 3, 4);
    // This sets x and y and keeps z at 4; adding (1, 1) then gives (6, 7, 4).
    SetLocalScale(o, 5.0f, 6.0f);
    AddLocalScale(o, engine::Vector2{1, 1});
    ExpectVec(GetLocalScale(o), {6, 7, 4});
    SetLocalPosition(o, Vector3{1, 1, 1});
    AddLocalPosition(o, 1, 2, 3);
    ExpectVec(GetLocalPosition(o), {2, 3, 4});

    ResetPosition(o);
    ResetLocalScale(o);
    ExpectVec(GetPosition(o), Vector3::Zero());
    ExpectVec(GetLocalScale(o), Vector3::One());

    // World axes against own axes: turned 90 degrees about y, a world x turn and an own x turn differ.
    SceneObject* world = Make("world");
    SceneObject* self = Make("self");
    SetEulerAngles(world, {0, 90, 0});
    SetLocalEulerAngle(self, {0, 90, 0});
    // The plain form turns about the world axis and the local form about the object's own axis.
    // After the quarter turn about y, self's x axis no longer matches world x, so its forward tips
    // down by 30 degrees: cos 30 = 0.866 on x and -sin 30 = -0.5 on y.
    AddEulerAngleX(world, 30);
    AddLocalEulerAngleX(self, 30);
    const Vector3 worldForward = world->GetTransform()->Forward();
    const Vector3 selfForward = self->GetTransform()->Forward();
    ExpectVec(worldForward, {1, 0, 0}); // about world x: the forward axis (+x now) does not move
    ExpectVec(selfForward, {0.8660254f, -0.5f, 0});
    // Turning back by 90 degrees about world y takes forward from +x to +z.
    AddEulerAngleY(world, -90);
    ExpectVec(world->GetTransform()->Forward(), {0, 0, 1});
    ResetLocalEulerAngles(self);
    ExpectVec(self->GetTransform()->Forward(), {0, 0, 1});

    // A quarter turn about z carries the up direction from +y to -x, while forward would not show
    // it.
    AddLocalEulerAngleZ(self, 90);
    ExpectVec(self->GetTransform()->Up(), {-1, 0, 0});
    ResetEulerAngles(self);
    ExpectVec(self->GetTransform()->Up(), {0, 1, 0});
}

TEST_F(GameObjectExtFixture, FacingAndGlobalScale) {
    using namespace GameObjectExt;
    SceneObject* o = Make("o");
    SceneObject* target = Make("target");
    target->GetTransform()->SetPosition({5, 0, 0});
    // The target can be an object, a point or a transform, and the last form here also takes an up
    // direction. That one keeps forward on +x but rolls the object so that its up points along +z.
    LookAt(o, target);
    ExpectVec(o->GetTransform()->Forward(), {1, 0, 0});
    LookAt(o, Vector3{0, 0, -3});
    ExpectVec(o->GetTransform()->Forward(), {0, 0, -1});
    LookAt(o, target->GetTransform(), Vector3{0, 0, 1});
    ExpectVec(o->GetTransform()->Forward(), {1, 0, 0});
    ExpectVec(o->GetTransform()->Up(), {0, 0, 1});

    SceneObject* parent = Make("parent");
    parent->GetTransform()->SetLocalScale({3, 1, 0.5f});
    parent->GetTransform()->SetEulerAngles({0, 0, 90}); // rotations are not taken into account
    SceneObject* child = Make("child", parent);
    child->GetTransform()->SetLocalScale({2, 4, 2});
    // Global scale is the product of the local scales along the parent chain, axis by axis: 3 * 2
    // = 6, 1 * 4 = 4 and 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(GetGlobalScaleX(child), 6);
    EXPECT_FLOAT_EQ(GetGlobalScaleY(child), 4);
    EXPECT_FLOAT_EQ(GetGlobalScaleZ(child), 1);
    // An object without a parent simply reports its own local scale.
    ExpectVec(GetGlobalScale(parent), {3, 1, 0.5f});
}
