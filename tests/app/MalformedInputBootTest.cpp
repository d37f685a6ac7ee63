// The game booted against hostile inputs: a remote configuration nested past any sane depth (given on
// the command line, or stored from an earlier run), a store locked by another process. Each boot ends
// cleanly with a line naming the input, and no progress is lost.

#include "game/core/GameManager.h"
#include "game/scene/Boot.h"

#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/store/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

using namespace StudioZorvik;

namespace {

// Valid JSON with balanced brackets: an object holding 100000 nested lists. Only the depth can be
// the reason to refuse it, not a syntax error.
const std::string kDeep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";

// Boots made by one test share its data folder, so a later boot finds what an earlier one left
// there.
class MalformedInputBootTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    BootOptions Options() {
        BootOptions options;
        options.dataDir = data.Path();
        options.seed = 7;
        return options;
    }
    // Looks through the error lines of the report, not its summary, for one that contains the
    // text.
    static bool AnyLineHas(const BootReport& report, const std::string& text) {
        for (const std::string& line : report.errorLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    testsupport::TempFolder data;
};

// A file named in the options must stop the boot when it is too deep, unlike the stored copy in
// the next test, which the boot must survive.
TEST_F(MalformedInputBootTest, ARemoteConfigurationNestedTooDeepIsRefusedNamingTheFile) {
    BootOptions options = Options();
    options.remoteConfigFile = data.Write("remote.json", kDeep);
    const BootReport report = RunHeadless(options);
    EXPECT_FALSE(report.ok);
    EXPECT_NE(report.Summary().find("remote.json"), std::string::npos) << report.Summary();
    EXPECT_TRUE(AnyLineHas(report, "nested deeper than 64")) << report.Summary();
}

TEST_F(MalformedInputBootTest, AStoredRemoteConfigurationNestedTooDeepStillBoots) {
    data.Write("remote_config.json", kDeep);
    // The second boot shows that the first neither got stuck on the stored file nor silenced the
    // report: both must succeed and name the file.
    for (int boot = 0; boot < 2; ++boot) {
        const BootReport report = RunHeadless(Options());
        ASSERT_TRUE(report.ok) << report.Summary();
        EXPECT_TRUE(AnyLineHas(report, "remote_config.json")) << report.Summary();
    }
}

// Three boots on one folder: the first wins a level, the second runs while the store is locked,
// the third after the lock is gone. Both later boots must find level 2, since taking a locked
// store for an empty one would show as a fresh install.
TEST_F(MalformedInputBootTest, AStoreLockedAtBootKeepsTheProgressAndIsNoFreshInstall) {
    {
        GameBoot first(Options());
        ASSERT_TRUE(first.Run().ok);
        GameManager::instance()->NextLevel(true);
        first.Step();
    }
    const std::string path = data.File(engine::SqlitePreferenceStore::FileName);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In exclusive locking mode SQLite keeps the file lock after the COMMIT, so this connection
    // blocks others without an open transaction until it is closed.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    {
        const BootReport locked = RunHeadless(Options());
        ASSERT_TRUE(locked.ok) << locked.Summary();
        EXPECT_FALSE(locked.freshInstall) << locked.Summary();
        EXPECT_EQ(locked.level, 2) << "the progress is read";
        EXPECT_TRUE(AnyLineHas(locked, "changes stay in memory")) << locked.Summary();
    }
    // Closing the connection releases the lock, so the last boot can open the store normally.
    sqlite3_close(other);
    const BootReport after = RunHeadless(Options());
    ASSERT_TRUE(after.ok) << after.Summary();
    EXPECT_FALSE(after.freshInstall);
    EXPECT_EQ(after.level, 2) << "the progress is still there";
    // A locked store must not be mistaken for a damaged one and leave a file with this ending
    // behind.
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
}

} // namespace
