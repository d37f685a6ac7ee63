/*
 * Exercises the life of scene objects and components: destruction, references that notice it,
 * searches, cloning, templates and survival across scene loads. Each test starts its own Engine,
 * builds a small tree and then steps frames or calls the immediate functions. Recorder components
 * write their callbacks into a Journal, which shows the order of events, while Ref handles show
 * whether a target is still alive. A Journal is declared before its Engine because locals are
 * destroyed in reverse order and the recorders keep a pointer to it.
 */
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using coretest::Journal;
using coretest::Recorder;
using ::testing::ElementsAre;

namespace {

struct Health : Component {
    int points = 10;
};

TEST(ObjectDestroy, RequestedDestroyStaysVisibleUntilTheEndOfTheFrame) {
    Journal j;
    Engine eng;
    auto* go = SceneObject::Create("doomed");
    auto* h = go->AddComponent<Health>();
    go->AddComponent<Recorder>(&j, "r");
    Ref<Health> ref = h;
    Ref<SceneObject> objRef = go;
    eng.Step(0.02f);
    // Drops what was recorded during creation and the first frame, so that the later check sees
    // just the frame in which the object dies.
    j.clear();

    // This only files a request: until the next step ends, references, searches and the object
    // count behave as if nothing had happened.
    Object::Destroy(go);
    EXPECT_TRUE(go->IsDestroyRequested());
    EXPECT_FALSE(go->IsDestroyed());
    EXPECT_TRUE(ref);
    EXPECT_EQ(Object::FindObjectOfType<Health>(), h) << "searches still see it";
    EXPECT_EQ(Object::FindObjectsOfType<Health>().size(), 1u);
    EXPECT_EQ(eng.ObjectCount(), 1);

    eng.Step(0.02f);
    // The doomed object still gets its full round of updates in its last frame, and is disabled
    // and destroyed after LateUpdate.
    EXPECT_THAT(j, ElementsAre("r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"));
    EXPECT_FALSE(ref);
    // Expired means that the reference once had a target which is now gone. A reference that was
    // never set is false too, but not expired.
    EXPECT_TRUE(ref.IsExpired());
    EXPECT_EQ(objRef.Get(), nullptr);
    EXPECT_EQ(Object::FindObjectOfType<Health>(), nullptr);
    EXPECT_EQ(eng.ObjectCount(), 0);
}

TEST(ObjectDestroy, DestroyImmediateIsGoneAtOnceWithItsChildren) {
    Journal j;
    Engine eng;
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child", parent->GetTransform());
    parent->AddComponent<Recorder>(&j, "p");
    child->AddComponent<Recorder>(&j, "c");
    Ref<SceneObject> childRef = child;
    j.clear();
    Object::DestroyImmediate(parent);
    // The tree is taken down in two passes, parent before child in each: everything is disabled
    // before anything receives OnDestroy, so a callback there finds the whole tree already
    // disabled.
    EXPECT_THAT(j, ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
    EXPECT_FALSE(childRef);
    EXPECT_EQ(eng.ObjectCount(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 0);
    Object::DestroyImmediate(
        parent); // twice is harmless: the pointer is still valid memory until the frame ends
}

TEST(ObjectDestroy, DelayedDestroyUsesScaledTime) {
    Engine eng;
    auto* go = SceneObject::Create("timed");
    Ref<SceneObject> ref = go;
    // The delay is counted in scaled time: 0.05 passes in the first step, the five steps at scale
    // 0 add nothing, and the last 0.05 brings the total to 0.1.
    Object::Destroy(go, 0.1f);
    eng.Step(0.05f);
    EXPECT_TRUE(ref);
    // A delayed destroy is not reported as requested while its time is still running.
    EXPECT_FALSE(go->IsDestroyRequested());
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 5; ++i)
        eng.Step(0.05f);
    EXPECT_TRUE(ref) << "paused time does not count";
    Time::SetTimeScale(1.0f);
    eng.Step(0.05f);
    EXPECT_FALSE(ref);
}

TEST(ObjectDestroy, ComponentDestroyLeavesTheObjectAndTheTransformIsProtected) {
    Engine eng;
    LogCapture log;
    auto* go = SceneObject::Create("go");
    auto* h = go->AddComponent<Health>();
    Object::Destroy(h);
    EXPECT_EQ(go->GetComponent<Health>(), h);
    eng.Step(0.02f);
    EXPECT_EQ(go->GetComponent<Health>(), nullptr);
    // The one component left is the Transform, which every object here has from creation.
    EXPECT_EQ(go->ComponentCount(), 1);

    // A Transform cannot be removed on its own; the call logs an error and leaves both it and its
    // object alone.
    Object::DestroyImmediate(go->GetTransform());
    EXPECT_TRUE(log.Contains(LogChannel::Error, "Cannot destroy the Transform"));
    EXPECT_FALSE(go->IsDestroyRequested());
}

TEST(ObjectIdentity, InstanceIdsAndHashesAreStableAndDistinct) {
    Engine eng;
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b");
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    // An object and its own Transform count as separate objects, so their ids differ too.
    EXPECT_NE(a->GetInstanceID(), a->GetTransform()->GetInstanceID());
    const int hash = a->GetHashCode();
    a->SetName("renamed");
    a->SetActive(false);
    // The hash depends on neither the name nor the active state, so an object can be renamed or
    // switched off while it serves as a key.
    EXPECT_EQ(a->GetHashCode(), hash);
}

TEST(ObjectRef, ConvertsComparesAndResets) {
    Engine eng;
    auto* h = SceneObject::Create("a")->AddComponent<Health>();
    Ref<Health> r = h;
    Ref<Component> base = r;
    EXPECT_TRUE(r == h);
    EXPECT_TRUE(base == r);
    Health* raw = r; // reads as the pointer
    EXPECT_EQ(raw, h);
    Ref<Health> empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.IsExpired());
    // Clearing one reference does not touch the target or other references to it: base still
    // points to the component until it is destroyed below, and then reads as null although it is
    // typed as the base class.
    r = nullptr;
    EXPECT_EQ(r.Get(), nullptr);
    Object::DestroyImmediate(h);
    EXPECT_EQ(base.Get(), nullptr);
}

// An interface that components implement alongside Component.
struct IDamageable {
    virtual ~IDamageable() = default;
    virtual void Damage(int) = 0;
};
struct Crate : Component, IDamageable {
    int hits = 0;
    void Damage(int) override { ++hits; }
};

TEST(ObjectFind, SearchesScenesDepthFirstInSiblingOrder) {
    Engine eng;
    auto* a = SceneObject::Create("a");
    auto* a1 = SceneObject::Create("a1", a->GetTransform());
    auto* a2 = SceneObject::Create("a2", a->GetTransform());
    auto* a11 = SceneObject::Create("a11", a1->GetTransform());
    auto* b = SceneObject::Create("b");
    // If the search followed the order of attachment, b would come first. The expected names
    // follow the hierarchy instead.
    for (auto* o : {b, a2, a11, a1, a})
        o->AddComponent<Crate>(); // attach out of order on purpose
    // Moves a2 ahead of a1, which separates sibling order from creation order.
    a2->GetTransform()->SetAsFirstSibling();

    std::vector<std::string> names;
    for (auto* c : Object::FindObjectsOfType<Crate>())
        names.push_back(c->Name());
    EXPECT_THAT(names, ElementsAre("a", "a2", "a1", "a11", "b"));

    // Switching off a1 also hides its child a11, whose own flag is still on. That leaves three of
    // the five.
    a1->SetActive(false);
    names.clear();
    for (auto* c : Object::FindObjectsOfType<IDamageable>())
        names.push_back(dynamic_cast<Crate*>(c)->Name());
    EXPECT_THAT(names, ElementsAre("a", "a2", "b")) << "interfaces are found; inactive objects are left out";
    // Passing true brings inactive objects back into the search, so all five are found.
    EXPECT_EQ(Object::FindObjectsOfType<Crate>(true).size(), 5u);
    EXPECT_EQ(Object::FindObjectOfType<Crate>()->Name(), "a");
    EXPECT_EQ(Object::FindObjectOfType<Health>(), nullptr);
}

// Holds references inside and outside its own tree.
struct Linker : Component {
    Ref<Transform> inside;
    // A raw pointer is remapped in the same way as a Ref, but unlike a Ref it does not turn null
    // when its target dies.
    Crate* insideRaw = nullptr;
    Ref<SceneObject> outside;
    int copiedValue = 0;
    bool sawRemappedInAwake = false;
    // The two roots are equal only if inside already points into this copy. Had it still pointed
    // to the original, its root would be the original's root.
    void Awake() override { sawRemappedInAwake = inside && inside->Root() == GetTransform()->Root(); }
    // A copied component starts with the original's references. Each one that may point into the
    // cloned tree has to be passed to the map here, or the copy would go on using the original's
    // parts. Targets outside the tree keep their value.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(inside);
        map.Remap(insideRaw);
        map.Remap(outside);
    }
};

