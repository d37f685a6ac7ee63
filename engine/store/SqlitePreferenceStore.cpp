#include "engine/store/SqlitePreferenceStore.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The type column of a row: which slot the key holds.
enum SlotType : int { SlotInt = 0, SlotFloat = 1, SlotString = 2 };

constexpr const char* CreateTableSql = "CREATE TABLE IF NOT EXISTS preferences ("
                                       "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* UpsertSql =
    "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* EraseSql = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* SelectSql = "SELECT key, type, value FROM preferences";

std::string ErrorText(sqlite3* db, int rc) {
    if (db != nullptr) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// Runs a statement without parameters; the first column of the first row goes to firstValue.
int Run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstValue != nullptr) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnString(sqlite3_stmt* stmt, int column) {
    const void* data = sqlite3_column_blob(stmt, column);
    int size = sqlite3_column_bytes(stmt, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

} // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::string path) : path_(std::move(path)) {
    OpenOrReplace();
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // The last chance to write: a lock held a moment longer by another process is waited for.
    if (db_ != nullptr) sqlite3_busy_timeout(db_, CloseWaitMs);
    Commit();
    Close();
}

void SqlitePreferenceStore::OpenOrReplace() {
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string reason;
    int code = SQLITE_OK;
    auto bytes = [&ec](const std::string& file) {
        return fs::is_regular_file(file, ec) ? fs::file_size(file, ec) : 0;
    };
    if (fs::is_regular_file(path_, ec) && bytes(path_) == 0 && bytes(path_ + "-wal") == 0) {
        // SQLite would take an empty file for a new database and silently start from nothing.
        code = EmptyFile;
        reason = "an empty file, 0 bytes";
    } else {
        // A lock held by another process or a moment of full disk may pass: a few tries before giving up.
        for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
            if (Open(reason, code, OpenWaitMs)) {
                if (!fs::exists(path_ + BackupSuffix, ec)) backupWanted_ = true;
                return;
            }
            Close();
            if (IsCorrupt(code)) break;
        }
    }

    if (!fs::exists(path_, ec)) {
        Log::Errorf("Preference store: cannot create {} ({}); preferences are kept in memory only", path_,
                    reason);
        return;
    }
    if (!IsCorrupt(code)) {
        // The file may well be healthy (full disk, locked, read-only, no access): never move it aside.
        std::string readReason;
        if (ReadOnly(readReason)) {
            retryOpen_ = true;
            Log::Errorf("Preference store: cannot write {} ({}); read its values, changes stay in memory "
                        "until it can be written",
                        path_, reason);
        } else {
            // Nothing of the player's progress is known: writing this session's values later would
            // replace it with a fresh start.
            unread_ = true;
            Log::Errorf("Preference store: cannot read {} ({}); the file is left untouched and read at the "
                        "next start, this session's preferences are kept in memory only",
                        path_, reason);
        }
        return;
    }
    std::string aside = MoveAside();
    if (aside.empty()) {
        Log::Errorf("Preference store: cannot use {} ({}) and cannot move it aside; preferences are kept in "
                    "memory only",
                    path_, reason);
        return;
    }
    if (std::string copy = RestoreBackup(); !copy.empty()) {
        Log::Errorf("Preference store: {} is damaged ({}); moved it to {} and restored the last good copy "
                    "{}; changes made after that copy are lost",
                    path_, reason, aside, copy);
        return;
    }
    Log::Errorf("Preference store: {} is damaged ({}); moved it to {} and started a fresh store (no good "
                "copy to restore)",
                path_, reason, aside);
    std::string again;
    if (!Open(again, code, OpenWaitMs)) {
        Close();
        Log::Errorf("Preference store: cannot create {} ({}); preferences are kept in memory only", path_,
                    again);
        return;
    }
    backupWanted_ = true;
}

std::string SqlitePreferenceStore::RestoreBackup() {
    std::error_code ec;
    const std::string newest = path_ + BackupSuffix;
    for (const std::string& copy : {newest, newest + "-1"}) {
        if (!fs::is_regular_file(copy, ec)) continue;
        fs::copy_file(copy, path_, fs::copy_options::overwrite_existing, ec);
        std::string reason;
        int code = SQLITE_OK;
        if (!ec && Open(reason, code, OpenWaitMs)) return copy;
        Close();
        Log::Warningf("Preference store: the copy {} cannot be used either ({})", copy,
                      ec ? ec.message() : reason);
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(path_ + suffix, ec);
        values_.clear();
    }
    return {};
}

