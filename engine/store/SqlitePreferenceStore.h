#pragma once
// The preference store on SQLite (WAL mode), in a file in the user data folder.
//
// Reads and writes go to an in-memory table, so a write is visible to the next read at once. The
// changes of a frame are committed together, in one transaction, by Commit() at the end of the frame:
// a crash loses at most the writes of the frame it happens in.
//
// A file that SQLite finds damaged (corrupt, not a database, failing the integrity check, holding a
// table of another shape, or empty: 0 bytes) is moved aside (renamed with a ".corrupt" suffix) and the
// last good copy is put in its place, with an error line saying which; only when there is none does a
// fresh store start. The copies are made through SQLite's backup API when the game asks
// (KeepBackup(), at each level end) and once when a store has none: "<file>.backup" is the newest,
// "<file>.backup-1" the one before it.
//
// A file that cannot be opened for another reason (a full disk, a lock held by another process, a
// read-only file, no access) is never moved aside. When its values can be read without writing, they
// are, changes stay in memory, and commits try the file again now and then. When not even that works
// the file is left untouched for the whole session (it is read at the next start), so a session that
// began without the player's progress can never write over it. If no file can be used at all, the
// store keeps its values in memory only. It never throws.
//
// Commits never wait for a lock: one that meets another process's lock keeps the changes and the next
// commit tries again (only the last commit, when the store closes, waits a moment).

#include "engine/store/PreferenceStore.h"

#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    /// The file name of the store inside the user data folder.
    static constexpr const char* FileName = "preferences.db";
    /// Tries of a file at start before it is given up for the moment.
    static constexpr int OpenAttempts = 3;
    /// Commits with pending changes between two tries of a file that could not be opened.
    static constexpr int RetryEvery = 120;
    /// The newest good copy is the file's name with this added; the one before it has "-1" after it.
    static constexpr const char* BackupSuffix = ".backup";
    /// How long opening at start and the last commit at close wait for another process's lock.
    static constexpr int OpenWaitMs = 100;
    static constexpr int CloseWaitMs = 500;

    /// Opens or creates the store in this file (its folder is created when missing).
    explicit SqlitePreferenceStore(std::string path);
    /// Commits what is still pending.
    ~SqlitePreferenceStore() override;

    bool Save() override;
    void Commit() override;
    void KeepBackup() override { backupWanted_ = true; }
    const PreferenceValue* Find(std::string_view key) const override;
    std::vector<std::string> Keys() const override;

    const std::string& Path() const { return path_; }
    /// False when no database file could be used: the values then last only as long as this object
    /// (or until a commit finds the file usable again).
    bool IsPersistent() const { return db_ != nullptr; }
    /// True when the file could not even be read at start: it is left as it is for this session.
    bool LeftUntouched() const { return unread_; }
    /// Keys changed since the last commit (a DeleteAll counts as one more).
    std::size_t PendingChanges() const { return dirty_.size() + (clearAll_ ? 1 : 0); }

    /// For tests: behaves like a crash. The uncommitted changes are dropped and the database is closed
    /// the way a killed process leaves it (the write-ahead log is not folded back). Destroy it after.
    void Abandon();

protected:
    void Put(std::string_view key, PreferenceValue value) override;
    void Remove(std::string_view key) override;
    void RemoveAll() override;

private:
    static constexpr int IntegrityFailed = -1;
    static constexpr int ForeignSchema = -2;
    static constexpr int EmptyFile = -3;
    /// Opens the file for writing, waiting up to waitMs for a lock; on failure the reason and SQLite's
    /// result code (or one of the codes above). Once open, the connection never waits for a lock.
    bool Open(std::string& reason, int& code, int waitMs);
    /// Fills the values from the file opened read-only, then closes it again.
    bool ReadOnly(std::string& reason);
    bool TryReopen();
    static bool IsCorrupt(int code);
    bool Load(std::string& reason, int* code = nullptr);
    void Close();
    /// Renames the file (and its write-ahead log) out of the way; returns the new name or "" on failure.
    std::string MoveAside();
    void OpenOrReplace();
    /// Puts the newest good copy that opens in place of the (moved) file; the copy's name, or "".
    std::string RestoreBackup();
    /// Writes a copy of the open database next to it and rotates the older copy; false on failure.
    bool MakeBackup();
    /// Writes the pending changes in one transaction; returns the SQLite result code.
    int WritePending();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    PreferenceTable values_;
    std::set<std::string, std::less<>> dirty_;
    bool clearAll_ = false;
    bool failing_ = false;
    bool retryOpen_ = false;
    bool unread_ = false;
    bool backupWanted_ = false;
    bool backupFailing_ = false;
    int commitsSinceRetry_ = 0;
    std::string lastError_;
};

} // namespace engine