// Not copyable: copies itself through Clone().
struct Unique : Component {
    // The unique_ptr member deletes the implicit copy constructor, so this type has to supply its
    // own Clone().
    explicit Unique(int v) : value(std::make_unique<int>(v)) {}
    std::unique_ptr<int> value;
    // Adding 100 leaves a mark that a plain copy would not: 7 becomes 107 in the clone, which
    // proves that this override ran.
    Component* Clone() const override { return new Unique(*value + 100); }
};

TEST(ObjectInstantiate, DeepCopiesTheTreeAndRemapsReferencesIntoTheCopy) {
    Engine eng;
    auto* outsider = SceneObject::Create("outsider");
    auto* root = SceneObject::Create("Pickup");
    root->SetTag("Gem");
    root->SetLayer(4);
    root->GetTransform()->SetPosition({1, 2, 3});
    auto* body = SceneObject::Create("Body", root->GetTransform());
    body->GetTransform()->SetLocalPosition({0, 1, 0});
    auto* hidden = SceneObject::Create("Hidden", root->GetTransform());
    // Inactive children must be copied as well, and must stay inactive in the copy.
    hidden->SetActive(false);
    auto* crate = body->AddComponent<Crate>();
    crate->SetEnabled(false);
    auto* linker = root->AddComponent<Linker>();
    linker->inside = body->GetTransform();
    linker->insideRaw = crate;
    linker->outside = outsider;
    linker->copiedValue = 42;
    root->AddComponent<Unique>(7);

    SceneObject* copy = Object::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Pickup(Clone)");
    EXPECT_EQ(copy->Tag(), "Gem");
    EXPECT_EQ(copy->Layer(), 4);
    EXPECT_EQ(copy->GetTransform()->Position(), Vector3(1, 2, 3));
    ASSERT_EQ(copy->GetTransform()->ChildCount(), 2);
    Transform* copyBody = copy->GetTransform()->Find("Body");
    ASSERT_NE(copyBody, nullptr);
    EXPECT_NE(copyBody, body->GetTransform());
    // The root at (1, 2, 3) plus the local offset (0, 1, 0) gives (1, 3, 3).
    EXPECT_EQ(copyBody->Position(), Vector3(1, 3, 3));
    EXPECT_FALSE(copy->GetTransform()->Find("Hidden")->GetSceneObject()->ActiveSelf());

    auto* copyLinker = copy->GetComponent<Linker>();
    EXPECT_EQ(copyLinker->copiedValue, 42);
    EXPECT_EQ(copyLinker->inside.Get(), copyBody);
    EXPECT_EQ(copyLinker->insideRaw, copyBody->GetComponent<Crate>());
    EXPECT_EQ(copyLinker->outside.Get(), outsider) << "references out of the tree stay";
    EXPECT_TRUE(copyLinker->sawRemappedInAwake) << "Awake runs after the whole copy is wired";
    EXPECT_FALSE(copyBody->GetComponent<Crate>()->Enabled());
    EXPECT_EQ(*copy->GetComponent<Unique>()->value, 107);
    EXPECT_EQ(linker->inside.Get(), body->GetTransform()) << "the original is untouched";
    EXPECT_EQ(root->Name(), "Pickup");

    // Under a parent the local pose is kept; the component overload returns the copy's component.
    auto* holder = SceneObject::Create("holder");
    holder->GetTransform()->SetPosition({10, 0, 0});
    // Passing a component clones the object that owns it, here Body, and not the whole Pickup
    // tree. Its local offset (0, 1, 0) is applied under the holder at (10, 0, 0), giving (10, 1,
    // 0); the old world position is not kept.
    Crate* crateCopy = Object::Instantiate(crate, holder->GetTransform());
    ASSERT_NE(crateCopy, nullptr);
    EXPECT_NE(crateCopy, crate);
    EXPECT_EQ(crateCopy->GetTransform()->Parent(), holder->GetTransform());
    EXPECT_EQ(crateCopy->GetTransform()->Position(), Vector3(10, 1, 0));
    EXPECT_EQ(crateCopy->Name(), "Body(Clone)");
}