bool SqlitePreferenceStore::MakeBackup() {
    std::error_code ec;
    const std::string fresh = path_ + BackupSuffix + "-new";
    fs::remove(fresh, ec);
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(fresh.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        if (backup == nullptr) {
            rc = sqlite3_errcode(copy);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    const std::string why = ErrorText(copy, rc);
    sqlite3_close_v2(copy);
    if (rc == SQLITE_OK) {
        const std::string newest = path_ + BackupSuffix;
        if (fs::exists(newest, ec)) fs::rename(newest, newest + "-1", ec);
        fs::rename(fresh, newest, ec);
        if (!ec) {
            if (backupFailing_) Log::Infof("Preference store: the copy of {} is kept again", path_);
            backupFailing_ = false;
            return true;
        }
    }
    fs::remove(fresh, ec);
    // A lock on the store is no failure: the copy is made at a later commit.
    if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED && !backupFailing_) {
        Log::Warningf("Preference store: cannot keep a copy of {} ({}); will try again", path_,
                      rc == SQLITE_OK ? ec.message() : why);
        backupFailing_ = true;
    }
    return false;
}

bool SqlitePreferenceStore::IsCorrupt(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || code == IntegrityFailed ||
           code == ForeignSchema || code == EmptyFile;
}

bool SqlitePreferenceStore::ReadOnly(std::string& reason) {
    // First as any reader would; then, for a folder where not even the log files can be made, the file
    // alone as it is on disk (after a normal close it holds every committed value).
    std::string uri = "file:";
    for (char c : path_) {
        if (c == '?' || c == '#' || c == '%')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    for (const std::string& name : {uri + "?mode=ro", uri + "?mode=ro&immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        bool ok = rc == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(db, 100);
            std::swap(db, db_);
            ok = Load(reason);
            std::swap(db, db_);
        } else {
            reason = ErrorText(db, rc);
        }
        sqlite3_close_v2(db);
        if (ok) return true;
    }
    return false;
}

bool SqlitePreferenceStore::TryReopen() {
    std::string reason;
    int code = SQLITE_OK;
    if (!Open(reason, code, 0)) {
        Close();
        return false;
    }
    // The session began from the file's values: what it changed since goes in at the next commit.
    retryOpen_ = false;
    Log::Infof("Preference store: {} can be used again", path_);
    return true;
}

bool SqlitePreferenceStore::Open(std::string& reason, int& code, int waitMs) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    code = rc;
    if (rc != SQLITE_OK) {
        reason = ErrorText(db_, rc);
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, waitMs);

    std::string check;
    if ((rc = Run(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) {
        code = rc;
        reason = ErrorText(db_, rc);
        return false;
    }
    if (check != "ok") {
        code = IntegrityFailed;
        reason = "integrity check failed: " + check;
        return false;
    }
    if ((rc = Run(db_, CreateTableSql)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, UpsertSql, -1, &upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, EraseSql, -1, &erase_, nullptr)) != SQLITE_OK) {
        // A plain SQL error here means a table of another shape: a database, but not ours.
        code = (rc & 0xff) == SQLITE_ERROR ? ForeignSchema : rc;
        reason = ErrorText(db_, rc);
        return false;
    }
    if (!Load(reason, &code)) return false;

    // Only a file found good is switched to WAL, so that a file moved aside stays as it was found.
    std::string mode;
    if ((rc = Run(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
        code = rc;
        reason = ErrorText(db_, rc);
        return false;
    }
    if (mode != "wal")
        Log::Warningf("Preference store: {} runs in journal mode \"{}\" instead of WAL", path_, mode);
    // Each end-of-frame commit is on disk before the next frame starts.
    Run(db_, "PRAGMA synchronous=FULL");
    // From here on a lock held by another process never makes a frame wait: the commit tries later.
    sqlite3_busy_timeout(db_, 0);
    return true;
}

bool SqlitePreferenceStore::Load(std::string& reason, int* code) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, SelectSql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (code) *code = rc;
        reason = ErrorText(db_, rc);
        return false;
    }
    PreferenceTable loaded;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key = ColumnString(stmt, 0);
        int type = sqlite3_column_int(stmt, 1);
        int storage = sqlite3_column_type(stmt, 2);
        if (type == SlotInt && storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                loaded.emplace(std::move(key), PreferenceValue(static_cast<int>(v)));
                continue;
            }
        } else if (type == SlotFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            loaded.emplace(std::move(key),
                           PreferenceValue(static_cast<float>(sqlite3_column_double(stmt, 2))));
            continue;
        } else if (type == SlotFloat && storage == SQLITE_NULL) {
            // SQLite keeps a NaN as NULL.
            loaded.emplace(std::move(key), PreferenceValue(std::numeric_limits<float>::quiet_NaN()));
            continue;
        } else if (type == SlotString && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            loaded.emplace(std::move(key), PreferenceValue(ColumnString(stmt, 2)));
            continue;
        }
        Log::Warningf("Preference store: ignored the stored value of \"{}\" in {} (type {} does not fit)",
                      key, path_, type);
    }
    if (rc != SQLITE_DONE) {
        if (code) *code = rc;
        reason = ErrorText(db_, rc);
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_finalize(stmt);
    // Values already in memory (set before a recovery) win; the file fills in the rest.
    values_.merge(loaded);
    return true;
}

void SqlitePreferenceStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = nullptr;
    erase_ = nullptr;
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string SqlitePreferenceStore::MoveAside() {
    std::error_code ec;
    std::string aside = path_ + ".corrupt";
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) {
        if (n > 1000) return {};
        aside = path_ + ".corrupt-" + std::to_string(n);
    }
    fs::rename(path_, aside, ec);
    if (ec) return {};
    // The log belongs to the moved file; the shared-memory index is rebuilt from it when needed.
    if (fs::exists(path_ + "-wal", ec)) fs::rename(path_ + "-wal", aside + "-wal", ec);
    fs::remove(path_ + "-shm", ec);
    return aside;
}

