#include "engine/store/SettingsStore.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace engine {
namespace {

// Type tags of the "type" column. They are part of the stored format: never renumber them.
constexpr int kTagInt = 0;
constexpr int kTagFloat = 1;
constexpr int kTagString = 2;

// A commit waits this long for a lock held by another connection (a second copy of the game) before it
// fails and leaves its changes for the next frame; longer would stall the frame.
constexpr int kBusyTimeoutMs = 10;

// Pages of log (4 KB each) after which the checkpointer is asked for a checkpoint: SQLite's own default.
constexpr int kCheckpointPages = 1000;
// Pages of log after which the commit checkpoints itself, waiting for the disk: commits that come faster
// than the checkpointer's syncs (a headless run at many times real speed) never leave its checkpoints
// nothing to copy, and the log only starts over once one has copied it all.
constexpr int kLogLimitPages = 4 * kCheckpointPages;

// "value" has no declared type on purpose: without column affinity SQLite keeps each value exactly as
// bound, so a float never comes back as an integer.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// The first column of the first row of `sql`, or nothing when the statement fails.
std::optional<std::string> QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return std::nullopt;
    }
    std::optional<std::string> result;
    const int rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        result = std::string(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
    } else if (rc == SQLITE_DONE) {
        result = std::string();
    }
    sqlite3_finalize(raw);
    return result;
}

// How log lines name a store: its path, or that it lives in memory.
std::string LogName(const std::string& path) {
    return path.empty() ? "(in memory)" : "'" + path + "'";
}

// Runs a prepared statement to its end and makes it ready for the next use; the bound texts are not
// copied, so no binding may outlive the step.
bool RunStatement(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // The pointer must not be null even for "": a null pointer would bind SQL NULL.
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8) == SQLITE_OK;
}

bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        // Bitwise, so that 0.0f and -0.0f count as different values.
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

} // namespace

void SettingsStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SettingsStore::SettingsStore(std::string path, DatabasePtr db)
    : mPath(std::move(path)), mLogName(LogName(mPath)), mDb(std::move(db)) {}

SettingsStore::~SettingsStore() {
    if (HasPendingChanges() && !Commit()) {
        Log::Error("Settings store " + mLogName + ": changes lost at close");
    }
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path) {
    if (path.empty()) {
        Log::Error("Settings store: no database path given");
        return nullptr;
    }
    return OpenDatabase(path, false);
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
    return OpenDatabase(":memory:", true);
}

std::unique_ptr<SettingsStore> SettingsStore::OpenDatabase(const std::string& path, bool inMemory) {
    const std::string logName = LogName(inMemory ? std::string() : path);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DatabasePtr db(raw); // SQLite hands out a handle even when the open fails
    if (rc != SQLITE_OK) {
        Log::Error("Settings store " + logName +
                   ": cannot open the database: " + (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)));
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // Checked before anything is written, so that a foreign or damaged file is left exactly as it was.
    // Three problems are enough to name the damage; the report comes as one text of several lines.
    std::optional<std::string> check = QueryText(db.get(), "PRAGMA quick_check(3)");
    if (!check) {
        Log::Error("Settings store " + logName + ": not a readable database: " + sqlite3_errmsg(db.get()));
        return nullptr;
    }
    if (*check != "ok") {
        std::replace(check->begin(), check->end(), '\n', ' ');
        Log::Error("Settings store " + logName + ": the database is corrupt: " + *check);
        return nullptr;
    }

    bool wal = false;
    if (!inMemory) {
        const std::optional<std::string> mode = QueryText(db.get(), "PRAGMA journal_mode=WAL");
        if (!mode) {
            Log::Error("Settings store " + logName +
                       ": cannot set the journal mode: " + sqlite3_errmsg(db.get()));
            return nullptr;
        }
        wal = *mode == "wal";
        if (!wal) {
            // Transactions stay atomic with the rollback journal; only commits get slower.
            Log::Warning("Settings store " + logName + ": WAL journal unavailable, using \"" + *mode + "\"");
        }
        // NORMAL leaves the log's sync to the checkpoints, so a commit costs the frame a write into the
        // page cache instead of a wait on the disk (see the class comment for what that trades).
        if (sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Log::Error("Settings store " + logName +
                       ": cannot set synchronous mode: " + sqlite3_errmsg(db.get()));
            return nullptr;
        }
    }
    if (sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("Settings store " + logName +
                   ": cannot create the settings table: " + sqlite3_errmsg(db.get()));
        return nullptr;
    }

    std::unique_ptr<SettingsStore> store(new SettingsStore(inMemory ? std::string() : path, std::move(db)));
    if (!store->LoadValues() || !store->PrepareStatements()) {
        return nullptr;
    }
    if (wal) {
        // Setting the hook turns SQLite's own checkpoint inside the commit off; without a checkpointer it
        // stays on.
        store->mCheckpointer = WalCheckpointer::Start(path, logName);
        if (store->mCheckpointer) {
            sqlite3_wal_hook(store->mDb.get(), &SettingsStore::OnWalCommit, store.get());
        }
    }
    return store;
}

