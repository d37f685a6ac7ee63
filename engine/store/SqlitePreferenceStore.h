#pragma once
// The preference store on SQLite (WAL mode), in a file in the user data folder.
//
// Reads and writes go to an in-memory table, so a write is visible to the next read at once. The
// changes of a frame are committed together, in one transaction, by Commit() at the end of the frame:
// a crash loses at most the writes of the frame it happens in.
//
// Only a file that SQLite finds damaged (corrupt, not a database, failing the integrity check, holding
// a table of another shape) is moved
// aside (renamed with a ".corrupt" suffix) with an error line, and a fresh store starts in its place.
// A file that cannot be opened for another reason (a full disk, a lock held by another process, a
// read-only file, no access) is kept untouched: after a few tries its values are read without writing
// when possible, changes stay in memory, and commits try the file again now and then. If no file can
// be used at all, the store keeps its values in memory only. It never throws.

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

    /// Opens or creates the store in this file (its folder is created when missing).
    explicit SqlitePreferenceStore(std::string path);
    /// Commits what is still pending.
    ~SqlitePreferenceStore() override;

    bool Save() override;
    void Commit() override;
    const PreferenceValue* Find(std::string_view key) const override;
    std::vector<std::string> Keys() const override;

    const std::string& Path() const { return path_; }
    /// False when no database file could be used: the values then last only as long as this object
    /// (or until a commit finds the file usable again).
    bool IsPersistent() const { return db_ != nullptr; }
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
    /// Opens the file for writing; on failure the reason and SQLite's result code (or IntegrityFailed).
    bool Open(std::string& reason, int& code);
    /// Fills the values from the file opened read-only, then closes it again.
    bool ReadOnly(std::string& reason);
    bool TryReopen();
    static bool IsCorrupt(int code);
    bool Load(std::string& reason, int* code = nullptr);
    void Close();
    /// Renames the file (and its write-ahead log) out of the way; returns the new name or "" on failure.
    std::string MoveAside();
    void OpenOrReplace();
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
    int commitsSinceRetry_ = 0;
    std::string lastError_;
};

} // namespace engine