int SqlitePreferenceStore::WritePending() {
    int rc = Run(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        lastError_ = ErrorText(db_, rc);
        return rc;
    }
    if (clearAll_) rc = Run(db_, "DELETE FROM preferences");
    for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
        const std::string& key = *it;
        auto found = values_.find(key);
        sqlite3_stmt* stmt = found == values_.end() ? erase_ : upsert_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (found != values_.end()) {
            const PreferenceValue& value = found->second;
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(stmt, 2, SlotInt);
                sqlite3_bind_int64(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(stmt, 2, SlotFloat);
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                const std::string& s = std::get<std::string>(value);
                sqlite3_bind_int(stmt, 2, SlotString);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        rc = sqlite3_step(stmt);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (rc == SQLITE_OK) rc = Run(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        // Read before the rollback, which resets the connection's message.
        lastError_ = ErrorText(db_, rc);
        if (lastError_.empty() || lastError_ == "not an error") lastError_ = sqlite3_errstr(rc);
        if (sqlite3_get_autocommit(db_) == 0) Run(db_, "ROLLBACK");
    }
    return rc;
}

void SqlitePreferenceStore::Commit() {
    if (unread_) {
        // The file holds what this session never saw: it is not written.
        dirty_.clear();
        clearAll_ = false;
        return;
    }
    // A file that could not be opened at start is tried again now and then while there is something
    // to write.
    if (db_ == nullptr && retryOpen_ && (!dirty_.empty() || clearAll_) &&
        ++commitsSinceRetry_ >= RetryEvery) {
        commitsSinceRetry_ = 0;
        TryReopen();
    }
    if (db_ == nullptr && retryOpen_) return; // the changes wait in memory for the file
    if (db_ == nullptr) {
        // Nothing to write to: the values live in memory only.
        dirty_.clear();
        clearAll_ = false;
        return;
    }
    if (dirty_.empty() && !clearAll_) {
        if (backupWanted_ && MakeBackup()) backupWanted_ = false;
        return;
    }
    int rc = WritePending();
    if (rc == SQLITE_OK) {
        dirty_.clear();
        clearAll_ = false;
        if (failing_) Log::Infof("Preference store: {} is written again", path_);
        failing_ = false;
        // The copy is made only of a store that holds every change asked for before it.
        if (backupWanted_ && MakeBackup()) backupWanted_ = false;
        return;
    }
    // Keep the changes; the next commit tries again. One line per run of failures.
    if (!failing_) Log::Errorf("Preference store: cannot write {} ({}); will try again", path_, lastError_);
    failing_ = true;
}

bool SqlitePreferenceStore::Save() {
    Commit();
    return db_ != nullptr && !failing_;
}

void SqlitePreferenceStore::Abandon() {
    dirty_.clear();
    clearAll_ = false;
    if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close();
}

const PreferenceValue* SqlitePreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::vector<std::string> SqlitePreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_)
        keys.push_back(key);
    return keys;
}

void SqlitePreferenceStore::Put(std::string_view key, PreferenceValue value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
        dirty_.insert(it->first);
    } else {
        auto [inserted, ok] = values_.emplace(std::string(key), std::move(value));
        dirty_.insert(inserted->first);
    }
}

void SqlitePreferenceStore::Remove(std::string_view key) {
    // Marked even when unknown, so that a row the load ignored goes too.
    dirty_.insert(std::string(key));
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void SqlitePreferenceStore::RemoveAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

} // namespace engine
