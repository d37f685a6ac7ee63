/*
 * Tests how scenes are registered, loaded and replaced. A scene is a name with a builder function,
 * and loading it runs the builder, which fills the scene through ordinary SceneObject::Create
 * calls. Loads requested between frames happen at once, those requested from inside a frame wait
 * for its end, and asynchronous ones advance with each step. The fixture registers two scenes,
 * Menu and Game, whose recorders report to one shared journal.
 */
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using coretest::Journal;
using coretest::Recorder;
using ::testing::ElementsAre;

namespace {

// Journal declared before the engine in each test: teardown still reports into it.
struct Scenes : ::testing::Test {
    Journal j;
    Engine eng;
    void SetUp() override {
        // Registering only stores the builder, so nothing is created until a load. A builder may
        // take the scene being built as an argument or do without it, as here.
        SceneManager::Register("Menu",
                               [this] { SceneObject::Create("menu")->AddComponent<Recorder>(&j, "menu"); });
        SceneManager::Register("Game", [this](Scene& s) {
            // Marks the moment of building in the journal, so a test can place it between the old
            // scene's teardown and the new objects' first callbacks.
            j.push_back("building " + s.Name());
            SceneObject::Create("game")->AddComponent<Recorder>(&j, "game");
        });
    }
};

TEST_F(Scenes, LoadSceneReplacesTheLoadedObjects) {
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    eng.Step(0.02f);
    j.clear();
    ASSERT_TRUE(SceneManager::LoadScene("Game"));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Game");
    // The old scene is fully taken down before the builder runs, so a builder does not find
    // leftovers from the scene it replaces.
    EXPECT_THAT(
        j, ElementsAre("menu.OnDisable", "menu.OnDestroy", "building Game", "game.Awake", "game.OnEnable"));
    ASSERT_EQ(SceneManager::LoadedScenes().size(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 1);
    EXPECT_EQ(Object::FindObjectOfType<Recorder>()->GetSceneObject()->Scene(),
              &SceneManager::GetActiveScene());
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndChangesNothing) {
    LogCapture log;
    SceneManager::LoadScene("Menu");
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "'Nowhere'"));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    // An unknown name still yields an operation, already done but not successful, so callers can
    // wait on it without a null check and must ask Succeeded() for the outcome.
    AsyncOperation* op = SceneManager::LoadSceneAsync("Nowhere");
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
}

TEST_F(Scenes, LoadDuringAFrameTakesEffectAtItsEnd) {
    struct LoadsOnUpdate : Component {
        // The result goes through a pointer to a local of the test because the component itself is
        // destroyed by the load.
        bool* sawOldScene = nullptr;
        void Update() override {
            SceneManager::LoadScene("Game");
            *sawOldScene = SceneManager::GetActiveScene().Name() == "Menu";
        }
    };
    // No frame is running here, so Menu is active immediately and the loader is created inside it.
    SceneManager::LoadScene("Menu");
    bool sawOldScene = false;
    Ref<LoadsOnUpdate> loader = SceneObject::Create("loader")->AddComponent<LoadsOnUpdate>();
    loader->sawOldScene = &sawOldScene;
    eng.Step(0.0f);
    eng.Step(0.02f);
    EXPECT_TRUE(sawOldScene) << "the scene is still there for the rest of the frame";
    EXPECT_FALSE(loader);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Game");
}

TEST_F(Scenes, AsyncLoadReportsProgressOverFramesThenBuilds) {
    SceneManager::LoadScene("Menu");
    AsyncOperation* op = SceneManager::LoadSceneAsync("Game");
    int callbacks = 0;
    op->OnCompleted([&](AsyncOperation& done) {
        ++callbacks;
        EXPECT_TRUE(done.IsDone());
    });
    std::vector<float> progress;
    // The load needs four steps, so the cap of six only stops the loop from running on if it never
    // finishes.
    for (int frame = 0; frame < 6 && !op->IsDone(); ++frame) {
        eng.Step(0.02f);
        progress.push_back(op->Progress());
        if (!op->IsDone()) {
            EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
        }
    }
    // Progress rises by 0.3 a frame up to 0.9, and the fourth frame builds the scene and jumps to
    // 1. Until then the old scene stays active.
    EXPECT_THAT(progress, ElementsAre(::testing::FloatEq(0.3f), ::testing::FloatEq(0.6f),
                                      ::testing::FloatEq(0.9f), ::testing::FloatEq(1.0f)));
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Game");

    // Activation held back: it waits at 0.9.
    AsyncOperation* held = SceneManager::LoadSceneAsync("Menu");
    held->SetAllowSceneActivation(false);
    // Ten steps are well beyond the four a free load takes, so a value still at 0.9 means that it
    // is being held.
    for (int i = 0; i < 10; ++i)
        eng.Step(0.02f);
    EXPECT_FLOAT_EQ(held->Progress(), 0.9f);
    EXPECT_FALSE(held->IsDone());
    held->SetAllowSceneActivation(true);
    // The waiting load is already prepared, so one step after permission is enough to finish it.
    eng.Step(0.02f);
    EXPECT_TRUE(held->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
}

TEST_F(Scenes, AdditiveLoadKeepsScenesAndSearchesSpanThemInOrder) {
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Game", LoadSceneMode::Additive);
    // An additive load does not change which scene is active, so kept below is created in Menu and
    // not in Game.
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    ASSERT_EQ(SceneManager::LoadedScenes().size(), 2u);
    auto* kept = SceneObject::Create("kept");
    kept->AddComponent<Recorder>(&j, "kept");
    Object::DontDestroyOnLoad(kept);
    std::vector<std::string> names;
    for (auto* r : Object::FindObjectsOfType<Recorder>())
        names.push_back(r->Name());
    // Searches go through the loaded scenes in load order and reach the kept objects last.
    EXPECT_THAT(names, ElementsAre("menu", "game", "kept"));
    ASSERT_NE(SceneManager::GetSceneByName("Game"), nullptr);
    SceneManager::SetActiveScene(*SceneManager::GetSceneByName("Game"));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Game");
    // New objects go into whichever scene is active when they are created.
    EXPECT_EQ(SceneObject::Create("new")->Scene()->Name(), "Game");
}

} // namespace