bool SettingsStore::LoadValues() {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(mDb.get(), "SELECT key, type, value FROM settings", -1, &raw, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(raw);
        Log::Error("Settings store " + mLogName +
                   ": cannot read the settings table: " + sqlite3_errmsg(mDb.get()));
        return false;
    }
    const StatementPtr select(raw);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        std::string key(keyText != nullptr ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
        const bool tagIsInteger = sqlite3_column_type(raw, 1) == SQLITE_INTEGER;
        const int64_t tag = sqlite3_column_int64(raw, 1);
        const int valueType = sqlite3_column_type(raw, 2);

        std::optional<Value> value;
        const char* problem = nullptr;
        if (!tagIsInteger || (tag != kTagInt && tag != kTagFloat && tag != kTagString)) {
            problem = "unknown type tag";
        } else if (tag == kTagInt) {
            const int64_t number = sqlite3_column_int64(raw, 2);
            if (valueType == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max()) {
                value = static_cast<int>(number);
            } else {
                problem = "not a 32-bit integer";
            }
        } else if (tag == kTagFloat) {
            const double number = sqlite3_column_double(raw, 2);
            // Finite doubles beyond the float range cannot be converted; infinities are what SetFloat stored.
            if ((valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) &&
                (std::isinf(number) || std::fabs(number) <= FLT_MAX)) {
                value = static_cast<float>(number);
            } else {
                problem = "not a float";
            }
        } else if (valueType == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
            value =
                std::string(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(raw, 2)));
        } else {
            problem = "not a string";
        }

        if (value) {
            mValues.insert_or_assign(std::move(key), std::move(*value));
        } else {
            Log::Warning("Settings store " + mLogName + ": skipping key \"" + key + "\": " + problem);
        }
    }
    if (rc != SQLITE_DONE) {
        Log::Error("Settings store " + mLogName +
                   ": cannot read the settings table: " + sqlite3_errmsg(mDb.get()));
        return false;
    }
    return true;
}

bool SettingsStore::PrepareStatements() {
    const std::pair<StatementPtr*, const char*> statements[] = {
        {&mBegin, "BEGIN IMMEDIATE"},
        {&mCommit, "COMMIT"},
        {&mRollback, "ROLLBACK"},
        {&mUpsert, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)"},
        {&mDelete, "DELETE FROM settings WHERE key = ?1"},
        {&mDeleteAll, "DELETE FROM settings"},
    };
    for (const auto& [target, sql] : statements) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(mDb.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
            sqlite3_finalize(raw);
            Log::Error("Settings store " + mLogName + ": cannot prepare \"" + sql +
                       "\": " + sqlite3_errmsg(mDb.get()));
            return false;
        }
        target->reset(raw);
    }
    return true;
}

// ---- Reads ------------------------------------------------------------------------------------------

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    const auto it = mValues.find(key);
    const int* value = it != mValues.end() ? std::get_if<int>(&it->second) : nullptr;
    return value != nullptr ? *value : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    const auto it = mValues.find(key);
    const float* value = it != mValues.end() ? std::get_if<float>(&it->second) : nullptr;
    return value != nullptr ? *value : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = mValues.find(key);
    const std::string* value = it != mValues.end() ? std::get_if<std::string>(&it->second) : nullptr;
    return value != nullptr ? *value : std::string(fallback);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return mValues.find(key) != mValues.end();
}

