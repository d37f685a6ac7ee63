/*
 * Checks the way from the static PlayerPrefs calls to the store of the current engine, and from
 * there to the file at the end of a frame. PlayerPrefs writes go into the store of the engine's
 * PreferenceSystem, where they can be read at once but stay pending until Step ends the frame. To
 * see what has really been written, the tests open a second store on the same file.
 */
#include "engine/store/PreferenceSystem.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Counts its frames into the preferences, as game code does.
class LevelCounter : public Component {
public:
    // Reads and writes within the same frame. A missing key reads as 0, so the value equals the
    // number of updates so far.
    void Update() override { PlayerPrefs::SetInt("Frames", PlayerPrefs::GetInt("Frames") + 1); }
};

TEST(PreferenceSystem, PlayerPrefsReachTheCurrentEnginesStore) {
    Engine eng;
    PlayerPrefs::SetInt("Level", 3);
    PlayerPrefs::SetString("Skin", "Red");
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
    // No system was added here: the engine brings a PreferenceSystem of its own.
    EXPECT_EQ(eng.GetSystem<PreferenceSystem>()->Store().GetString("Skin"), "Red");
    {
        // The inner engine is the current one until this block ends; after that PlayerPrefs
        // reaches the outer engine's store again and finds Level 3.
        Engine other;
        EXPECT_FALSE(PlayerPrefs::HasKey("Level")) << "a fresh engine starts with fresh preferences";
    }
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Skin"));
}

TEST(PreferenceSystem, TheFramesWritesAreCommittedAtItsEnd) {
    testsupport::TempFolder folder;
    const std::string path = folder.File(SqlitePreferenceStore::FileName);
    {
        Engine eng;
        auto* system = static_cast<PreferenceSystem*>(
            eng.AddSystem(std::make_unique<PreferenceSystem>(std::make_unique<SqlitePreferenceStore>(path))));
        // The cast is valid because the system was built with a SQLite store just above. It gives
        // access to PendingChanges and Abandon.
        auto& store = static_cast<SqlitePreferenceStore&>(system->Store());
        SceneObject::Create("Counter")->AddComponent<LevelCounter>();
        eng.Step(Frame);
        eng.Step(Frame);
        EXPECT_EQ(store.PendingChanges(), 0u) << "committed at the end of each frame";
        EXPECT_EQ(SqlitePreferenceStore(path).GetInt("Frames"), 2)
            << "another reader sees the committed value";

        PlayerPrefs::SetInt("Money", 50); // between frames: pending until the next frame ends
        EXPECT_EQ(store.PendingChanges(), 1u);
        eng.Step(Frame);
        EXPECT_EQ(SqlitePreferenceStore(path).GetInt("Money"), 50);

        PlayerPrefs::SetInt("Money", 99);
        // Drops the pending 99, which the store would otherwise commit when it is closed.
        store.Abandon(); // the game dies before this frame ends
    }
    SqlitePreferenceStore reopened(path);
    // Three steps were run and committed, so Frames is 3; Money is the 50 that the third step
    // wrote.
    EXPECT_EQ(reopened.GetInt("Frames"), 3);
    EXPECT_EQ(reopened.GetInt("Money"), 50);
}

TEST(PreferenceSystem, OpenUserStoreUsesTheUserDataFolder) {
    testsupport::TempFolder folder;
    PlatformFacts facts;
    facts.userDataFolder = folder.File("user");
    // Replaces the platform facts while it is in scope, so OpenUserStore picks the test's folder
    // rather than the real user's.
    ScopedPlatformFacts scope(facts);
    {
        Engine eng;
        eng.AddSystem(std::make_unique<PreferenceSystem>(PreferenceSystem::OpenUserStore()));
        PlayerPrefs::SetFloat("Music", 0.5f);
        eng.Step(Frame);
    }
    EXPECT_EQ(SqlitePreferenceStore(folder.File("user/preferences.db")).GetFloat("Music"), 0.5f);
}

TEST(PreferenceSystem, WithoutAnEngineValuesStayInMemoryWithAWarning) {
    LogCapture log;
    Log::SetStderr(false);
    PlayerPrefs::SetInt("Detached", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Detached"), 1);
    PlayerPrefs::SetInt("Detached", 2);
    Log::SetStderr(true);
    // Three calls were made without an engine, but the warning comes once.
    EXPECT_EQ(log.Lines(LogChannel::Warning).size(), 1u);
}

} // namespace
