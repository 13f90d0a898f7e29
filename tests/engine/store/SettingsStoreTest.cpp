/*
 * Exercises a key-value settings store kept in an SQLite file: typed reads, what a commit writes
 * and when, and what survives a refused write, a damaged file or a killed process. The fixture
 * opens a store in a temporary directory, and its tests reach the file by closing and reopening
 * that store. A second, plain SQLite connection stands in for the outside world: it holds the
 * write lock, plants bad rows and reads what really landed on disk. Tests that limit or kill a
 * process do so in a forked child that reports over a pipe; the fixture's store is closed before
 * the fork, because an SQLite connection must not be carried across one.
 */
#include "engine/store/SettingsStore.h"

#include "engine/base/Log.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::SettingsStore;

// A plain SQLite connection to the store's file, for what the store itself must not be trusted with.
class RawDatabase {
public:
    explicit RawDatabase(const std::string& path) {
        // Without SQLITE_OPEN_CREATE a missing file fails this check instead of quietly becoming a
        // new, empty database.
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~RawDatabase() { sqlite3_close_v2(mDb); }
    // A copy would close the same handle a second time.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error != nullptr ? error : "");
        // SQLite allocates the message, so it goes back through sqlite3_free, which accepts the
        // null left by a successful call.
        sqlite3_free(error);
    }
    // The first column of the first row, as text.
    std::string Query(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(mDb, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        std::string result;
        // A failed prepare leaves the statement null. That case, a query without rows and an SQL
        // NULL all yield "".
        if (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // Copied before the finalize below, which ends the life of the text SQLite returned.
            result = text != nullptr ? text : "";
        }
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* mDb = nullptr;
};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes, std::streamoff offset = 0) {
    // Opening for both reading and writing keeps the existing content, so a write at an offset
    // replaces only those bytes. That mode fails on a file that does not exist, hence the second,
    // write-only open that creates it.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) {
        out.open(path, std::ios::binary | std::ios::out);
    }
    out.seekp(offset);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same seed gives the same bytes on every run, so a failure with damaged content can be
// repeated.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        mStore = SettingsStore::Open(mPath);
        ASSERT_NE(mStore, nullptr);
    }
    // Closes the store (committing) and opens the file again.
    void Reopen() {
        // The old store must be gone before the new one opens; assigning directly would open the
        // second while the first still held the file.
        mStore.reset();
        mStore = SettingsStore::Open(mPath);
        ASSERT_NE(mStore, nullptr);
    }

    // Declaration order matters: the path is built from the directory, and members are destroyed
    // in reverse, so the store closes before its directory object goes.
    testsupport::TempDir mDir;
    std::string mPath = mDir.File("settings.db");
    std::unique_ptr<SettingsStore> mStore;
};

TEST_F(SettingsStoreTest, ReadsTypedValuesAndDefaultsForMissingOrMistypedKeys) {
    mStore->SetInt("int", 7);
    mStore->SetFloat("float", 2.5f);
    mStore->SetString("string", "text");
    mStore->SetInt("retyped", 3);
    // The second write replaces the type along with the value, so the integer 3 must no longer be
    // readable.
    mStore->SetString("retyped", "now a string");

    using Type = SettingsStore::ValueType;
    struct Case {
        const char* key;
        Type type;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // -1 / -1.5f / "fb" are the fallbacks passed in; a key of another type must yield them, not a conversion.
    // clang-format off
    const std::vector<Case> cases = {
        {"int",     Type::Int,    7,  -1.5f, "fb"},
        {"float",   Type::Float,  -1, 2.5f,  "fb"},
        {"string",  Type::String, -1, -1.5f, "text"},
        {"retyped", Type::String, -1, -1.5f, "now a string"},
        {"missing", Type::None,   -1, -1.5f, "fb"},
    };
    // clang-format on
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before reopening" : "after reopening");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(mStore->GetInt(c.key, -1), c.asInt);
            EXPECT_EQ(mStore->GetFloat(c.key, -1.5f), c.asFloat);
            EXPECT_EQ(mStore->GetString(c.key, "fb"), c.asString);
            // Without a fallback argument a miss yields 0, 0.0f or "". The table's fallback values
            // double as markers for a miss: for "float", asInt is -1, so GetInt("float") must give
            // 0. No case may therefore store -1, -1.5f or "fb" as its real value.
            EXPECT_EQ(mStore->GetInt(c.key), c.asInt == -1 ? 0 : c.asInt);
            EXPECT_EQ(mStore->GetFloat(c.key), c.asFloat == -1.5f ? 0.0f : c.asFloat);
            EXPECT_EQ(mStore->GetString(c.key), c.asString == "fb" ? "" : c.asString);
            EXPECT_EQ(mStore->HasKey(c.key), c.type != Type::None);
            EXPECT_EQ(mStore->TypeOf(c.key), c.type);
        }
        // Nothing in this test calls Commit, so the second pass finds the values only if closing
        // the store wrote them.
        Reopen();
    }
}