TEST(ObjectInstantiate, TemplatesStayDormantAndTheirCopiesLive) {
    Journal j;
    Engine eng;
    SceneObject* tmpl = SceneObject::CreateTemplate("Coin");
    tmpl->AddComponent<Recorder>(&j, "coin");
    eng.Step(0.02f);
    EXPECT_TRUE(j.empty()) << "a template never wakes";
    EXPECT_FALSE(tmpl->ActiveInHierarchy());
    EXPECT_TRUE(tmpl->IsTemplate());
    // Templates are left out of searches even when inactive objects are asked for.
    EXPECT_TRUE(Object::FindObjectsOfType<Recorder>(true).empty());

    SceneObject* coin = Object::Instantiate(tmpl);
    EXPECT_FALSE(coin->IsTemplate());
    EXPECT_TRUE(coin->ActiveInHierarchy());
    // The copy wakes inside Instantiate, before any frame is stepped.
    EXPECT_THAT(j, ElementsAre("coin.Awake", "coin.OnEnable"));
    EXPECT_EQ(Object::FindObjectsOfType<Recorder>().size(), 1u);

    SceneManager::Register("Next", [] {});
    SceneManager::LoadScene("Next");
    EXPECT_TRUE(Ref<SceneObject>(tmpl)) << "templates survive scene loads";
    // The copy belonged to the replaced scene and went with it, and the surviving template is
    // still not counted.
    EXPECT_EQ(Object::FindObjectsOfType<Recorder>().size(), 0u);
}