SettingsStore::ValueType SettingsStore::TypeOf(std::string_view key) const {
    const auto it = mValues.find(key);
    if (it == mValues.end()) {
        return ValueType::None;
    }
    return std::visit(
        [](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>) {
                return ValueType::Int;
            } else if constexpr (std::is_same_v<T, float>) {
                return ValueType::Float;
            } else {
                return ValueType::String;
            }
        },
        it->second);
}

// ---- Writes -----------------------------------------------------------------------------------------

void SettingsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite stores NaN as NULL, so the value could not be read back after a restart.
        Log::Warning("Settings store " + mLogName + ": NaN not stored under key \"" + std::string(key) +
                     "\"");
        return;
    }
    Set(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void SettingsStore::Set(std::string_view key, Value value) {
    auto it = mValues.find(key);
    if (it != mValues.end()) {
        if (SameValue(it->second, value)) {
            return;
        }
        it->second = value;
    } else {
        mValues.emplace(std::string(key), value);
    }
    mPending.insert_or_assign(std::string(key), std::move(value));
}

void SettingsStore::DeleteKey(std::string_view key) {
    const auto it = mValues.find(key);
    if (it == mValues.end()) {
        return;
    }
    mValues.erase(it);
    mPending.insert_or_assign(std::string(key), std::nullopt);
}

void SettingsStore::DeleteAll() {
    mValues.clear();
    mPending.clear();
    mPendingDeleteAll = true;
}

// ---- Commit -----------------------------------------------------------------------------------------

bool SettingsStore::HasPendingChanges() const {
    return mPendingDeleteAll || !mPending.empty();
}

bool SettingsStore::Commit() {
    if (!HasPendingChanges()) {
        return true;
    }
    const auto start = std::chrono::steady_clock::now();
    const bool written = CommitPending();
    mCommitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return written;
}

bool SettingsStore::CommitPending() {
    if (!WritePending()) {
        // Read the message before the rollback replaces it.
        const std::string error = sqlite3_errmsg(mDb.get());
        if (sqlite3_get_autocommit(mDb.get()) == 0) {
            RunStatement(mRollback.get());
        }
        // Commits run every frame: a lasting failure (disk full, file gone read-only) is logged once.
        if (!mCommitFailing) {
            Log::Error("Settings store " + mLogName +
                       ": commit failed, changes kept for the next commit: " + error);
            mCommitFailing = true;
        }
        return false;
    }
    if (mCommitFailing) {
        Log::Info("Settings store " + mLogName + ": commit succeeded again");
        mCommitFailing = false;
    }
    mPending.clear();
    mPendingDeleteAll = false;
    return true;
}

int SettingsStore::OnWalCommit(void* store, sqlite3* db, const char* /*name*/, int pages) {
    if (pages >= kLogLimitPages) {
        static_cast<SettingsStore*>(store)->mCheckpointer->CheckpointNow(db);
    } else if (pages >= kCheckpointPages) {
        static_cast<SettingsStore*>(store)->mCheckpointer->Request();
    }
    return SQLITE_OK;
}

bool SettingsStore::WritePending() {
    if (!RunStatement(mBegin.get())) {
        return false;
    }
    if (mPendingDeleteAll && !RunStatement(mDeleteAll.get())) {
        return false;
    }
    for (const auto& [key, change] : mPending) {
        if (!change) {
            if (!BindText(mDelete.get(), 1, key) || !RunStatement(mDelete.get())) {
                return false;
            }
            continue;
        }
        sqlite3_stmt* upsert = mUpsert.get();
        bool bound = BindText(upsert, 1, key);
        if (const int* i = std::get_if<int>(&*change)) {
            bound = bound && sqlite3_bind_int(upsert, 2, kTagInt) == SQLITE_OK &&
                    sqlite3_bind_int(upsert, 3, *i) == SQLITE_OK;
        } else if (const float* f = std::get_if<float>(&*change)) {
            bound = bound && sqlite3_bind_int(upsert, 2, kTagFloat) == SQLITE_OK &&
                    sqlite3_bind_double(upsert, 3, static_cast<double>(*f)) == SQLITE_OK;
        } else {
            bound = bound && sqlite3_bind_int(upsert, 2, kTagString) == SQLITE_OK &&
                    BindText(upsert, 3, std::get<std::string>(*change));
        }
        if (!bound || !RunStatement(upsert)) {
            return false;
        }
    }
    return RunStatement(mCommit.get());
}

} // namespace engine
