/*
 * Builds small scenes in a live engine and checks component lookup up and down the hierarchy,
 * active state, tags, layers, layer names and the swapping of an object's transform. The tests
 * declare an Engine before they touch objects or layer names, since layer names, for one, are kept
 * in it and end with it. The search tests share Tree, whose four objects carry numbered
 * components, and Ids reduces the found pointers to those numbers. One matcher can then check both
 * which components were found and in what order.
 */
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using coretest::Journal;
using coretest::Recorder;
using ::testing::ElementsAre;

namespace {

struct Part : Component {
    int id = 0;
};
struct SpecialPart : Part {};

// Keeps the order of the search result, so ElementsAre checks the visiting order as well as the
// content. Entries are dereferenced unchecked and must not be null.
std::vector<int> Ids(const std::vector<Part*>& parts) {
    std::vector<int> ids;
    for (auto* p : parts)
        ids.push_back(p->id);
    return ids;
}

// root(1) -> [a(2) -> [a1(3, inactive)], b(4, SpecialPart)]
struct Tree {
    SceneObject *root, *a, *a1, *b;
    Tree() {
        root = SceneObject::Create("root");
        a = SceneObject::Create("a", root->GetTransform());
        a1 = SceneObject::Create("a1", a->GetTransform());
        b = SceneObject::Create("b", root->GetTransform());
        root->AddComponent<Part>()->id = 1;
        a->AddComponent<Part>()->id = 2;
        a1->AddComponent<Part>()->id = 3;
        b->AddComponent<SpecialPart>()->id = 4;
        // Only the object's own flag goes off while both ancestors stay active, so a search from
        // here can tell a skipped start from a skipped chain.
        a1->SetActive(false);
    }
};

TEST(SceneObjectSearch, ChildrenAndParentsDepthFirstWithTheInactiveFlag) {
    Engine eng;
    Tree t;
    // The walk goes root 1, a 2, then b 4, leaving out a1. With the flag set, 3 comes between 2
    // and 4, which proves depth first: level by level would give 1, 2, 4, 3.
    EXPECT_THAT(Ids(t.root->GetComponentsInChildren<Part>()), ElementsAre(1, 2, 4));
    EXPECT_THAT(Ids(t.root->GetComponentsInChildren<Part>(true)), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(t.a1->GetComponentInChildren<Part>(), nullptr)
        << "an inactive object is skipped, itself included";
    EXPECT_EQ(t.a1->GetComponentInChildren<Part>(true)->id, 3);
    EXPECT_EQ(t.root->GetComponentInChildren<SpecialPart>()->id, 4) << "by derived type";
    // The upward walk starts at the object itself. a1 is inactive, so 3 drops out, yet the walk
    // goes on to the active ancestors 2 and 1.
    EXPECT_THAT(Ids(t.a1->GetComponentsInParent<Part>()), ElementsAre(2, 1));
    EXPECT_THAT(Ids(t.a1->GetComponentsInParent<Part>(true)), ElementsAre(3, 2, 1));
    // b holds just a SpecialPart, which matches its base type, so the search ends at b with 4 and
    // does not reach the root's 1.
    EXPECT_EQ(t.b->GetComponentInParent<Part>()->id, 4);
    EXPECT_EQ(t.b->GetComponentInParent<Transform>(), t.b->GetTransform());
}

TEST(SceneObjectSearch, OwnComponentsByTypeBaseAndOrder) {
    Engine eng;
    auto* go = SceneObject::Create("go");
    auto* p1 = go->AddComponent<Part>();
    auto* p2 = go->AddComponent<SpecialPart>();
    EXPECT_EQ(go->GetComponent<Part>(), p1);
    EXPECT_EQ(go->GetComponent<SpecialPart>(), p2);
    EXPECT_EQ(go->GetComponents<Part>().size(), 2u);
    EXPECT_EQ(go->GetComponent<Component>(), go->GetTransform()) << "the transform is the first component";
    // The transform takes index 0, so p1 is at 1 and p2 at 2. Index 3 is one past the end and
    // yields null.
    EXPECT_EQ(go->ComponentAt(2), p2);
    EXPECT_EQ(go->ComponentAt(3), nullptr);
    Recorder* none = nullptr;
    EXPECT_FALSE(go->TryGetComponent(none));
    SpecialPart* sp = nullptr;
    // Asking through a component searches the whole object it sits on, so p1 finds its neighbour
    // p2.
    EXPECT_TRUE(p1->TryGetComponent(sp));
    EXPECT_EQ(sp, p2);
}

TEST(SceneObjectState, ActiveInHierarchyFollowsEveryAncestor) {
    Engine eng;
    Tree t;
    EXPECT_TRUE(t.b->ActiveInHierarchy());
    t.root->SetActive(false);
    EXPECT_FALSE(t.b->ActiveInHierarchy());
    EXPECT_TRUE(t.b->ActiveSelf());
    t.root->SetActive(true);
    EXPECT_TRUE(t.b->ActiveInHierarchy());
    EXPECT_FALSE(t.a1->ActiveInHierarchy()) << "its own flag still holds it";

    // Moving under an inactive parent deactivates, with the hooks.
    Journal j;
    auto* mover = SceneObject::Create("mover");
    mover->AddComponent<Recorder>(&j, "m");
    // The mover's own flag stays on, but a1 is inactive, so the move alone triggers OnDisable.
    mover->GetTransform()->SetParent(t.a1->GetTransform());
    EXPECT_FALSE(mover->ActiveInHierarchy());
    // A null parent makes it a scene root with nothing above to hold it back. It is enabled a
    // second time, but Awake does not run again.
    mover->GetTransform()->SetParent(nullptr);
    EXPECT_THAT(j, ElementsAre("m.Awake", "m.OnEnable", "m.OnDisable", "m.OnEnable"));
    // The Recorder was given the address of j, which is destroyed before eng. Destroying the mover
    // here keeps its later hooks from writing to a dead journal.
    Object::DestroyImmediate(mover);
}

TEST(SceneObjectState, TagsAndLayers) {
    Engine eng;
    LogCapture log;
    auto* go = SceneObject::Create("go");
    EXPECT_EQ(go->Tag(), "Untagged");
    go->SetTag("Obstacle");
    EXPECT_TRUE(go->CompareTag("Obstacle"));
    EXPECT_FALSE(go->CompareTag("obstacle")) << "tags are case-sensitive";
    // These are the nearest values outside the range 0 to 31. A refused value leaves the layer as
    // it was, here 0.
    for (int bad : {-1, 32}) {
        go->SetLayer(bad);
        EXPECT_EQ(go->Layer(), 0);
    }
    EXPECT_TRUE(log.Contains(LogChannel::Error, "out of range"));
    go->SetLayer(31);
    EXPECT_EQ(go->Layer(), 31);
}

TEST(LayerMaskNames, BuiltInsCustomNamesAndMasks) {
    {
        Engine eng;
        EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
        EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
        EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
        EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers do not match the empty name";
        LayerMask::SetLayerName(8, "Player");
        LayerMask::SetLayerName(9, "Obstacle");
        EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
        EXPECT_EQ(LayerMask::LayerToName(9), "Obstacle");
        EXPECT_EQ(LayerMask::LayerToName(40), "");
        // An unknown name adds no bit, so the result is 256 + 512 = 768.
        EXPECT_EQ(LayerMask::GetMask({"Player", "Obstacle", "Nope"}), (1 << 8) | (1 << 9));
        LayerMask m = LayerMask::GetMask({"Player"});
        EXPECT_TRUE(m.Contains(8));
        EXPECT_FALSE(m.Contains(9));
    }
    Engine fresh;
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1) << "names live in the engine";
}

// A transform subclass, as the UI's rect transform.
struct Boxed : Transform {
    // Counts hook calls. Compare differences rather than totals, because replacing a transform may
    // already have raised the count.
    int poseChanges = 0;
    void OnPoseChanged() override { ++poseChanges; }
};

TEST(SceneObjectTransform, ReplaceTransformKeepsHierarchyAndPose) {
    Engine eng;
    auto* parent = SceneObject::Create("parent");
    auto* first = SceneObject::Create("first", parent->GetTransform());
    auto* go = SceneObject::Create("go", parent->GetTransform());
    SceneObject::Create("last", parent->GetTransform());
    auto* kid = SceneObject::Create("kid", go->GetTransform());
    go->GetTransform()->SetLocalPosition({1, 2, 3});
    // This reference must turn false once the old transform is replaced, instead of pointing at a
    // destroyed object.
    Ref<Transform> old = go->GetTransform();

    Boxed* box = go->ReplaceTransform<Boxed>();
    EXPECT_FALSE(old);
    EXPECT_EQ(go->GetTransform(), box);
    EXPECT_EQ(go->ComponentAt(0), box);
    EXPECT_EQ(box->Parent(), parent->GetTransform());
    // The siblings were first 0, go 1 and last 2. The replacement takes over slot 1 and is not
    // appended at the end.
    EXPECT_EQ(box->GetSiblingIndex(), 1);
    EXPECT_EQ(parent->GetTransform()->GetChild(0), first->GetTransform());
    EXPECT_EQ(kid->GetTransform()->Parent(), box);
    EXPECT_EQ(box->LocalPosition(), Vector3(1, 2, 3));
    const int before = box->poseChanges;
    box->SetLocalScale({2, 2, 2});
    EXPECT_EQ(box->poseChanges, before + 1);

    auto* made = SceneObject::Create<Boxed>("made", parent->GetTransform());
    EXPECT_NE(dynamic_cast<Boxed*>(made->GetTransform()), nullptr);
    // The copy is made from a plain SceneObject pointer, so the subclass has to come from the live
    // transform and not from a template argument.
    SceneObject* copy = Object::Instantiate(made);
    EXPECT_NE(dynamic_cast<Boxed*>(copy->GetTransform()), nullptr) << "copies keep the transform type";
}

} // namespace
