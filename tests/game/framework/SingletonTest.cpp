/*
 * Covers two ways to reach a singleton component: instance() finds an active one in the scene and
 * remembers it, while Instance() makes its own object when there is none and keeps it across scene
 * loads. The lookup has to cope with inactive, destroyed and duplicate components, so the tests
 * change the scene between calls and step the engine where a change needs a frame.
 */
#include "game/framework/Singleton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

namespace fw_singleton {
class Director : public Singleton<Director> {};
class Tracker : public StudioZorvik::Singleton<Tracker> {
public:
    void Awake() override { ++awakes; }
    // Static, so the count outlives a test and must be set to 0 before it is read.
    static inline int awakes = 0;
};
} // namespace fw_singleton

using fw_singleton::Director;
using fw_singleton::Tracker;

namespace {
struct SingletonFixture : ::testing::Test {
    engine::Engine eng;
    void SetUp() override { engine::Log::SetStderr(false); }
};
} // namespace

TEST_F(SingletonFixture, FoundOnceCachedAndLookedUpAgainWhenDestroyed) {
    EXPECT_EQ(Director::instance(), nullptr); // none in the scene: none, nothing cached

    auto* inactive = engine::SceneObject::Create("Inactive director");
    inactive->AddComponent<Director>();
    inactive->SetActive(false);
    EXPECT_EQ(Director::instance(), nullptr); // inactive ones are not found

    auto* obj = engine::SceneObject::Create("Director");
    Director* d = obj->AddComponent<Director>();
    EXPECT_EQ(Director::instance(), d);
    // Cached: a second active one added later does not change the answer.
    auto* late = engine::SceneObject::Create("Late");
    late->AddComponent<Director>();
    EXPECT_EQ(Director::instance(), d);

    // By the next lookup the reactivated Director must be the only active one; if this one were
    // still there, the lookup would meet two and treat them as duplicates.
    engine::Object::Destroy(late);
    engine::Object::DestroyImmediate(obj);
    inactive->SetActive(true);
    eng.Step(0.02f);
    EXPECT_EQ(Director::instance(), inactive->GetComponent<Director>());
}

TEST_F(SingletonFixture, DuplicatesAreReportedAndAllDestroyed) {
    auto* a = engine::SceneObject::Create("A");
    a->AddComponent<Director>();
    auto* b = engine::SceneObject::Create("B");
    b->AddComponent<Director>();
    // These references turn false once their objects are destroyed, which the raw pointers a and b
    // cannot show.
    engine::Ref<engine::SceneObject> ra = a, rb = b;

    // Has to exist before the lookup, since the error is logged during that call.
    engine::LogCapture capture;
    EXPECT_EQ(Director::instance(), nullptr);
    EXPECT_EQ(capture.Lines(engine::LogChannel::Error),
              std::vector<std::string>{
                  "You have more than one Director in the scene. You only need 1, it's a singleton!"});
    eng.Step(0.02f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(Director::instance(), nullptr);
}

TEST_F(SingletonFixture, ServiceFacadeIsCreatedOnceAndSurvivesSceneLoads) {
    // An empty scene is enough: loading it just has to replace the current one.
    engine::SceneManager::Register("Other", [] {});
    Tracker::awakes = 0;
    Tracker* t = Tracker::Instance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetSceneObject()->Name(), "Tracker (Singleton)");
    EXPECT_EQ(Tracker::awakes, 1);
    EXPECT_EQ(Tracker::Instance(), t);

    engine::SceneManager::LoadScene("Other");
    eng.Step(0.02f);
    EXPECT_EQ(Tracker::Instance(), t);
    EXPECT_FALSE(t->IsDestroyed());
    // Exactly one after the load: the tracker was neither lost nor made a second time.
    EXPECT_EQ(engine::Object::FindObjectsOfType<Tracker>().size(), 1u);
}

TEST(TypeName, StripsNamespacesOnly) {
    // Checked at compile time, so a wrong name stops the build rather than failing a run.
    static_assert(StudioZorvik::TypeName<fw_singleton::Director>() == "Director");
    static_assert(StudioZorvik::TypeName<int>() == "int");
}
