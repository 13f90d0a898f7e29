#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/WalCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persistent key-value settings store: 32-bit integer, float and string values under arbitrary string
/// keys, kept in one SQLite database file.
///
/// Every value is held in memory (the whole table is loaded at Open), so reads never touch the disk and a
/// write is visible to the next read at once. The writes since the last commit are kept as pending changes
/// and Commit() writes all of them in one transaction; the engine commits at the end of every frame and at
/// quit. The database runs in WAL journal mode with synchronous NORMAL: once Commit() returns true the
/// transaction is in the operating system's hands, so a killed or crashed process keeps exactly the last
/// committed frame and loses only writes not yet committed; a system crash or power cut may also lose the
/// last commits before the log's next sync, never the file. The log is synced only at its checkpoints,
/// which a WalCheckpointer runs on a thread of its own once a commit leaves a thousand pages of log (a
/// few minutes of play), so that no commit waits on the disk. Only commits that outrun those checkpoints'
/// syncs (a headless run at many times real speed) do: the one that finds four thousand pages copies the
/// whole log itself, so that the log can start over.
///
/// Chosen by measurement of the end-of-frame commit of a typical save (ints, floats and a 3 KB ball
/// string) on an ext4 disk under load: synchronous FULL took 0.6-3.9 ms at the median and 8-48 ms at the
/// 99th percentile, from a quarter of a 60 Hz frame to several whole ones; NORMAL took 0.13 ms at the
/// median and 0.2 ms at the 99th percentile, and SQLite's own checkpoint, every thousand pages, stalled
/// the commit that ran it for 5-14 ms. A writer thread taking the commit would cost the frame less at the
/// median (0.01 ms) but no less at the 99th percentile (0.3-0.6 ms, the hand-over), and Commit() would
/// answer before the write had succeeded or reached the file: a failure could no longer be reported, and
/// a commit answered ok could be lost on a kill.
///
/// Main thread only: the store and its SQLite connection are not guarded against other threads.
class SettingsStore {
public:
    /// What a key holds; None for a missing key.
    enum class ValueType { None, Int, Float, String };

    /// Opens the database file at `path`, creating it when missing (its directory must exist), and loads
    /// every value. Returns nullptr, with an error logged, when the file cannot be opened or created, is not
    /// a database or is corrupt; such a file is left as it is. Rows of an unknown type or with a value that
    /// does not fit their type are skipped with a warning (and kept in the file).
    static std::unique_ptr<SettingsStore> Open(const std::string& path);
    /// A store that lives in memory only: it behaves like a file store but nothing outlives it. For an
    /// engine without a data directory.
    static std::unique_ptr<SettingsStore> OpenInMemory();
    /// Commits pending changes (logging a failure) and closes the database.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The integer under `key`; `fallback` when the key is missing or holds a float or string.
    int GetInt(std::string_view key, int fallback = 0) const;
    /// The float under `key`; `fallback` when the key is missing or holds an integer or string.
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    /// The string under `key`; `fallback` when the key is missing or holds an integer or float.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;

    /// Stores an integer under `key`, replacing any value of any type; committed by the next Commit().
    void SetInt(std::string_view key, int value);
    /// Stores a float under `key` like SetInt. NaN cannot be stored: it is refused with a warning and the
    /// key keeps its value.
    void SetFloat(std::string_view key, float value);
    /// Stores a string (any bytes, embedded NULs included) under `key` like SetInt.
    void SetString(std::string_view key, std::string_view value);

    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// The type of the value under `key` (None when missing), for tools that show stored values.
    ValueType TypeOf(std::string_view key) const;
    /// Removes `key` (nothing when missing); committed by the next Commit().
    void DeleteKey(std::string_view key);
    /// Removes every key, skipped rows of the file included; committed by the next Commit().
    void DeleteAll();

    /// True when writes or deletes wait for Commit(). Storing the value a key already holds is no change.
    bool HasPendingChanges() const;
    /// Writes the pending changes in one transaction; with nothing pending it returns true without I/O.
    /// On a SQLite failure it rolls back and returns false, logging the first failure of a run; the changes
    /// stay pending for the next Commit() and reads keep seeing them.
    bool Commit();
    /// Wall-clock seconds spent writing commits (those with changes to write) since the store opened: for
    /// benchmarks that weigh the store's share of the frames it commits in.
    double CommitSeconds() const { return mCommitSeconds; }

    /// The database file's path as given to Open (empty for an in-memory store).
    const std::string& Path() const { return mPath; }

private:
    using Value = std::variant<int, float, std::string>;

    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using DatabasePtr = std::unique_ptr<sqlite3, DatabaseCloser>;
    using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    SettingsStore(std::string path, DatabasePtr db);
    static std::unique_ptr<SettingsStore> OpenDatabase(const std::string& path, bool inMemory);
    bool LoadValues();
    bool PrepareStatements();
    bool CommitPending();
    /// SQLite's call after each commit, with the pages now in the log.
    static int OnWalCommit(void* store, sqlite3* db, const char* name, int pages);
    bool WritePending();
    void Set(std::string_view key, Value value);

    std::string mPath;
    std::string mLogName; // how log lines name this store
    // Declared before the statements so that they are finalized before the connection closes.
    DatabasePtr mDb;
    StatementPtr mBegin;
    StatementPtr mCommit;
    StatementPtr mRollback;
    StatementPtr mUpsert;
    StatementPtr mDelete;
    StatementPtr mDeleteAll;
    // Declared after the connection so that it stops first: the last connection to close checkpoints the
    // whole log and removes it.
    std::unique_ptr<WalCheckpointer> mCheckpointer;

    std::map<std::string, Value, std::less<>> mValues;
    // Changes since the last commit, applied after mPendingDeleteAll: a value to write, or none to delete.
    std::map<std::string, std::optional<Value>, std::less<>> mPending;
    bool mPendingDeleteAll = false;
    bool mCommitFailing = false; // the last commit failed and was logged
    double mCommitSeconds = 0.0;
};

} // namespace engine