TEST_F(SettingsStoreTest, ValuesRoundTripExactlyThroughTheFile) {
    // Used as both key and value: spliced into a statement instead of bound, its quote would end
    // the literal and the rest would run as SQL.
    const std::string quoted = "it's a \"quoted\" value'); DROP TABLE settings; --";
    std::string large;
    while (large.size() < 3072) {
        // Each piece carries its own offset, so no two are alike and a lost or swapped stretch
        // would show in the comparison.
        large += "ball " + std::to_string(large.size()) + " at 1.443&-0.264&5.2, ";
    }
    // The length is explicit because a plain literal would stop at the NUL: 6 characters, the NUL
    // and 5 more make 12.
    const std::string withNul("before\0after", 12);
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negativeZero", -0.0f},
        {"max", FLT_MAX},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minusInfinity", -std::numeric_limits<float>::infinity()},
    };

    mStore->SetString(quoted, quoted);
    mStore->SetString("large", large);
    mStore->SetString(withNul, withNul);
    mStore->SetString("", "empty key");
    mStore->SetString("empty", "");
    mStore->SetInt("min", INT_MIN);
    mStore->SetInt("max", INT_MAX);
    for (const auto& [key, value] : floats) {
        // The prefix keeps the float "max" apart from the integer "max" above, which it would
        // otherwise replace.
        mStore->SetFloat("f." + key, value);
    }
    ASSERT_TRUE(mStore->Commit());
    Reopen();

    EXPECT_EQ(mStore->GetString(quoted), quoted);
    EXPECT_EQ(mStore->GetString("large"), large);
    EXPECT_EQ(mStore->GetString(withNul), withNul);
    EXPECT_FALSE(mStore->HasKey("before")); // the key was not cut at its NUL
    EXPECT_EQ(mStore->GetString(""), "empty key");
    EXPECT_TRUE(mStore->HasKey("empty"));
    // The non-empty fallback tells a stored empty string from a missing key.
    EXPECT_EQ(mStore->GetString("empty", "fb"), "");
    EXPECT_EQ(mStore->GetInt("min"), INT_MIN);
    EXPECT_EQ(mStore->GetInt("max"), INT_MAX);
    for (const auto& [key, value] : floats) {
        SCOPED_TRACE(key);
        // Compared bit by bit because -0.0f == 0.0f would hide a lost sign. The fallback 1.0f
        // equals none of the stored values, so a missing key cannot pass.
        EXPECT_EQ(std::bit_cast<uint32_t>(mStore->GetFloat("f." + key, 1.0f)),
                  std::bit_cast<uint32_t>(value));
    }
}

TEST_F(SettingsStoreTest, RefusesNaNAndKeepsTheOldValue) {
    mStore->SetFloat("speed", 1.5f);
    // Committed first, so that the check for pending changes below sees only what the NaN writes
    // leave behind.
    ASSERT_TRUE(mStore->Commit());
    testsupport::LogCapture warnings;
    mStore->SetFloat("speed", std::nanf(""));
    mStore->SetFloat("fresh", std::nanf(""));
    EXPECT_EQ(mStore->GetFloat("speed"), 1.5f);
    EXPECT_FALSE(mStore->HasKey("fresh"));
    // A refused value must not be queued either: SQLite turns a bound NaN into NULL, which would
    // not come back as a float.
    EXPECT_FALSE(mStore->HasPendingChanges());
    for (const char* key : {"speed", "fresh"}) {
        EXPECT_TRUE(warnings.Contains("NaN not stored under key \"" + std::string(key) + "\"")) << key;
    }
}

