/*
 * Checks when and in which order the engine calls a component's lifecycle hooks. The tests attach
 * recorders to objects, switch, destroy or step them, and compare the shared journal with the
 * expected sequence. Awake and OnEnable arrive inside the call that activates a component, while
 * Start and the update phases wait for Step. The journal must be declared before the engine,
 * because locals are destroyed in reverse order and teardown writes to it. Clearing the journal
 * between steps limits each check to what happened since.
 */
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using coretest::Journal;
using coretest::Recorder;
using ::testing::ElementsAre;

namespace {

// Equal to the fixed delta, so a frame of this length leaves nothing in the accumulator and the
// expected journals hold one FixedUpdate per frame.
constexpr float kFrame = 0.02f; // one fixed step per frame

// Overrides no hook, so it serves as a plain component that must stay out of the phase lists.
struct Quiet : Component {
    int value = 0;
};

TEST(ComponentLifecycle, AddToActiveObjectAwakesAtOnceAndStartsBeforeFirstUpdate) {
    Journal j; // outlives the engine, whose teardown still reports
    Engine eng;
    auto* go = SceneObject::Create("go");
    go->AddComponent<Recorder>(&j, "a");
    EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable"));
    eng.Step(kFrame);
    // Start comes before FixedUpdate as well, not just before Update, so physics-rate code may
    // also rely on it.
    EXPECT_THAT(j,
                ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
    j.clear();
    eng.Step(kFrame);
    EXPECT_THAT(j, ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

// Activation is judged over the whole parent chain: the child's own flag stays true throughout,
// yet its hooks follow the parent's switch.
TEST(ComponentLifecycle, InactiveObjectWaitsForActivationAndHooksRunInsideSetActive) {
    Journal j; // outlives the engine, whose teardown still reports
    Engine eng;
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child", parent->GetTransform());
    parent->SetActive(false);
    child->AddComponent<Recorder>(&j, "c");
    eng.Step(kFrame);
    EXPECT_TRUE(j.empty()) << "no Awake or updates while the parent is inactive";
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_THAT(j, ElementsAre("c.Awake", "c.OnEnable"));
    j.clear();
    // Switched off again before any frame ran, so Start is still owed and has to survive this
    // round trip.
    parent->SetActive(false);
    EXPECT_THAT(j, ElementsAre("c.OnDisable"));
    j.clear();
    eng.Step(kFrame);
    EXPECT_TRUE(j.empty());
    parent->SetActive(true);
    eng.Step(kFrame);
    EXPECT_THAT(j, ElementsAre("c.OnEnable", "c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"))
        << "Awake only once; Start waited for the first active frame";
}

TEST(ComponentLifecycle, EnabledFlagGatesUpdatesAndDelaysStart) {
    Journal j, k; // outlive the engine, whose teardown still reports
    Engine eng;
    auto* go = SceneObject::Create("go");
    auto* r = go->AddComponent<Recorder>(&j, "r");
    // The component was already awake and enabled when AddComponent returned, so disabling it
    // reports OnDisable at once instead of undoing the earlier calls.
    r->SetEnabled(false);
    EXPECT_THAT(j, ElementsAre("r.Awake", "r.OnEnable", "r.OnDisable"));
    EXPECT_FALSE(r->IsActiveAndEnabled());
    j.clear();
    eng.Step(kFrame);
    eng.Step(kFrame);
    EXPECT_TRUE(j.empty()) << "a disabled component gets neither Start nor updates";

    // OnEnable runs inside the setter, but Start still waits for the next Step.
    r->SetEnabled(true);
    EXPECT_THAT(j, ElementsAre("r.OnEnable"));
    r->SetEnabled(true); // no change, no call
    EXPECT_EQ(j.size(), 1u);
    eng.Step(kFrame);
    EXPECT_THAT(j, ElementsAre("r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"));

    // Disabled on an inactive object: Awake runs on activation, OnEnable does not.
    auto* off = SceneObject::Create("off");
    off->SetActive(false);
    // The object is inactive, so nothing is called here or by the SetEnabled below, and the
    // journal stays empty until activation.
    auto* q = off->AddComponent<Recorder>(&k, "q");
    q->SetEnabled(false);
    off->SetActive(true);
    EXPECT_THAT(k, ElementsAre("q.Awake"));
}

TEST(ComponentLifecycle, ComponentsOfAnObjectRunInAttachmentOrder) {
    Journal j; // outlives the engine, whose teardown still reports
    Engine eng;
    auto* go = SceneObject::Create("go");
    // Attaching while inactive makes all three wake in one SetActive call. Awake and OnEnable then
    // run as a pair for each component, whereas Start and the later phases finish for all three
    // before the next phase begins.
    go->SetActive(false);
    go->AddComponent<Recorder>(&j, "1");
    go->AddComponent<Recorder>(&j, "2");
    go->AddComponent<Recorder>(&j, "3");
    go->SetActive(true);
    eng.Step(kFrame);
    EXPECT_THAT(j, ElementsAre("1.Awake", "1.OnEnable", "2.Awake", "2.OnEnable", "3.Awake", "3.OnEnable",
                               "1.Start", "2.Start", "3.Start", "1.FixedUpdate", "2.FixedUpdate",
                               "3.FixedUpdate", "1.Update", "2.Update", "3.Update", "1.LateUpdate",
                               "2.LateUpdate", "3.LateUpdate"));
}

// Spawns a recorder from its Update, once.
struct Spawner : Component {
    // Must be set before the first Step, since Update writes through it without a null check.
    Journal* journal = nullptr;
    bool spawned = false;
    void Update() override {
        // Written ahead of the early return, so later frames still show where this Update falls
        // relative to the spawned recorder's.
        journal->push_back("spawner.Update");
        // Without this guard each frame would attach another recorder.
        if (spawned) return;
        spawned = true;
        GetSceneObject()->AddComponent<Recorder>(journal, "late");
    }
};

TEST(ComponentLifecycle, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    Journal j; // outlives the engine, whose teardown still reports
    Engine eng;
    auto* s = SceneObject::Create("go")->AddComponent<Spawner>();
    s->journal = &j;
    // The recorder wakes inside AddComponent, in the middle of the Update phase. It then sits out
    // the rest of the frame, because its Start has not run.
    eng.Step(kFrame);
    EXPECT_THAT(j, ElementsAre("spawner.Update", "late.Awake", "late.OnEnable"))
        << "no LateUpdate either before its Start";
    j.clear();
    eng.Step(kFrame);
    // The owed Start runs ahead of this frame's fixed step. In the Update phase the spawner still
    // goes first, as it was attached earlier.
    EXPECT_THAT(
        j, ElementsAre("late.Start", "late.FixedUpdate", "spawner.Update", "late.Update", "late.LateUpdate"));
}

// Start of one component sees the Awake of every object created in the same frame, also of objects
// created from an Awake.
struct Peer : Component {
    Peer(Journal* j, std::string n, bool spawn) : journal(j), name(std::move(n)), spawn(spawn) {}
    Journal* journal;
    std::string name;
    bool spawn;
    void Awake() override {
        journal->push_back(name + ".Awake");
        // The nested peer gets spawn = false, which ends the recursion after one level. Its Awake
        // and enabling complete before this Awake returns, and so before the outer peer is
        // enabled.
        if (spawn) SceneObject::Create("spawned")->AddComponent<Peer>(journal, name + "+", false);
    }
    void Start() override { journal->push_back(name + ".Start"); }
};

// Both objects exist before the first Step, so the Starts are held back until three Awakes are in
// the journal, including the one nested in a's.
TEST(ComponentLifecycle, StartRunsAfterTheAwakeOfEveryObjectCreatedThatFrame) {
    Journal j; // outlives the engine, whose teardown still reports
    Engine eng;
    SceneObject::Create("a")->AddComponent<Peer>(&j, "a", true);
    SceneObject::Create("b")->AddComponent<Peer>(&j, "b", false);
    eng.Step(kFrame);
    // Starts follow the order of the first OnEnable; a+ was enabled inside a's Awake.
    EXPECT_THAT(j, ElementsAre("a.Awake", "a+.Awake", "b.Awake", "a+.Start", "a.Start", "b.Start"));
}

// Destroys targets from inside its Update.
struct Killer : Component {
    // Raw pointers that are only valid until the frame in which they are destroyed ends.
    std::vector<Object*> targets;
    bool immediate = true;
    void Update() override {
        // The list may contain this component itself, so the loop and the clear after it can touch
        // members once DestroyImmediate has run on it. That works because the memory of an object
        // destroyed at once is kept until the end of the frame.
        for (Object* t : targets)
            immediate ? DestroyImmediate(t) : Destroy(t);
        // Keeps a later Update from destroying the same pointers again after their memory is gone.
        targets.clear();
    }
};

// Runs the same scene once for each kind of destruction, with a new engine each time, so that only
// the timing of the teardown differs.
TEST(ComponentLifecycle, DestroyingFromInsideUpdateIsSafeAndHonoursTheKind) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        Journal j;
        Engine eng;
        auto* go = SceneObject::Create("go");
        auto* killer = go->AddComponent<Killer>();
        auto* victim = go->AddComponent<Recorder>(&j, "v");
        auto* other = SceneObject::Create("other");
        other->AddComponent<Recorder>(&j, "o");
        // Gets Awake, OnEnable and Start out of the way; the target list is still empty, so the
        // killer does nothing yet.
        eng.Step(kFrame);
        j.clear();
        killer->immediate = immediate;
        // The killer was attached first, so its Update runs before those of v and o, and both are
        // still waiting for their turn when they are destroyed.
        killer->targets = {victim, other, killer}; // including itself, mid-call
        eng.Step(kFrame);
        if (immediate) {
            // FixedUpdate had already run when the killer struck. The Update and LateUpdate of v
            // and o are missing because they were removed before their turn, and each is torn down
            // completely before the next target.
            EXPECT_THAT(j, ElementsAre("v.FixedUpdate", "o.FixedUpdate", "v.OnDisable", "v.OnDestroy",
                                       "o.OnDisable", "o.OnDestroy"));
        } else {
            // With Destroy the targets live through the rest of the frame, including Update and
            // LateUpdate, and are torn down afterwards in the order they were requested.
            EXPECT_THAT(j, ElementsAre("v.FixedUpdate", "o.FixedUpdate", "v.Update", "o.Update",
                                       "v.LateUpdate", "o.LateUpdate", "v.OnDisable", "v.OnDestroy",
                                       "o.OnDisable", "o.OnDestroy"));
        }
        EXPECT_EQ(go->ComponentCount(), 1) << "only the transform is left";
        eng.Step(kFrame);
        eng.Step(kFrame);
        // Destroyed components must not leave entries behind in the list, whichever way they went.
        EXPECT_EQ(eng.UpdateListSize(), 0);
    }
}

// The object was inactive when the recorder was attached, so Awake never ran. Destroying it must
// then stay silent: a component that had no chance to set itself up gets neither OnDisable nor
// OnDestroy.
TEST(ComponentLifecycle, OnDestroyOnlyForComponentsThatAwoke) {
    Journal j; // outlives the engine, whose teardown still reports
    Engine eng;
    auto* go = SceneObject::Create("go");
    go->SetActive(false);
    go->AddComponent<Recorder>(&j, "never");
    Object::DestroyImmediate(go);
    EXPECT_TRUE(j.empty());
}

// The overrides are private on purpose: finding out whether a type declares a hook must not depend
// on access.
struct PrivateHooks : Component {
    int updates = 0, lates = 0;

private:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};
// Declares nothing itself, so its hooks can only be found through the base class.
struct FromBase : PrivateHooks {};

TEST(ComponentLifecycle, PhaseListsHoldOnlyTypesThatDeclareTheHook) {
    // Checked at compile time from the type alone; a wrong answer stops the build instead of
    // failing the test.
    static_assert(!Component::DeclaresUpdate<Quiet>());
    static_assert(Component::DeclaresUpdate<PrivateHooks>());
    static_assert(Component::DeclaresUpdate<FromBase>());
    static_assert(!Component::DeclaresFixedUpdate<FromBase>());
    static_assert(Component::DeclaresLateUpdate<Recorder>());
    Engine eng;
    auto* go = SceneObject::Create("go");
    for (int i = 0; i < 5; ++i)
        go->AddComponent<Quiet>();
    auto* p = go->AddComponent<FromBase>();
    // Six components were attached, but the five Quiet ones add no entry. The count is already
    // right before the first Step, so registration does not wait for a frame.
    EXPECT_EQ(eng.UpdateListSize(), 1);
    eng.Step(kFrame);
    eng.Step(kFrame);
    EXPECT_EQ(p->updates, 2) << "a private override still runs";
    EXPECT_EQ(p->lates, 2);
}

TEST(ComponentLifecycle, FixedUpdateFollowsTheFixedClockNotTheFrame) {
    Journal j; // outlives the engine, whose teardown still reports
    Engine eng;
    SceneObject::Create("go")->AddComponent<Recorder>(&j, "r");
    // A frame of zero length runs Start without adding to the fixed clock, so the sums below begin
    // at zero.
    eng.Step(0.0f); // Start
    j.clear();
    eng.Step(0.05f); // two fixed steps, 0.01 left over
    EXPECT_EQ(coretest::Only(j, "r.FixedUpdate").size(), 2u);
    j.clear();
    eng.Step(0.01f); // 0.02 accumulated
    EXPECT_EQ(coretest::Only(j, "r.FixedUpdate").size(), 1u);
    j.clear();
    // The previous step used up the accumulator, and 0.005 is less than 0.02, so no fixed step is
    // due. Update still runs, once per frame whatever its length.
    eng.Step(0.005f);
    EXPECT_EQ(coretest::Only(j, "r.FixedUpdate").size(), 0u);
    EXPECT_EQ(coretest::Only(j, "r.Update").size(), 1u);
}

// A component has no name or tag of its own: reads and writes go through to its object, so
// renaming the component renames the object for everything attached to it.
TEST(ComponentBasics, NameAndTagComeFromTheObject) {
    Engine eng;
    auto* go = SceneObject::Create("hero");
    auto* q = go->AddComponent<Quiet>();
    EXPECT_EQ(q->Name(), "hero");
    q->SetName("villain");
    EXPECT_EQ(go->Name(), "villain");
    EXPECT_EQ(q->Tag(), "Untagged");
    go->SetTag("Player");
    EXPECT_TRUE(q->CompareTag("Player"));
    EXPECT_EQ(q->GetTransform(), go->GetTransform());
    EXPECT_EQ(q->GetSceneObject(), go);
}

} // namespace
