/*
 * Moves WAL checkpoints onto a background thread. Start opens a second SQLite connection, checks
 * that the database is in WAL mode and hands the connection to the new object, whose thread sleeps
 * in Run until Request or the destructor wakes it. mMutex guards the two wake flags, while
 * mCheckpointing keeps the thread's checkpoint and CheckpointNow from overlapping. A nullptr from
 * Start means that no thread was started.
 */
#include "engine/store/WalCheckpointer.h"

#include "engine/base/Log.h"

#include <sqlite3.h>

#include <string_view>
#include <utility>

namespace engine {

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::string& path, const std::string& logName) {
    if (sqlite3_threadsafe() == 0) {
        Log::Warning("Settings store " + logName +
                     ": SQLite is built without threads, commits checkpoint the log");
        return nullptr;
    }
    sqlite3* db = nullptr;
    // NOMUTEX: the connection is only ever used by the checkpointer's thread.
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        Log::Warning("Settings store " + logName +
                     ": no checkpoint connection, commits checkpoint the log: " +
                     (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        // A failed open can still hand back a connection that has to be closed; closing nullptr
        // does nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // The connection learns that the file is in WAL mode from its first read; a checkpoint before that
    // would do nothing.
    sqlite3_stmt* statement = nullptr;
    const unsigned char* mode = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        mode = sqlite3_column_text(statement, 0);
    }
    // The text belongs to the statement, so it is compared before sqlite3_finalize frees it.
    const bool wal = mode != nullptr && std::string_view(reinterpret_cast<const char*>(mode)) == "wal";
    sqlite3_finalize(statement);
    if (!wal) {
        Log::Warning("Settings store " + logName + ": no WAL log to checkpoint from a thread of its own");
        sqlite3_close_v2(db);
        return nullptr;
    }
    return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(db, logName));
}

// Starting the thread in the initializer list relies on mThread being declared last: Run may use
// the other members at once, so they must already be built.
WalCheckpointer::WalCheckpointer(sqlite3* db, std::string logName)
    : mDb(db), mLogName(std::move(logName)), mThread([this] { Run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_one();
    // The thread must be gone before the close, since Run may still be checkpointing on mDb.
    mThread.join();
    sqlite3_close_v2(mDb);
}

void WalCheckpointer::Request() {
    {
        std::lock_guard lock(mMutex);
        mRequested = true;
    }
    mWake.notify_one();
}

void WalCheckpointer::CheckpointNow(sqlite3* db) {
    std::lock_guard checkpointing(mCheckpointing);
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void WalCheckpointer::Run() {
    std::unique_lock lock(mMutex);
    while (true) {
        mWake.wait(lock, [this] { return mRequested || mStopping; });
        if (mStopping) {
            return;
        }
        // Cleared before the checkpoint, so a Request arriving while it runs leads to another
        // round instead of being lost.
        mRequested = false;
        lock.unlock();
        // A reader elsewhere (a second copy of the game) can keep a passive checkpoint from finishing; the
        // next commit past the limit asks again.
        int rc = SQLITE_OK;
        {
            std::lock_guard checkpointing(mCheckpointing);
            rc = sqlite3_wal_checkpoint_v2(mDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        if (rc != SQLITE_OK && !mFailing) {
            Log::Warning("Settings store " + mLogName + ": checkpoint failed: " + sqlite3_errmsg(mDb));
        } else if (rc == SQLITE_OK && mFailing) {
            Log::Info("Settings store " + mLogName + ": checkpoint succeeded again");
        }
        mFailing = rc != SQLITE_OK;
        lock.lock();
    }
}

} // namespace engine