TEST_F(SettingsStoreTest, DeletesAreCommittedLikeWrites) {
    mStore->SetInt("a", 1);
    mStore->SetInt("b", 2);
    mStore->SetInt("c", 3);
    ASSERT_TRUE(mStore->Commit());

    mStore->DeleteKey("b");
    mStore->DeleteKey("never there");
    mStore->SetInt("c", 30);
    mStore->DeleteKey("c"); // the later change of a frame wins
    mStore->DeleteKey("a");
    // The reverse order of "c": a delete followed by a write must leave the new value, 10, and not
    // lose the key.
    mStore->SetInt("a", 10);
    EXPECT_FALSE(mStore->HasKey("b"));
    EXPECT_FALSE(mStore->HasKey("c"));
    Reopen();
    EXPECT_EQ(mStore->GetInt("a"), 10);
    EXPECT_FALSE(mStore->HasKey("b"));
    EXPECT_FALSE(mStore->HasKey("c"));

    // A write after DeleteAll must survive it, even though both go out in the same commit.
    mStore->DeleteAll();
    mStore->SetString("after", "kept");
    EXPECT_FALSE(mStore->HasKey("a"));
    Reopen();
    EXPECT_FALSE(mStore->HasKey("a"));
    EXPECT_EQ(mStore->GetString("after"), "kept");
    // Counts rows in the file itself, so a deleted key that the store merely hid would still be
    // noticed. Only "after" should be left.
    EXPECT_EQ(RawDatabase(mPath).Query("SELECT count(*) FROM settings"), "1");
}

TEST_F(SettingsStoreTest, CommitWithNothingPendingTouchesNoFile) {
    mStore->SetInt("balance", 100);
    mStore->SetFloat("marquee", 3.0f);
    ASSERT_TRUE(mStore->Commit());
    EXPECT_FALSE(mStore->HasPendingChanges());

    // Another connection holds the write lock: any write attempt of the store would fail on it.
    RawDatabase other(mPath);
    other.Exec("BEGIN IMMEDIATE");
    struct stat before {};
    // Taken after the lock, so nothing the other connection does to get it can count as a change.
    // The "-wal" file is SQLite's write-ahead log, where a commit puts its pages first.
    ASSERT_EQ(stat((mPath + "-wal").c_str(), &before), 0);

    mStore->SetInt("balance", 100); // the save timer rewrites unchanged balances every second
    mStore->SetFloat("marquee", 3.0f);
    mStore->DeleteKey("missing");
    EXPECT_FALSE(mStore->HasPendingChanges());
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_TRUE(mStore->Commit());
    }
    struct stat after {};
    ASSERT_EQ(stat((mPath + "-wal").c_str(), &after), 0);
    // Size alone would not do: SQLite can reuse a log from its start, which changes the content
    // without growing the file. The modification time catches that.
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    other.Exec("ROLLBACK");
}

TEST_F(SettingsStoreTest, FailedCommitKeepsChangesForTheNextOne) {
    mStore->SetInt("kept", 1);
    ASSERT_TRUE(mStore->Commit());
    {
        RawDatabase other(mPath);
        other.Exec("BEGIN IMMEDIATE");
        testsupport::LogCapture errors;
        // One write and one delete are left pending together, so the later commit has to carry
        // both kinds of change.
        mStore->SetInt("balance", 250);
        mStore->DeleteKey("kept");
        EXPECT_FALSE(mStore->Commit());
        EXPECT_FALSE(mStore->Commit());
        EXPECT_EQ(errors.Errors().size(), 1u); // a lasting failure is not logged every frame
        EXPECT_TRUE(errors.Contains(mPath));
        EXPECT_TRUE(mStore->HasPendingChanges());
        // Reads must show the pending value even though the file still lacks it.
        EXPECT_EQ(mStore->GetInt("balance"), 250);
        other.Exec("ROLLBACK");
    }
    // Nothing is set again before this call, so success here has to come from the changes kept
    // after the two failures.
    EXPECT_TRUE(mStore->Commit());
    EXPECT_FALSE(mStore->HasPendingChanges());
    mStore.reset();

    RawDatabase check(mPath);
    EXPECT_EQ(check.Query("SELECT value FROM settings WHERE key = 'balance'"), "250");
    EXPECT_EQ(check.Query("SELECT count(*) FROM settings WHERE key = 'kept'"), "0");
}

