#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

/// Copies the write-ahead log of a WAL database into its main file from a thread of its own, on a
/// connection of its own: a checkpoint syncs the log and the file, and the thread that commits should
/// never wait for that. Passive checkpoints only, so the committing connection is never blocked by one.
class WalCheckpointer {
public:
    /// Opens the second connection to `path` and starts the thread; nullptr, with a warning naming
    /// `logName`, when the connection cannot be opened.
    static std::unique_ptr<WalCheckpointer> Start(const std::string& path, const std::string& logName);
    /// Finishes a checkpoint in progress (a requested one that has not begun is dropped), then stops.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Asks for a checkpoint and returns at once; requests made while one is waiting count as one.
    void Request();
    /// Waits for a checkpoint in progress to end, then checkpoints `db`'s log on the calling thread: for a
    /// writer that commits faster than the thread's checkpoints can follow, whose log would never be
    /// wholly copied and so never start over.
    void CheckpointNow(sqlite3* db);

private:
    WalCheckpointer(sqlite3* db, std::string logName);
    void Run();

    sqlite3* mDb;
    std::string mLogName;
    std::mutex mMutex;
    std::mutex mCheckpointing; // held while either connection checkpoints
    std::condition_variable mWake;
    bool mRequested = false;
    bool mStopping = false;
    bool mFailing = false; // the last checkpoint failed and was logged
    std::thread mThread;
};

} // namespace engine
