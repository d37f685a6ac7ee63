// The preference store in a hostile environment: a disk that fills up, a file locked by another
// process, a file it may not write. A healthy file is never moved aside, nothing stored is lost, and
// the session's changes reach the file once it can be written again.

#include "engine/store/SqlitePreferenceStore.h"

#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A file system shim over SQLite's own: while "full" every write and growth fails as on a full disk;
// while "readOnly" files open as if their permissions allowed no writing (tests may run as root,
// for whom a chmod changes nothing).
struct FaultVfs {
    // The default VFS that every forwarded call ends in. Install finds it before the shim is
    // registered; found afterwards, it would be the shim itself and each open would call itself
    // without end.
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods methods{};
    // These switches are static, so they act on every connection in the process, including the
    // plain sqlite3 handles the tests open. They may be flipped while a store is open: the next
    // write already sees the change.
    static inline bool full = false;
    static inline bool readOnly = false;
    static inline bool readOnlyFolder = false;
    static inline bool unreadable = false; // the database file cannot be opened at all
    static inline int sleeps = 0;          // waits SQLite made for a lock

    // SQLite hands out one block per file and sees only its start, so base has to stay the first
    // member for the casts between sqlite3_file and File to hold. The real VFS keeps its own file
    // object in the same block, right behind this struct, and inner points there.
    struct File {
        sqlite3_file base;
        sqlite3_file* inner;
    };
    static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        f->inner = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
        // The database file itself may not be written; its folder may (the log files can be made)
        // unless the folder is read-only too.
        if (readOnly && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        // Only the main database fails here; log files still open. The real xOpen is not reached,
        // so the file on disk is not touched.
        if (unreadable && (flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_IOERR;
        // Existing side files still open, as in a real read-only folder; only making a new one
        // fails. Temporary files without a name pass through.
        if (readOnlyFolder && !(flags & SQLITE_OPEN_MAIN_DB) && name && !fs::exists(name))
            return SQLITE_CANTOPEN;
        // A full disk refuses new files but still opens those that exist, so a store can be read
        // while nothing can be added.
        if (full && (flags & SQLITE_OPEN_CREATE) && name && !fs::exists(name)) return SQLITE_FULL;
        int rc = real->xOpen(real, name, f->inner, flags, outFlags);
        // SQLite closes a file only when its pMethods is set. Copying the null of a failed inner
        // open keeps it from calling xClose on a file that was never opened.
        f->base.pMethods = f->inner->pMethods ? &methods : nullptr;
        return rc;
    }

    static void Install() {
        real = sqlite3_vfs_find(nullptr);
        // The copy keeps the real VFS's app data and its other functions, so deleting, access
        // checks and path handling work unchanged. Only xOpen and xSleep are replaced below.
        vfs = *real;
        vfs.zName = "fault";
        // SQLite allocates this many bytes per file: the wrapper plus the room the real VFS asks
        // for. With less, the inner file would run past the end of the block.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.xOpen = &Open;
        // SQLite's busy timeout waits through xSleep, so the counter shows whether a call waited
        // for a lock. The sleep still happens.
        vfs.xSleep = [](sqlite3_vfs* self, int microseconds) {
            ++sleeps;
            return real->xSleep(self, microseconds);
        };
        const sqlite3_io_methods* m = nullptr;
        // Version 3 tells SQLite that the shared memory and fetch methods below exist. Write-ahead
        // logging normally needs the shared memory ones, which came with version 2.
        methods.iVersion = 3;
        methods.xClose = [](sqlite3_file* f) {
            sqlite3_file* in = Inner(f);
            return in->pMethods->xClose(in);
        };
        methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Inner(f)->pMethods->xRead(Inner(f), b, n, o);
        };
        // The refusal comes before the inner write, so no byte of the file changes while the disk
        // is full. Truncating, syncing and locking go on working, since they need no new room.
        methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            if (full) return SQLITE_FULL;
            return Inner(f)->pMethods->xWrite(Inner(f), b, n, o);
        };
        methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
            return Inner(f)->pMethods->xTruncate(Inner(f), s);
        };
        methods.xSync = [](sqlite3_file* f, int fl) { return Inner(f)->pMethods->xSync(Inner(f), fl); };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
            return Inner(f)->pMethods->xFileSize(Inner(f), s);
        };
        methods.xLock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xLock(Inner(f), l); };
        methods.xUnlock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xUnlock(Inner(f), l); };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return Inner(f)->pMethods->xCheckReservedLock(Inner(f), r);
        };
        methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return Inner(f)->pMethods->xFileControl(Inner(f), op, a);
        };
        methods.xSectorSize = [](sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
        };
        // A nonzero extend asks for the region to be created if it is missing, which takes room.
        // Regions that exist can still be mapped on a full disk.
        methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** p) {
            if (full && extend) return SQLITE_FULL;
            return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, p);
        };
        methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
            return Inner(f)->pMethods->xShmLock(Inner(f), o, n, fl);
        };
        methods.xShmBarrier = [](sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); };
        methods.xShmUnmap = [](sqlite3_file* f, int d) { return Inner(f)->pMethods->xShmUnmap(Inner(f), d); };
        methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return Inner(f)->pMethods->xFetch(Inner(f), o, n, p);
        };
        methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Inner(f)->pMethods->xUnfetch(Inner(f), o, p);
        };
        (void)m;
        // The 1 makes the shim the default VFS, so a store or sqlite3_open that names no VFS goes
        // through it.
        sqlite3_vfs_register(&vfs, 1);
    }
    // Resets the switches even after a test that stopped halfway, so no fault leaks into the next
    // one, then makes the real VFS the default again for the next Install to find. Stores local to
    // a test body are closed by then.
    static void Remove() {
        full = readOnly = readOnlyFolder = unreadable = false;
        sleeps = 0;
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }
};

