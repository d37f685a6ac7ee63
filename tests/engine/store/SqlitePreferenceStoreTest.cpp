/*
 * Tests what is special to the SQLite store: exact values after reopening, commits by frame, and
 * recovery from files it cannot use. Writes are held as pending changes, readable at once, and
 * reach the file at Commit, Save or normal closing, while Abandon drops them to imitate a crash.
 * An unusable file is moved aside under a .corrupt name, and the store goes on from its newest
 * good backup or starts empty. Separate SQLite connections and raw file reads show what is really
 * on disk, and captured log lines show what was reported.
 */
#include "engine/store/SqlitePreferenceStore.h"

#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Holds one database path for each test, with helpers that open the store on it or look at the
// file without the store. Tests close the store by ending a block, because the destructor's commit
// is part of what they check.
class SqlitePreferenceStoreTest : public ::testing::Test {
public:
    // Many tests cause errors on purpose, so the console is kept quiet; the capture below still
    // receives the lines.
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override { Log::SetStderr(true); }

    std::unique_ptr<SqlitePreferenceStore> Open() { return std::make_unique<SqlitePreferenceStore>(path); }

    // Reads in binary mode, so the result can be compared byte for byte with an earlier copy.
    static std::string ReadAll(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Runs SQL on the file through a connection of its own, as another process would see it.
    void RawSql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // SQLite leaves the error null on success and owns the text otherwise, so it is copied
        // before being freed.
        std::string message = error ? error : "";
        sqlite3_free(error);
        // Closed before the check, because a failing ASSERT returns from the function at once.
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    int RawCount() {
        sqlite3* db = nullptr;
        // Opened for reading only, so counting neither creates a missing file nor changes the one
        // under test.
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        // Stays -1 when the query cannot run, which tells a missing table from an empty one.
        int count = -1;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM preferences", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        // The statement has to be finalized before the connection can close; finalizing a null
        // statement does nothing.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return count;
    }

    testsupport::TempFolder folder;
    // Built from folder, so it has to be declared after it.
    std::string path = folder.File("data/preferences.db");
    LogCapture log;
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopeningExactly) {
    // The length is given because a plain C string would end at the zero byte and leave just "a".
    const std::string withNul("a\0b", 3);
    // Used below both as key and as value. It would end the SQL literal and drop the table if it
    // were pasted into a statement.
    const std::string injection = "x'); DROP TABLE preferences; --";
    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("IntMax", std::numeric_limits<int>::max());
        store->SetInt("IntMin", std::numeric_limits<int>::min());
        // Smaller than the smallest normal float, so it would turn into 0 if tiny values were
        // flushed.
        store->SetFloat("Tiny", 1e-38f);
        store->SetFloat("Third", 1.0f / 3.0f);
        store->SetFloat("Whole", 3.0f);
        store->SetFloat("Inf", -std::numeric_limits<float>::infinity());
        // SQLite turns a NaN bound as a number into NULL, so this value does not survive a plain
        // round trip by itself.
        store->SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
        store->SetString("Unicode", "Zoë 😀");
        store->SetString("Empty", "");
        store->SetString("Nul", withNul);
        store->SetString(injection, injection);
        // An empty key is a valid key like any other.
        store->SetInt("", 42);
        store->SetInt("case", 1);
        store->SetInt("Case", 2);
        store->Commit();
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("IntMax"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetInt("IntMin"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetFloat("Tiny"), 1e-38f);
    EXPECT_EQ(store->GetFloat("Third"), 1.0f / 3.0f);
    EXPECT_EQ(store->GetFloat("Whole", -1.0f), 3.0f) << "a whole float stays a float";
    // The stored type survives too: a float that happens to be whole is not readable as an int.
    EXPECT_EQ(store->GetInt("Whole", -1), -1);
    EXPECT_EQ(store->GetFloat("Inf"), -std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so an equality check could not pass.
    EXPECT_TRUE(std::isnan(store->GetFloat("NaN")));
    EXPECT_EQ(store->GetString("Unicode"), "Zoë 😀");
    // GetString gives an empty text for a missing key as well, so only HasKey shows that the entry
    // was kept.
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Nul"), withNul);
    EXPECT_EQ(store->GetString(injection), injection);
    EXPECT_EQ(store->GetInt(""), 42);
    EXPECT_EQ(store->GetInt("case"), 1);
    EXPECT_EQ(store->GetInt("Case"), 2);
    EXPECT_TRUE(log.Lines(LogChannel::Error).empty());
    EXPECT_TRUE(log.Lines(LogChannel::Warning).empty());
}

TEST_F(SqlitePreferenceStoreTest, WritesReachTheFileOnlyAtCommit) {
    auto store = Open();
    for (int i = 0; i < 50; ++i)
        store->SetInt("K" + std::to_string(i), i);
    store->SetInt("K0", 100);
    // 51 writes on 50 keys: the second write to K0 replaces its pending value, so changes are
    // counted by key.
    EXPECT_EQ(store->PendingChanges(), 50u);
    // 0 and not -1, so opening the store has already created the table.
    EXPECT_EQ(RawCount(), 0) << "nothing is written before the end of the frame";
    store->Commit();
    EXPECT_EQ(store->PendingChanges(), 0u);
    EXPECT_EQ(RawCount(), 50);
    store->DeleteKey("K1");
    store->Commit();
    // A deletion waits for Commit in the same way and then removes the row, leaving 50 - 1 = 49.
    EXPECT_EQ(RawCount(), 49);
}

TEST_F(SqlitePreferenceStoreTest, ACrashBetweenFramesLosesOnlyTheUncommittedFrame) {
    {
        auto store = Open();
        store->SetInt("Level", 5);
        store->SetString("Skin", "Red");
        store->SetFloat("Music", 0.5f);
        store->Commit(); // end of frame 1
        // The second frame overwrites a value, adds one, deletes one and changes the type of
        // another, so that each kind of change is seen to be undone.
        store->SetInt("Level", 6);
        store->SetInt("Money", 300);
        store->DeleteKey("Skin");
        store->SetString("Music", "loud");
        EXPECT_EQ(store->GetInt("Level"), 6);
        // Without this call the destructor would commit the second frame when the block ends.
        store->Abandon(); // the game dies in frame 2
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("Level"), 5);
    EXPECT_FALSE(store->HasKey("Money"));
    EXPECT_EQ(store->GetString("Skin"), "Red");
    EXPECT_EQ(store->GetFloat("Music"), 0.5f);
    EXPECT_TRUE(log.Lines(LogChannel::Error).empty());
}

TEST_F(SqlitePreferenceStoreTest, DeleteAllThenWritesInOneFrame) {
    {
        auto store = Open();
        store->SetInt("Old", 1);
        store->SetInt("Kept", 1);
        store->Commit();
        // The order within the frame counts: the clearing removes Old and the earlier Kept, while
        // the two writes after it must survive the same commit.
        store->DeleteAll();
        store->SetInt("Kept", 2);
        store->SetInt("New", 3);
        store->Commit();
    }
    auto store = Open();
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Kept", "New"}));
    EXPECT_EQ(store->GetInt("Kept"), 2);
}

TEST_F(SqlitePreferenceStoreTest, ClosingNormallyCommitsThePendingFrame) {
    {
        auto store = Open();
        // No Commit follows; the destructor at the end of the block has to write the value.
        store->SetInt("Level", 9);
    }
    EXPECT_EQ(Open()->GetInt("Level"), 9);
}

// Writes pages of noise over the file past its header, as a failing disk would.
void DamagePages(const std::string& file) {
    // Opening for both input and output keeps the existing content; output alone would empty the
    // file.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // Starts at byte 4196 and overwrites 20000 bytes, so the file still begins like a SQLite
    // database and the damage lies further in.
    f.seekp(4096 + 100);
    for (int i = 0; i < 20000; ++i)
        f.put(static_cast<char>(0xA5 ^ i));
}

// A file that is not a usable store, with no good copy beside it, is moved aside and a fresh store
// starts.
TEST_F(SqlitePreferenceStoreTest, UnusableFilesAreMovedAside) {
    struct Case {
        const char* name;
        // Puts the bad file at the test's path. It gets the fixture so that it can use the folder,
        // the path and RawSql.
        std::function<void(SqlitePreferenceStoreTest&)> spoil;
        // Text the error line must contain; cases with no wording of their own leave it out.
        const char* said = "";
    };
    const std::vector<Case> cases = {
        {"empty file", [](SqlitePreferenceStoreTest& t) { t.folder.Write("data/preferences.db", ""); },
         "empty file, 0 bytes"},
        {"garbage bytes",
         [](SqlitePreferenceStoreTest& t) {
             std::string garbage;
             // The bytes come from a fixed formula, so each run meets the same garbage.
             for (int i = 0; i < 8192; ++i)
                 garbage.push_back(static_cast<char>((i * 7919 + 13) % 251));
             t.folder.Write("data/preferences.db", garbage);
         }},
        {"damaged pages",
         [](SqlitePreferenceStoreTest& t) {
             {
                 // The inner block closes the store, so its rows are in the file before the
                 // damage. The values alone are 2000 * 40 = 80000 bytes, well beyond the stretch
                 // that is overwritten.
                 SqlitePreferenceStore store(t.path);
                 for (int i = 0; i < 2000; ++i)
                     store.SetString("Key" + std::to_string(i), std::string(40, 'v'));
             }
             // With a good backup beside it the store would be restored, and this case is about
             // starting afresh.
             fs::remove(t.path + SqlitePreferenceStore::BackupSuffix);
             DamagePages(t.path);
         }},
        {"foreign table", [](SqlitePreferenceStoreTest& t) {
             // A healthy database whose preferences table has other columns counts as unusable
             // too.
             t.RawSql("CREATE TABLE preferences (name TEXT, data BLOB); INSERT INTO preferences VALUES ('a', "
                      "'b');");
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in an empty folder. A .corrupt file left by the last case would give
        // the next one another name.
        fs::remove_all(folder.File("data"));
        fs::create_directories(folder.File("data"));
        c.spoil(*this);
        // Read before the store opens, because opening moves the file away.
        const std::string before = ReadAll(path);
        log.Clear();
        {
            auto store = Open();
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_TRUE(store->Keys().empty());
            store->SetInt("Level", 2);
            EXPECT_TRUE(store->Save());
        }
        auto errors = log.Lines(LogChannel::Error);
        // Moving the file and starting afresh are reported together in one line.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("moved it to " + path + ".corrupt"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("started a fresh store"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.said), std::string::npos) << errors[0];
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary file.
        EXPECT_TRUE(ReadAll(path + ".corrupt") == before) << "the old file is kept as it was";
        EXPECT_EQ(Open()->GetInt("Level"), 2) << "the fresh store works";
    }
}

// The copies kept at level ends bring a damaged store back to the last one that opens.
TEST_F(SqlitePreferenceStoreTest, ADamagedStoreRestoresItsLastGoodCopy) {
    struct Case {
        const char* name;
        bool newestDamagedToo;
        // The level expected after the restore; the money is ten times as much.
        int level;
    };
    // Copies are taken at levels 15 and 16. The newest gives 16, and when it is damaged as well
    // the older one gives 15.
    const Case cases[] = {{"the newest copy", false, 16}, {"the newest copy damaged too", true, 15}};
    const std::string newest = path + SqlitePreferenceStore::BackupSuffix;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole folder goes, copies included, and the store has to create it again when it
        // opens.
        fs::remove_all(folder.File("data"));
        {
            auto store = Open();
            for (int i = 0; i < 2000; ++i)
                store->SetString("Key" + std::to_string(i), std::string(40, 'v'));
            for (int level : {15, 16}) { // two level ends
                store->SetInt("Level", level);
                store->SetInt("Money", level * 10);
                // Called while this level's values are still pending. The copy must contain them,
                // or the newest one would hold level 15 instead of 16.
                store->KeepBackup();
                store->Commit();
            }
            // Written to the main file on closing but to no copy, so the restore loses it.
            store->SetInt("Level", 17); // a level after the last copy
        }
        // The newest copy has the plain backup suffix, and the one before it has "-1" added.
        ASSERT_TRUE(fs::exists(newest) && fs::exists(newest + "-1"));
        DamagePages(path);
        if (c.newestDamagedToo) DamagePages(newest);
        log.Clear();
        {
            auto store = Open();
            EXPECT_TRUE(store->IsPersistent());
            EXPECT_EQ(store->GetInt("Level"), c.level);
            EXPECT_EQ(store->GetInt("Money"), c.level * 10);
            // The last of the 2000 keys shows that the rows came back along with the level.
            EXPECT_EQ(store->GetString("Key1999"), std::string(40, 'v'));
            // Left for the destructor to commit; reading it below proves that the restored file
            // accepts writes.
            store->SetInt("Money", 1);
        }
        const auto errors = log.Lines(LogChannel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("moved it to " + path + ".corrupt"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("restored the last good copy " + newest + (c.newestDamagedToo ? "-1" : "")),
                  std::string::npos)
            << errors[0];
        auto again = Open();
        EXPECT_EQ(again->GetInt("Level"), c.level) << "the restored store is the one in use";
        EXPECT_EQ(again->GetInt("Money"), 1);
    }
}

TEST_F(SqlitePreferenceStoreTest, AFailedCommitKeepsTheChangesForTheNextOne) {
    auto store = Open();
    store->SetInt("Level", 1);
    store->Commit();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock at once, so the store can still read the file but its commits fail
    // until this transaction ends.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("Level", 2);
    store->SetInt("Money", 5);
    EXPECT_FALSE(store->Save()) << "the file is locked by another writer";
    store->Commit();
    // Both failed attempts leave Level and Money pending, and reads go on giving the new values.
    EXPECT_EQ(store->PendingChanges(), 2u);
    EXPECT_EQ(store->GetInt("Level"), 2);
    EXPECT_EQ(log.Lines(LogChannel::Error).size(), 1u) << "one line for a run of failures";
    // Ends the transaction and releases the lock, after which the same pending changes can be
    // written.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->PendingChanges(), 0u);
    EXPECT_EQ(RawCount(), 2);
    // Closes the store first, so the value below is read from the file by a new one.
    store.reset();
    EXPECT_EQ(Open()->GetInt("Level"), 2);
}

TEST_F(SqlitePreferenceStoreTest, ASecondBadFileGetsItsOwnName) {
    folder.Write("data/preferences.db", std::string(4096, 'x'));
    // The returned store is destroyed at the end of the statement, so the file is closed before it
    // is overwritten below.
    Open();
    folder.Write("data/preferences.db", std::string(4096, 'y'));
    Open();
    EXPECT_TRUE(ReadAll(path + ".corrupt") == std::string(4096, 'x'));
    // The first .corrupt file is kept, and the second bad file gets a number instead of replacing
    // it.
    EXPECT_TRUE(ReadAll(path + ".corrupt-2") == std::string(4096, 'y'));
    EXPECT_EQ(log.Lines(LogChannel::Error).size(), 2u);
}

TEST_F(SqlitePreferenceStoreTest, RowsThatDoNotFitAreSkippedWithAWarning) {
    {
        auto store = Open();
        store->SetInt("Good", 1);
    }
    // Three rows that cannot be loaded: an unknown type 9, text where an int belongs, and
    // 9000000000, which is above the int limit of 2147483647.
    RawSql("INSERT INTO preferences VALUES ('Odd', 9, 1);"
           "INSERT INTO preferences VALUES ('TextInt', 0, 'seven');"
           "INSERT INTO preferences VALUES ('Huge', 0, 9000000000);");
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("Good"), 1);
        EXPECT_EQ(store->GetInt("TextInt", -1), -1);
        EXPECT_FALSE(store->HasKey("Odd"));
        EXPECT_FALSE(store->HasKey("Huge"));
        // One warning for each skipped row; the good row still loads.
        EXPECT_EQ(log.Lines(LogChannel::Warning).size(), 3u);
        EXPECT_TRUE(log.Contains(LogChannel::Warning, "\"TextInt\""));
        // A skipped row stays in the file although HasKey denies it, so deleting its key must
        // still remove it, and writing to Huge must replace the old row.
        store->DeleteKey("Odd");
        store->SetInt("Huge", 3);
    }
    // Four rows less the deleted Odd make 3. TextInt was not touched, so its row remains as it
    // was.
    EXPECT_EQ(RawCount(), 3) << "Good, TextInt and Huge; Odd was deleted";
    EXPECT_TRUE(log.Lines(LogChannel::Error).empty());
}

TEST_F(SqlitePreferenceStoreTest, AnUnusableFolderKeepsValuesInMemory) {
    // A plain file stands where the path needs a folder, so the database cannot be created.
    folder.Write("blocker", "a file where a folder should be");
    SqlitePreferenceStore store(folder.File("blocker/preferences.db"));
    EXPECT_FALSE(store.IsPersistent());
    // The failure is reported at opening, before any value is written.
    ASSERT_EQ(log.Lines(LogChannel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "blocker/preferences.db"));
    store.SetInt("Level", 4);
    store.Commit();
    EXPECT_EQ(store.GetInt("Level"), 4);
    // Save reports whether the values have been stored for good, so it is false here although
    // reading them back works.
    EXPECT_FALSE(store.Save()) << "nothing was made lasting";
}

} // namespace