// Runs `body` in a forked child and returns what it reported: "" when every check in it held. For limits
// that must not bind the test process, such as the file-size limit.
std::string RunInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) {
        return "no pipe";
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // Each side closes the pipe end it does not use; the child only writes.
        close(fds[0]);
        const std::string report = body();
        const bool sent = write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        // _exit skips static destructors, exit handlers and the flushing of stdio buffers, all of
        // which the child inherited from the test process and which must run only there.
        _exit(sent ? 0 : 1);
    }
    // While the parent held a write end, its read loop would never see the end of the pipe.
    close(fds[1]);
    std::string report;
    char chunk[256];
    // The pipe is drained before waitpid, since a report larger than the pipe's buffer would block
    // the child while the parent waited for it to exit.
    for (ssize_t n = 0; (n = read(fds[0], chunk, sizeof chunk)) > 0;) {
        report.append(chunk, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    // If fork failed, the first test stops the chain before waitpid. In every failing case the
    // added text makes the report non-empty, so a child that crashed before reporting anything
    // cannot pass for success.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        report += " (the child did not end normally)";
    }
    return report;
}

TEST_F(SettingsStoreTest, CommitRefusedByTheDiskLandsOnceTheDiskTakesItAgain) {
    mStore.reset(); // the file belongs to the child
    const std::string report = RunInChild([path = mPath] {
        std::string problems;
        // A gtest failure recorded in the child would stay in the child's memory, so failed checks
        // are gathered as text for the parent to compare with "".
        const auto check = [&](bool held, const char* what) {
            if (!held) {
                problems += std::string(what) + "; ";
            }
        };
        // Past the limit a write fails with EFBIG instead of killing the process.
        signal(SIGXFSZ, SIG_IGN);
        testsupport::LogCapture errors;
        auto store = SettingsStore::Open(path);
        if (!store) {
            return std::string("cannot open");
        }
        store->SetInt("kept", 1);
        check(store->Commit(), "first commit");

        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto walSize = std::filesystem::file_size(path + "-wal");
        const auto dbSize = std::filesystem::file_size(path);
        rlimit full = saved;
        // One page above the larger of the two files leaves no room for the 256 KiB value that
        // follows. Only the soft limit is lowered, because an unprivileged process could not raise
        // the hard one again.
        full.rlim_cur = static_cast<rlim_t>(std::max(walSize, dbSize) + 4096);
        setrlimit(RLIMIT_FSIZE, &full);

        const std::string big(256 * 1024, 'b');
        store->SetString("big", big);
        check(!store->Commit(), "commit past the file-size limit reported success");
        // This value is small, but the refused large one is still pending and goes into the same
        // commit, so that must fail too.
        store->SetInt("later", 2);
        check(!store->Commit(), "second commit past the limit reported success");
        check(store->HasPendingChanges(), "refused changes dropped");
        check(store->GetString("big") == big && store->GetInt("later") == 2, "refused changes not readable");
        check(errors.Errors().size() == 1 && errors.Contains(path), "failure not logged once with the path");

        setrlimit(RLIMIT_FSIZE, &saved);
        check(store->Commit(), "commit after the disk took writes again");
        check(!store->HasPendingChanges(), "changes still pending after the commit");
        // Closed and reopened so that the values are read back from the file and not from the
        // store's pending changes.
        store.reset();
        store = SettingsStore::Open(path);
        check(store && store->GetString("big") == big && store->GetInt("later") == 2 &&
                  store->GetInt("kept") == 1,
              "the changes did not reach the file");
        return problems;
    });
    EXPECT_EQ(report, "");
}