class StoreFaultTest : public ::testing::Test {
public:
    // The shim goes in before the first store is opened. That store closes when SetUp returns, so
    // each test starts with Level 37 and Player "Ada" on disk and no open connection. If the Save
    // fails, the test body is skipped.
    void SetUp() override {
        Log::SetStderr(false);
        FaultVfs::Install();
        // A healthy store with a player's progress, closed normally.
        SqlitePreferenceStore store(path);
        store.SetInt("Level", 37);
        store.SetString("Player", "Ada");
        ASSERT_TRUE(store.Save());
    }
    void TearDown() override {
        FaultVfs::Remove();
        Log::SetStderr(true);
    }

    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
    // empty string.
    static std::string ReadAll(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool AnythingMovedAside() const {
        for (const auto& entry : fs::directory_iterator(folder.File("data")))
            if (entry.path().filename().string().find("corrupt") != std::string::npos) return true;
        return false;
    }
    // Commits until the store has tried its file again.
    static void CommitUntilRetried(SqlitePreferenceStore& store) {
        // The store counts commits, not time, up to its next try. The inclusive bound makes
        // RetryEvery + 1 commits.
        for (int i = 0; i <= SqlitePreferenceStore::RetryEvery; ++i)
            store.Commit();
    }

    // The order matters: path is built from folder, so folder has to be constructed first. The log
    // is constructed before SetUp runs, so tests that count errors also rely on a SetUp without
    // any.
    testsupport::TempFolder folder;
    std::string path = folder.File("data/preferences.db");
    LogCapture log;
};

TEST_F(StoreFaultTest, AFullDiskAtStartKeepsTheFileAndWritesOnceThereIsRoom) {
    const std::string before = ReadAll(path);
    FaultVfs::full = true;
    {
        SqlitePreferenceStore store(path);
        EXPECT_FALSE(AnythingMovedAside());
        EXPECT_TRUE(ReadAll(path) == before) << "the file is left as it was";
        // The ASSERT guards the back() below, which is undefined on an empty list.
        ASSERT_FALSE(log.Lines(LogChannel::Error).empty());
        EXPECT_NE(log.Lines(LogChannel::Error).back().find(path), std::string::npos);
        store.SetInt("Level", 38);
        // The disk is still full, so this retry fails too; 38 has to survive it in memory.
        CommitUntilRetried(store);
        EXPECT_EQ(store.GetInt("Level"), 38);

        FaultVfs::full = false;
        CommitUntilRetried(store);
        EXPECT_TRUE(store.IsPersistent()) << "the file is used again once there is room";
        // This session never set Player, so "Ada" can only come from the file: going back to it
        // joins the stored values with the session's changes.
        EXPECT_EQ(store.GetString("Player"), "Ada");
    }
    SqlitePreferenceStore again(path);
    EXPECT_EQ(again.GetInt("Level"), 38);
    EXPECT_EQ(again.GetString("Player"), "Ada");
}

TEST_F(StoreFaultTest, AFullDiskDuringPlayKeepsTheChangesAndNamesTheError) {
    SqlitePreferenceStore store(path);
    FaultVfs::full = true;
    store.SetInt("Level", 40);
    EXPECT_FALSE(store.Save());
    const auto errors = log.Lines(LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // "not an error" is SQLite's text for SQLITE_OK. Finding it would mean the message was fetched
    // after the failed call's error had been replaced.
    EXPECT_EQ(errors[0].find("not an error"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("full"), std::string::npos) << errors[0];
    FaultVfs::full = false;
    // Nothing is set again between the two saves, so this passes only if the failed one kept Level
    // 40 pending.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(SqlitePreferenceStore(path).GetInt("Level"), 40);
}

TEST_F(StoreFaultTest, AStoreLockedByAnotherProcessIsKeptAndUsedOnceFree) {
    // Another process holds the file for itself.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In exclusive locking mode the COMMIT does not release the lock. It stays held, with no
    // transaction open, until the connection is closed.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    const std::string before = ReadAll(path);
    {
        SqlitePreferenceStore store(path);
        EXPECT_FALSE(AnythingMovedAside());
        EXPECT_TRUE(ReadAll(path) == before);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("Level"), 37) << "the file as it is on disk is read";
        ASSERT_FALSE(log.Lines(LogChannel::Error).empty());
        EXPECT_NE(log.Lines(LogChannel::Error).back().find("changes stay in memory"), std::string::npos)
            << log.Lines(LogChannel::Error).back();
        // Money exists only in memory until the close below frees the file and a later commit
        // retries it.
        store.SetInt("Money", 5);
        sqlite3_close(other);
        CommitUntilRetried(store);
        EXPECT_TRUE(store.IsPersistent());
    }
    SqlitePreferenceStore again(path);
    EXPECT_EQ(again.GetInt("Level"), 37);
    EXPECT_EQ(again.GetInt("Money"), 5);
}

// Unlike the locked store, this session never saw the stored values. Writing its Level 4 later
// would replace a real 37, so the store stays off the file until it is opened anew.
TEST_F(StoreFaultTest, AStoreThatCannotBeReadAtStartIsNeverWrittenOver) {
    // Unreadable at start, readable a little later: the session began without the progress.
    const std::string before = ReadAll(path);
    FaultVfs::unreadable = true;
    {
        SqlitePreferenceStore store(path);
        EXPECT_TRUE(store.LeftUntouched());
        ASSERT_FALSE(log.Lines(LogChannel::Error).empty());
        EXPECT_NE(log.Lines(LogChannel::Error).back().find("left untouched"), std::string::npos)
            << log.Lines(LogChannel::Error).back();
        // The stored 37 is unknown here, so the caller's default of 1 comes back.
        EXPECT_EQ(store.GetInt("Level", 1), 1);
        FaultVfs::unreadable = false;
        store.SetInt("Level", 4);
        store.SetInt("Money", 115);
        store.KeepBackup();
        // The file is readable again by now, and two full retry rounds and a Save must still leave
        // it alone.
        CommitUntilRetried(store);
        CommitUntilRetried(store);
        EXPECT_FALSE(store.Save());
    }
    EXPECT_FALSE(AnythingMovedAside());
    EXPECT_TRUE(ReadAll(path) == before) << "the file is as it was";
    SqlitePreferenceStore again(path);
    EXPECT_EQ(again.GetInt("Level"), 37);
    EXPECT_EQ(again.GetString("Player"), "Ada");
    EXPECT_FALSE(again.HasKey("Money"));
}

TEST_F(StoreFaultTest, ACommitMeetingALockNeverWaitsAndLosesNothing) {
    SqlitePreferenceStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once while others may still read, so each commit of
    // the store meets a busy database.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Opening the connections may have waited; only sleeps during the frames count.
    FaultVfs::sleeps = 0;
    for (int frame = 0; frame < 50; ++frame) {
        store.SetInt("Frame", frame);
        store.KeepBackup();
        store.Commit();
        EXPECT_GT(store.PendingChanges(), 0u);
    }
    EXPECT_EQ(FaultVfs::sleeps, 0) << "no frame waited for the lock";
    const auto errors = log.Lines(LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u) << "one line for the whole run of locked commits";
    EXPECT_NE(errors[0].find("locked"), std::string::npos) << errors[0];
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A single commit is enough here, with no wait for RetryEvery. It writes the last value, 49
    // from frames 0 to 49, and then the backup asked for during the lock.
    store.Commit();
    EXPECT_EQ(store.PendingChanges(), 0u);
    EXPECT_EQ(SqlitePreferenceStore(path).GetInt("Frame"), 49);
    EXPECT_EQ(SqlitePreferenceStore(path + SqlitePreferenceStore::BackupSuffix).GetInt("Frame"), 49)
        << "the copy asked for while locked is made once the changes are in";
}

TEST_F(StoreFaultTest, AReadOnlyStoreIsReadAndLeftAsItWas) {
    for (bool folderToo : {false, true}) {
        SCOPED_TRACE(folderToo ? "read-only file in a read-only folder" : "read-only file");
        FaultVfs::readOnly = true;
        FaultVfs::readOnlyFolder = folderToo;
        // Read anew in each pass, as the writable open that ends the previous pass may have
        // changed the bytes.
        const std::string before = ReadAll(path);
        {
            SqlitePreferenceStore store(path);
            EXPECT_EQ(store.GetInt("Level"), 37) << "the progress is read";
            EXPECT_EQ(store.GetString("Player"), "Ada");
            EXPECT_FALSE(AnythingMovedAside());
            store.SetInt("Level", 38);
            // The result is left open; what counts is that 38 holds in memory while the file keeps
            // its bytes.
            store.Save();
            EXPECT_EQ(store.GetInt("Level"), 38);
        }
        EXPECT_TRUE(ReadAll(path) == before);
        // Makes the file writable again, so the check below and the next pass start from a normal
        // store.
        FaultVfs::readOnly = FaultVfs::readOnlyFolder = false;
        EXPECT_EQ(SqlitePreferenceStore(path).GetInt("Level"), 37);
    }
}

} // namespace
