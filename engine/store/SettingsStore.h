#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persistent key-value settings store: 32-bit integer, float and string values under arbitrary string
/// keys, kept in one SQLite database file.
///
/// Every value is held in memory (the whole table is loaded at Open), so reads never touch the disk and a
/// write is visible to the next read at once. The writes since the last commit are kept as pending changes
/// and Commit() writes all of them in one transaction; the engine commits at the end of every frame and at
/// quit. The database runs in WAL journal mode with synchronous FULL: a transaction is durable once
/// Commit() returns, so a crash of the process, the system or the power keeps exactly the last committed
/// frame and loses only writes not yet committed.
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

    std::map<std::string, Value, std::less<>> mValues;
    // Changes since the last commit, applied after mPendingDeleteAll: a value to write, or none to delete.
    std::map<std::string, std::optional<Value>, std::less<>> mPending;
    bool mPendingDeleteAll = false;
    bool mCommitFailing = false; // the last commit failed and was logged
};

} // namespace engine