TEST_F(SettingsStoreTest, SkipsRowsOfUnknownTypeOrBadValueAndKeepsThem) {
    mStore->SetInt("good", 5);
    mStore.reset();
    // Each entry is the type and value columns as SQL, with tags 0 for integer, 1 for float and 2
    // for string. 1099511627776 is 2^40, too wide for a 32-bit int, and 1e300 is far above
    // FLT_MAX, about 3.4e38.
    const std::vector<std::pair<std::string, std::string>> badRows = {
        {"unknownTag", "9, 1"},          {"textTag", "'int', 1"},
        {"intAsText", "0, 'abc'"},       {"intTooWide", "0, 1099511627776"},
        {"intAsReal", "0, 1.5"},         {"floatAsText", "1, 'x'"},
        {"floatOutOfRange", "1, 1e300"}, {"stringAsBlob", "2, x'00ff'"},
        {"nullValue", "2, NULL"},
    };
    {
        RawDatabase raw(mPath);
        for (const auto& [key, typeAndValue] : badRows) {
            raw.Exec("INSERT INTO settings (key, type, value) VALUES ('" + key + "', " + typeAndValue + ")");
        }
    }

    // The capture has to exist before Open, because the warnings are given while the rows are
    // loaded.
    testsupport::LogCapture warnings;
    mStore = SettingsStore::Open(mPath);
    ASSERT_NE(mStore, nullptr);
    EXPECT_EQ(mStore->GetInt("good"), 5);
    EXPECT_EQ(warnings.Warnings().size(), badRows.size());
    for (const auto& [key, typeAndValue] : badRows) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(mStore->HasKey(key));
        EXPECT_TRUE(warnings.Contains("\"" + key + "\""));
    }

    // Writing other keys leaves the skipped rows in the file.
    mStore->SetInt("other", 1);
    mStore.reset();
    // The nine skipped rows plus "good" and "other" make 11.
    EXPECT_EQ(RawDatabase(mPath).Query("SELECT count(*) FROM settings"), std::to_string(badRows.size() + 2));
}

TEST(SettingsStoreOpenTest, RefusesAFileThatIsNotAnIntactDatabaseAndLeavesItAlone) {
    testsupport::TempDir dir;
    const std::string garbage = dir.File("garbage.db");
    WriteBytes(garbage, RandomBytes(8192, 1));

    // A real store file whose table pages are overwritten after the header.
    const std::string corrupt = dir.File("corrupt.db");
    {
        // The scope closes the store, so its content is in the main file and no connection is open
        // when the bytes are overwritten.
        auto store = SettingsStore::Open(corrupt);
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 200; ++i) {
            store->SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    // More than three pages guarantees that the two pages written at offset 4096, up to byte
    // 12288, replace existing content and do not extend the file. The first page, with the SQLite
    // header, stays whole, so the file still looks like a database.
    ASSERT_GT(std::filesystem::file_size(corrupt), 3u * 4096u);
    WriteBytes(corrupt, RandomBytes(2 * 4096, 2), 4096);

    for (const std::string& path : {garbage, corrupt}) {
        SCOPED_TRACE(path);
        // Read before Open, so the comparison below shows any attempt to repair, reset or recreate
        // the file.
        const std::string bytes = ReadBytes(path);
        testsupport::LogCapture errors;
        EXPECT_EQ(SettingsStore::Open(path), nullptr);
        EXPECT_TRUE(errors.Contains(path));
        EXPECT_EQ(ReadBytes(path), bytes);
    }
}

TEST(SettingsStoreOpenTest, RefusesAPathWhereNoFileCanBeCreated) {
    testsupport::TempDir dir;
    WriteBytes(dir.File("plain-file"), "not a directory");
    // The first path would need a plain file to act as a directory, and the second lies in a
    // directory that was never made.
    for (const std::string& path :
         {dir.File("plain-file/settings.db"), dir.File("missing/settings.db"), dir.Str(), std::string()}) {
        SCOPED_TRACE(path);
        testsupport::LogCapture errors;
        EXPECT_EQ(SettingsStore::Open(path), nullptr);
        EXPECT_EQ(errors.Errors().size(), 1u);
    }
}

TEST(SettingsStoreOpenTest, RefusesAnUnwritableDirectory) {
    testsupport::TempDir dir;
    const std::filesystem::path locked = dir.Path() / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root may write whatever the mode bits say, so Open would succeed and the expectations below
    // would not apply.
    if (access(locked.c_str(), W_OK) == 0) {
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "permissions do not bind this user (root)";
    }
    testsupport::LogCapture errors;
    EXPECT_EQ(SettingsStore::Open((locked / "settings.db").string()), nullptr);
    EXPECT_TRUE(errors.Contains("settings.db"));
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST(SettingsStoreOpenTest, InMemoryStoreWorksWithoutAFile) {
    auto store = SettingsStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Path(), "");
    store->SetInt("a", 1);
    store->SetString("b", "two");
    // With no file behind it, a commit must still succeed and clear the pending state.
    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetString("b"), "two");
}