TEST(ObjectDontDestroyOnLoad, RootsSurviveAndChildrenAreRefused) {
    Engine eng;
    LogCapture log;
    auto* keeper = SceneObject::Create("keeper");
    auto* keptChild = SceneObject::Create("kept child", keeper->GetTransform());
    auto* other = SceneObject::Create("other");
    auto* child = SceneObject::Create("child", other->GetTransform());
    Object::DontDestroyOnLoad(keeper);
    // Refused because child has a parent: it logs a warning, stays in its scene and is lost along
    // with that parent when the level loads.
    Object::DontDestroyOnLoad(child);
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "only works for root objects"));
    EXPECT_EQ(keeper->Scene()->Name(), "DontDestroyOnLoad");
    // Keeping a root carries its whole tree over, so the child moves without a call of its own.
    EXPECT_EQ(keptChild->Scene()->Name(), "DontDestroyOnLoad");

    // The handles are taken before the load because the raw pointers cannot tell afterwards
    // whether their objects are gone.
    Ref<SceneObject> k = keeper, kc = keptChild, o = other, c = child;
    SceneManager::Register("Level", [] { SceneObject::Create("level root"); });
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    EXPECT_TRUE(k);
    EXPECT_TRUE(kc);
    EXPECT_FALSE(o);
    EXPECT_FALSE(c);
}

} // namespace