// ---- Crash safety ---------------------------------------------------------------------------------------

constexpr int kFrameKeys = 20;

// The text depends on the frame number alone, so the parent can rebuild what the child stored.
// Frame 7 gives 16-byte pieces, and 192 of them fill 3072 bytes exactly; frame 12 gives 17-byte
// pieces, and the 181st overshoots to 3077, so the resize cuts 5.
std::string FrameText(int frame) {
    std::string text;
    while (text.size() < 3072) {
        text += "frame " + std::to_string(frame) + " 'state';";
    }
    text.resize(3072);
    return text;
}

// The child's life: commit one frame after another, reporting each on the pipe, until it is killed.
[[noreturn]] void CommitFramesForever(const std::string& path, int firstFrame, int progressFd) {
    auto store = SettingsStore::Open(path);
    if (!store) {
        // The exit codes 2, 3 and 4 tell a failed open, commit and report apart; the parent prints
        // the code when the child ends by itself.
        _exit(2);
    }
    for (int frame = firstFrame;; ++frame) {
        // All keys and the text get the same frame number within one commit, so any mixture found
        // later means a commit was split.
        for (int i = 0; i < kFrameKeys; ++i) {
            store->SetInt("frame." + std::to_string(i), frame);
        }
        store->SetString("frame.text", FrameText(frame));
        if (!store->Commit()) {
            _exit(3);
        }
        // Reported only after the commit returned, so the store must still hold at least this
        // frame after a kill.
        if (write(progressFd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) {
            _exit(4);
        }
    }
}

// Kills and reaps the child when a failed assertion leaves the test early.
struct ChildGuard {
    pid_t pid;
    ~ChildGuard() {
        // The test matters beyond the reaped case: kill with 0 would signal the caller's whole
        // process group, and with -1 every process it may signal.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST_F(SettingsStoreTest, ProcessKilledWhileCommittingLeavesOneWholeFrame) {
    mStore.reset(); // the file belongs to the child while it runs
    constexpr int kRounds = 8;
    constexpr int kFramesPerRound = 20;
    // A varying pause before each kill spreads the kills over every step of the commit.
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> killDelayUs(0, 999);
    int storedFrame = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Numbering continues from what the last round stored, so a value left over from an
        // earlier round can never match the new frame.
        const int firstFrame = storedFrame + 1;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            CommitFramesForever(mPath, firstFrame, fds[1]);
        }
        // With the parent's write end closed, the child's death ends the pipe and readProgress
        // returns false.
        close(fds[1]);
        ChildGuard child{pid};

        // Reads progress reports; returns false on end of pipe or after 5 s of silence.
        int lastReported = 0;
        std::string buffer;
        auto readProgress = [&](int timeoutMs) {
            pollfd pfd{fds[0], POLLIN, 0};
            if (poll(&pfd, 1, timeoutMs) <= 0) {
                return false;
            }
            char chunk[256];
            const ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n <= 0) {
                return false;
            }
            buffer.append(chunk, static_cast<size_t>(n));
            // A read may bring several reports or part of one. Whole integers are taken off the
            // front, the last one winning, and leftover bytes wait for the next read.
            while (buffer.size() >= sizeof(int)) {
                std::memcpy(&lastReported, buffer.data(), sizeof(int));
                buffer.erase(0, sizeof(int));
            }
            return true;
        };
        // In the first round this waits for frame 21, so the kill falls into steady committing and
        // not into the opening of the store.
        while (lastReported < firstFrame + kFramesPerRound) {
            ASSERT_TRUE(readProgress(5000)) << "the child stopped committing after frame " << lastReported;
        }
        usleep(static_cast<useconds_t>(killDelayUs(generator)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Once reaped, the process id may be given to another process, so the guard must no longer
        // signal it.
        child.pid = 0;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status);
        // Reports written before the kill can still sit in the pipe. They are read with no
        // waiting, so lastReported is final before it is compared with the stored frame.
        while (readProgress(0)) {
        }
        close(fds[0]);

        // This is the first connection after the kill, so SQLite recovers the log here before it
        // checks the file.
        EXPECT_EQ(RawDatabase(mPath).Query("PRAGMA integrity_check"), "ok");
        auto store = SettingsStore::Open(mPath);
        ASSERT_NE(store, nullptr);
        storedFrame = store->GetInt("frame.0");
        // The child may have committed one frame more than it got to report.
        EXPECT_GE(storedFrame, lastReported);
        // If the last report was 25, the file may hold 25, or 26 when the kill fell between the
        // commit and its report.
        EXPECT_LE(storedFrame, lastReported + 1);
        for (int i = 1; i < kFrameKeys; ++i) {
            EXPECT_EQ(store->GetInt("frame." + std::to_string(i)), storedFrame) << "key " << i;
        }
        EXPECT_EQ(store->GetString("frame.text"), FrameText(storedFrame));
    }
}

// The "frame" value of the database file read without its log: what checkpoints have copied into it so
// far. Nothing while a checkpoint is writing the file and the copy is torn.
std::optional<int> FrameInFileAlone(const testsupport::TempDir& dir, const std::string& path) {
    const std::string copy = dir.File("alone.db");
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // copy_file refuses an existing target, so the previous copy goes first. Its log and
        // shared-memory files go too, because SQLite could apply a leftover log to the new copy.
        std::filesystem::remove(copy + suffix, ec);
    }
    if (!std::filesystem::copy_file(path, copy, ec)) {
        return std::nullopt;
    }
    sqlite3* db = nullptr;
    std::optional<int> frame;
    sqlite3_stmt* statement = nullptr;
    // The chain stops at the first failure and leaves the frame empty, so a torn copy counts as no
    // answer yet and the caller can try again.
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'frame'", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        frame = sqlite3_column_int(statement, 0);
    }
    // Both calls run on every path: finalize accepts null, and a handle must be closed even when
    // its open failed.
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return frame;
}

// Commits never checkpoint the log themselves (that would sync the disk inside a frame): a thread copies a
// long play's log into the file as it goes, and the log is started over rather than growing with every
// commit, even when the commits come back to back.
TEST_F(SettingsStoreTest, LongPlaysLogReachesTheFileAndStaysBounded) {
    // A page in the write-ahead log takes its 4096 bytes plus a 24-byte frame header.
    constexpr uintmax_t kLogPageBytes = 4096 + 24;
    std::string ball(12 * 1024, 'b'); // four pages of log a commit
    uintmax_t largestLog = 0;
    int frame = 0;
    const auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            // The added base keeps the number at eight digits, so frame 1 writes "10000001" and
            // the length never changes. The text must differ each time, as a rewrite of an equal
            // value leaves nothing to commit.
            ball.replace(0, 8, std::to_string(10000000 + frame));
            mStore->SetInt("frame", frame);
            mStore->SetString("ball", ball);
            ASSERT_TRUE(mStore->Commit());
            largestLog = std::max(largestLog, std::filesystem::file_size(mPath + "-wal"));
        }
    };
    // Past a thousand pages of log (by frame 250), well short of the limit at which a commit would
    // checkpoint after all.
    play(500);
    // Polled, because the copying runs on another thread and may lag behind the commits.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        const std::optional<int> stored = FrameInFileAlone(mDir, mPath);
        return stored && *stored >= 250;
    }));
    play(3500);
    // After 4000 frames a log that only grew would hold 16000 pages of 4120 bytes, about 65.9 MB.
    // The largest size seen must stay below half of that, about 33 MB.
    EXPECT_LT(largestLog, static_cast<uintmax_t>(frame) * 4 * kLogPageBytes / 2)
        << "the log was never started over";
    Reopen();
    // The last frame must be there as well, whether it was already in the main file or still in
    // the log at closing.
    EXPECT_EQ(mStore->GetInt("frame"), frame);
}

} // namespace
