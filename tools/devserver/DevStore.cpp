/*
 * Keeps the development server's accounts, activities, draws, notices, bindings and redemptions in
 * one SQLite database. Open must come first: it connects, refuses another program's file, creates
 * the tables and seeds a new store; after a failure mDb is null and the other calls answer empty
 * or failed. Operations on the database lock mMutex, then run their SQL through a short-lived
 * Statement, which logs errors and turns them into false. Helpers such as those ending in Locked
 * expect the lock to be held already. SetActivity and Seed write several rows in one transaction,
 * so these land together or not at all.
 */
#include "tools/devserver/DevStore.h"

#include "engine/base/Log.h"
#include "engine/base/Uuid.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>

namespace devserver {
namespace {

// A wait for a lock held by another process on the same file (a second server) before a step fails.
constexpr int kBusyTimeoutMs = 2000;

// The prize of an account's n-th draw in an activity is kPrizes[n % size]: a person trying the activity
// page sees every balance credited once in three draws.
struct Prize {
    const char* code;
    int value;
};
constexpr std::array<Prize, 3> kPrizes = {{{"02", 100}, {"04", 500}, {"05", 50}}};

// Draw numbers are the row ids, zero-padded so that they read like ticket numbers.
constexpr int kDrawNumberDigits = 6;

// 24LL makes the product 64-bit: a day is 86,400,000 ms, and the 30 days Seed asks for,
// 2,592,000,000 ms, would not fit a 32-bit int.
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// Runs at each Open. IF NOT EXISTS leaves a filled table as it is, so a column added here does not
// reach existing files. The ON CONFLICT clauses of Login and DevStore::Bind need UNIQUE (appId,
// deviceId) and PRIMARY KEY (accountId, type). The inserts into accounts, activities and bindings
// name no columns, so their values must follow the column order here.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS accounts (
    accountId TEXT PRIMARY KEY NOT NULL, appId TEXT NOT NULL, deviceId TEXT NOT NULL, platform TEXT NOT NULL,
    appsflyerId TEXT NOT NULL, nonOrganic INTEGER NOT NULL, createdMs INTEGER NOT NULL, UNIQUE (appId, deviceId));
CREATE TABLE IF NOT EXISTS activities (
    activityId TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, beginMs INTEGER NOT NULL, endMs INTEGER NOT NULL,
    targetValue INTEGER NOT NULL, targetRepeatTimes INTEGER NOT NULL, tips TEXT NOT NULL, urlPath TEXT NOT NULL,
    isCurrent INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS draws (
    id INTEGER PRIMARY KEY, accountId TEXT NOT NULL, activityId TEXT NOT NULL, obtainingMethod TEXT NOT NULL,
    prizeCode TEXT NOT NULL, prizeValue INTEGER NOT NULL, claimed INTEGER NOT NULL, createdMs INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS drawsByAccount ON draws (accountId, activityId);
CREATE TABLE IF NOT EXISTS notices (id INTEGER PRIMARY KEY, content TEXT NOT NULL, avatar INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS bindings (
    accountId TEXT NOT NULL, type TEXT NOT NULL, appId TEXT NOT NULL, userId TEXT NOT NULL,
    boundDevice TEXT NOT NULL, updatedMs INTEGER NOT NULL, PRIMARY KEY (accountId, type));
CREATE TABLE IF NOT EXISTS redemptions (
    id INTEGER PRIMARY KEY, type INTEGER NOT NULL, value REAL NOT NULL, total REAL NOT NULL,
    dollar INTEGER NOT NULL, createdMs INTEGER NOT NULL);
)sql";

// Column 8, isCurrent, marks the activity set last; ActivityFrom reads the columns before it.
constexpr const char* kActivitySelect =
    "SELECT activityId, name, beginMs, endMs, targetValue, targetRepeatTimes, "
    "tips, urlPath, isCurrent FROM activities ";

// A prepared statement that finalizes itself. Texts are bound as transient copies, so a binding never
// outlives the string it came from.
class Statement {
public:
    // When the SQL cannot be compiled mStatement stays null; Bind then does nothing and Row and
    // Run answer false, so callers can chain the calls and test only the last one.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &mStatement, nullptr) != SQLITE_OK) {
            engine::Log::Error(std::string("devserver store: cannot prepare a statement: ") +
                               sqlite3_errmsg(db));
            sqlite3_finalize(mStatement);
            mStatement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(mStatement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the columns read back count from 0. An empty view may hold a
    // null pointer, which SQLite would bind as NULL and the NOT NULL columns would refuse; ""
    // keeps it an empty text.
    Statement& Bind(int index, std::string_view text) {
        if (mStatement != nullptr) {
            sqlite3_bind_text64(mStatement, index, text.data() != nullptr ? text.data() : "", text.size(),
                                SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        if (mStatement != nullptr) {
            sqlite3_bind_int64(mStatement, index, value);
        }
        return *this;
    }
    // Without this overload an int argument would be ambiguous, as it converts equally well to
    // std::int64_t and to double.
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& Bind(int index, double value) {
        if (mStatement != nullptr) {
            sqlite3_bind_double(mStatement, index, value);
        }
        return *this;
    }

    /// Advances to the next row; false at the end or on an error (logged).
    bool Row() {
        if (mStatement == nullptr) {
            return false;
        }
        const int rc = sqlite3_step(mStatement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            engine::Log::Error(std::string("devserver store: a statement failed: ") +
                               sqlite3_errmsg(sqlite3_db_handle(mStatement)));
        }
        return rc == SQLITE_ROW;
    }
    /// Runs a statement that returns no rows; false on an error (logged).
    bool Run() {
        if (mStatement == nullptr) {
            return false;
        }
        const int rc = sqlite3_step(mStatement);
        if (rc != SQLITE_DONE) {
            engine::Log::Error(std::string("devserver store: a statement failed: ") +
                               sqlite3_errmsg(sqlite3_db_handle(mStatement)));
        }
        return rc == SQLITE_DONE;
    }

    // Needs a row, like the other readers: call it only after Row answered true. The text is
    // fetched before its length because sqlite3_column_text may convert the value. A NULL column
    // gives an empty string.
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column));
        return text != nullptr
                   ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(mStatement, column)))
                   : std::string();
    }
    std::int64_t Int64(int column) const { return sqlite3_column_int64(mStatement, column); }
    int Int(int column) const { return sqlite3_column_int(mStatement, column); }
    double Real(int column) const { return sqlite3_column_double(mStatement, column); }

private:
    sqlite3_stmt* mStatement = nullptr;
};

// The digits are a minimum width: id 7 becomes "000007", and 1234567 keeps its seven digits.
// DrawId turns the text back into the id.
std::string DrawNumber(std::int64_t id) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", kDrawNumberDigits, static_cast<long long>(id));
    return text;
}

// The row id a draw number names, or nothing when it is not one of ours.
std::optional<std::int64_t> DrawId(const std::string& number) {
    // Eighteen digits reach at most 999,999,999,999,999,999, which a signed 64-bit integer holds,
    // so the loop below cannot overflow.
    if (number.empty() || number.size() > 18) {
        return std::nullopt;
    }
    std::int64_t id = 0;
    for (char c : number) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        id = id * 10 + (c - '0');
    }
    return id;
}

// A page path of this server: "/" and a name, never "//host" (which a browser reads as another host).
bool IsLocalPath(const std::string& path) {
    // A lone "/" is refused for want of a name, and a backslash after the first slash because
    // browsers read it like a second slash.
    if (path.size() < 2 || path[0] != '/' || path[1] == '/' || path[1] == '\\') {
        return false;
    }
    for (unsigned char c : path) {
        if (c <= ' ' || c >= 0x7f) {
            return false;
        }
    }
    return true;
}

Activity ActivityFrom(const Statement& row) {
    Activity activity;
    activity.activityId = row.Text(0);
    activity.name = row.Text(1);
    activity.beginMs = row.Int64(2);
    activity.endMs = row.Int64(3);
    activity.targetValue = row.Int(4);
    activity.targetRepeatTimes = row.Int(5);
    activity.tips = row.Text(6);
    activity.urlPath = row.Text(7);
    return activity;
}

// Expects the columns id, activityId, prizeCode, prizeValue and claimed in this order, as
// DrawsLocked and Claim select them.
Draw DrawFrom(const Statement& row) {
    Draw draw;
    draw.number = DrawNumber(row.Int64(0));
    draw.activityId = row.Text(1);
    draw.prizeCode = row.Text(2);
    draw.prizeValue = row.Int(3);
    draw.claimed = row.Int(4) != 0;
    return draw;
}

} // namespace

DevStore::~DevStore() {
    sqlite3_close(mDb);
}

// May be called again: the earlier connection is closed first, and a store in memory is lost with
// it. Each way of failing closes the handle and sets mDb to null, the state the other methods test
// for.
bool DevStore::Open(const std::string& path) {
    std::lock_guard lock(mMutex);
    sqlite3_close(mDb);
    mDb = nullptr;
    const std::string name = path.empty() ? ":memory:" : path;
    if (sqlite3_open_v2(name.c_str(), &mDb,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        engine::Log::Error("devserver store: cannot open " + name + ": " +
                           (mDb != nullptr ? sqlite3_errmsg(mDb) : "out of memory"));
        sqlite3_close(mDb);
        mDb = nullptr;
        return false;
    }
    // Set before the first query, so that the ownership check already waits for another process's
    // lock.
    sqlite3_busy_timeout(mDb, kBusyTimeoutMs);
    // The store sits beside the game's own SQLite files: a file of another program is refused untouched.
    if (!IsOwnOrEmpty()) {
        engine::Log::Error("devserver store: " + name + " holds another program's data; give another file");
        sqlite3_close(mDb);
        mDb = nullptr;
        return false;
    }
    // WAL lets other connections read while one writes; a database in memory cannot use it.
    // Switching changes the file, so it comes after the ownership check. A failure is only logged,
    // and opening goes on.
    if (!path.empty()) {
        Execute("PRAGMA journal_mode=WAL");
    }
    if (!CreateSchema() || !Seed()) {
        engine::Log::Error("devserver store: " + name + " is not a store this server can use");
        sqlite3_close(mDb);
        mDb = nullptr;
        return false;
    }
    return true;
}

bool DevStore::IsOpen() const {
    std::lock_guard lock(mMutex);
    return mDb != nullptr;
}

std::int64_t DevStore::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool DevStore::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(mDb, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        engine::Log::Error(std::string("devserver store: ") +
                           (error != nullptr ? error : "a statement failed"));
        sqlite3_free(error);
        return false;
    }
    return true;
}

// The first count is of tables, the second of those named meta, since count skips the NULL that
// CASE gives for other names. A new file gives 0 and 0, a complete store 7 and 1, and both pass;
// two tables without a meta give 2 and 0 and are refused. A file that is no database fails the
// query and is refused too.
bool DevStore::IsOwnOrEmpty() {
    Statement tables(mDb, "SELECT count(*), count(CASE WHEN name = 'meta' THEN 1 END) FROM sqlite_master "
                          "WHERE type = 'table'");
    return tables.Row() && (tables.Int(0) == 0 || tables.Int(1) == 1);
}

bool DevStore::CreateSchema() {
    return Execute(kSchema);
}

// A store is seeded once, when it is new: notices cleared by a person stay cleared after a restart.
bool DevStore::Seed() {
    {
        Statement seeded(mDb, "SELECT value FROM meta WHERE key = 'seeded'");
        if (seeded.Row()) {
            return true;
        }
    }
    const std::int64_t now = NowMs();
    // The seeded mark goes in together with the data: were it stored alone and the program
    // stopped, the next start would take the store as complete and never add the rest.
    if (!Execute("BEGIN")) {
        return false;
    }
    bool ok = Statement(mDb, "INSERT INTO meta (key, value) VALUES ('seeded', ?)").Bind(1, now).Run();
    // Nine columns in table order, the last one marking this activity as current. It runs for 30
    // days from the seeding, not from each start, and allows an account three draws, one for each
    // entry of kPrizes.
    ok = ok && Statement(mDb, "INSERT INTO activities VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)")
                   .Bind(1, std::string_view("zodiac-lucky-draw"))
                   .Bind(2, std::string_view("Zodiac Lucky Draw"))
                   .Bind(3, now)
                   .Bind(4, now + 30 * kDayMs)
                   .Bind(5, 100)
                   .Bind(6, 3)
                   .Bind(7, std::string_view("Drop 100 balls to win a lucky draw!"))
                   .Bind(8, std::string_view("/activity.html"))
                   .Run();
    constexpr std::array<std::pair<const char*, int>, 4> kNotices = {{
        {"Lucky player <color=#FFD84A>Mia</color> just won <color=#7CFC9A>$25.00</color>!", 1},
        {"<color=#FFD84A>Leo</color> collected all twelve signs and took home <size=30>5,000 GC</size>", 2},
        {"Jackpot! <color=#FFD84A>Ava</color> hit three of a kind for <color=#7CFC9A>$10.00</color>", 3},
        {"<color=#FFD84A>Kai</color> just redeemed 100,000 lottery points for <color=#7CFC9A>$10.00</color>",
         4},
    }};
    for (const auto& [content, avatar] : kNotices) {
        ok = ok && Statement(mDb, "INSERT INTO notices (content, avatar) VALUES (?, ?)")
                       .Bind(1, std::string_view(content))
                       .Bind(2, avatar)
                       .Run();
    }
    // Undoes the mark as well, so a later Open seeds again.
    if (!ok) {
        Execute("ROLLBACK");
        return false;
    }
    return Execute("COMMIT");
}

// Inserts or updates first, then reads the id back: on a conflict the new UUID is dropped and the
// existing accountId stays. createdMs is not in the update list, so it keeps the time of the first
// login.
std::optional<std::string> DevStore::Login(const std::string& appId, const std::string& deviceId,
                                           const std::string& platform, const std::string& appsflyerId,
                                           bool nonOrganic) {
    std::lock_guard lock(mMutex);
    if (mDb == nullptr) {
        return std::nullopt;
    }
    // A new account's id is only used when the app and device have none yet.
    const bool stored =
        Statement(mDb,
                  "INSERT INTO accounts VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (appId, deviceId) DO UPDATE "
                  "SET platform = excluded.platform, appsflyerId = excluded.appsflyerId, "
                  "nonOrganic = excluded.nonOrganic")
            .Bind(1, engine::NewUuid())
            .Bind(2, appId)
            .Bind(3, deviceId)
            .Bind(4, platform)
            .Bind(5, appsflyerId)
            .Bind(6, nonOrganic ? 1 : 0)
            .Bind(7, NowMs())
            .Run();
    if (!stored) {
        return std::nullopt;
    }
    Statement find(mDb, "SELECT accountId FROM accounts WHERE appId = ? AND deviceId = ?");
    find.Bind(1, appId).Bind(2, deviceId);
    if (!find.Row()) {
        return std::nullopt;
    }
    return find.Text(0);
}

std::optional<std::string> DevStore::FindAccount(const std::string& appId,
                                                 const std::string& deviceId) const {
    std::lock_guard lock(mMutex);
    if (mDb == nullptr) {
        return std::nullopt;
    }
    Statement find(mDb, "SELECT accountId FROM accounts WHERE appId = ? AND deviceId = ?");
    find.Bind(1, appId).Bind(2, deviceId);
    if (!find.Row()) {
        return std::nullopt;
    }
    return find.Text(0);
}

bool DevStore::HasAccount(const std::string& accountId) const {
    std::lock_guard lock(mMutex);
    if (mDb == nullptr) {
        return false;
    }
    Statement find(mDb, "SELECT 1 FROM accounts WHERE accountId = ?");
    find.Bind(1, accountId);
    return find.Row();
}

AccountCheck DevStore::CheckAccount(const std::string& appId, const std::string& accountId,
                                    const std::string& deviceId) const {
    std::lock_guard lock(mMutex);
    return CheckAccountLocked(appId, accountId, deviceId);
}

// The caller holds mMutex, as AddDraw does. An empty id is Anonymous even without an open store;
// an id that is not stored is Unknown. A stored id must match in both app and device: the right
// app on another device is Foreign.
AccountCheck DevStore::CheckAccountLocked(const std::string& appId, const std::string& accountId,
                                          const std::string& deviceId) const {
    if (accountId.empty()) {
        return AccountCheck::Anonymous;
    }
    if (mDb == nullptr) {
        return AccountCheck::Unknown;
    }
    Statement find(mDb, "SELECT appId, deviceId FROM accounts WHERE accountId = ?");
    find.Bind(1, accountId);
    if (!find.Row()) {
        return AccountCheck::Unknown;
    }
    return find.Text(0) == appId && find.Text(1) == deviceId ? AccountCheck::Known : AccountCheck::Foreign;
}

// Checks the values before touching the store and reports the first problem it finds. Equal begin
// and end times are refused, as the running window would be empty; a draw limit of 0 is accepted
// and makes AddDraw refuse the first draw.
bool DevStore::SetActivity(const Activity& activity) {
    std::string problem;
    if (activity.activityId.empty()) {
        problem = "it has no id";
    } else if (activity.endMs <= activity.beginMs) {
        problem = "it ends before it begins";
    } else if (activity.targetValue < 1) {
        problem = "its draw target is below 1";
    } else if (activity.targetRepeatTimes < 0) {
        problem = "its draw limit is negative";
    } else if (!IsLocalPath(activity.urlPath)) {
        problem = "its page \"" + activity.urlPath + "\" is not a path of this server";
    }
    if (!problem.empty()) {
        engine::Log::Warning("devserver: activity \"" + activity.activityId + "\" refused: " + problem);
        return false;
    }
    std::lock_guard lock(mMutex);
    if (mDb == nullptr || !Execute("BEGIN")) {
        return false;
    }
    // Clears the old mark before setting the new one, so that one row at most is current;
    // ReadActivity reads a single row. The transaction keeps the former activity in place if the
    // insert fails.
    bool ok = Statement(mDb, "UPDATE activities SET isCurrent = 0").Run();
    // An id that is already stored is updated in place and its draws still count: after three
    // draws under a limit of 3, setting the same id with a limit of 5 leaves the account two more.
    ok = ok &&
         Statement(mDb, "INSERT INTO activities VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1) ON CONFLICT (activityId) "
                        "DO UPDATE SET name = excluded.name, beginMs = excluded.beginMs, endMs = "
                        "excluded.endMs, targetValue = excluded.targetValue, targetRepeatTimes = "
                        "excluded.targetRepeatTimes, tips = excluded.tips, urlPath = excluded.urlPath, "
                        "isCurrent = 1")
             .Bind(1, activity.activityId)
             .Bind(2, activity.name)
             .Bind(3, activity.beginMs)
             .Bind(4, activity.endMs)
             .Bind(5, activity.targetValue)
             .Bind(6, activity.targetRepeatTimes)
             .Bind(7, activity.tips)
             .Bind(8, activity.urlPath)
             .Run();
    if (!ok) {
        Execute("ROLLBACK");
        return false;
    }
    return Execute("COMMIT");
}

// Only takes the mark away. The row stays, so a later draw is refused as NotRunning and not as
// UnknownActivity, and the draws made are kept.
void DevStore::ClearActivity() {
    std::lock_guard lock(mMutex);
    if (mDb != nullptr) {
        Statement(mDb, "UPDATE activities SET isCurrent = 0").Run();
    }
}

// The caller holds mMutex. `condition` becomes part of the SQL text, so it must be fixed text and
// not outside input, and it must use parameter 1 exactly when `nowMs` is given.
std::optional<Activity> DevStore::ReadActivity(const std::string& condition,
                                               std::optional<std::int64_t> nowMs) const {
    if (mDb == nullptr) {
        return std::nullopt;
    }
    Statement find(mDb, (kActivitySelect + condition).c_str());
    if (nowMs) {
        find.Bind(1, *nowMs);
    }
    if (!find.Row()) {
        return std::nullopt;
    }
    return ActivityFrom(find);
}

// Tells which activity is set, even before it begins or after it ends; RunningActivity adds the
// time test.
std::optional<Activity> DevStore::CurrentActivity() const {
    std::lock_guard lock(mMutex);
    return ReadActivity("WHERE isCurrent = 1", std::nullopt);
}

std::optional<Activity> DevStore::RunningActivity(std::int64_t nowMs) const {
    std::lock_guard lock(mMutex);
    // The begin counts and the end does not: with 1000 and 2000, the activity runs at 1000 and
    // 1999 but not at 2000. ?1 appears twice and is bound once.
    return ReadActivity("WHERE isCurrent = 1 AND beginMs <= ?1 AND ?1 < endMs", nowMs);
}

// The checks, the count and the insert share one lock, so two simultaneous calls on this store
// cannot both take an account's last draw. The account is tested first, then the activity, its
// time and its limit, and the first refusal is returned.
DrawOutcome DevStore::AddDraw(const std::string& appId, const std::string& accountId,
                              const std::string& deviceId, const std::string& activityId,
                              const std::string& obtainingMethod) {
    std::lock_guard lock(mMutex);
    DrawOutcome outcome;
    switch (CheckAccountLocked(appId, accountId, deviceId)) {
    case AccountCheck::Known:
        break;
    case AccountCheck::Foreign:
        outcome.refusal = DrawRefusal::ForeignAccount;
        return outcome;
    // Anonymous and Unknown end here. A store that is not open also gives one of these, so the
    // code below can use mDb untested.
    default:
        outcome.refusal = DrawRefusal::UnknownAccount;
        return outcome;
    }
    // Searches by id alone, without the current mark, to tell an activity that is unknown from one
    // that is not running.
    Statement find(mDb, (std::string(kActivitySelect) + "WHERE activityId = ?").c_str());
    find.Bind(1, activityId);
    if (!find.Row()) {
        outcome.refusal = DrawRefusal::UnknownActivity;
        return outcome;
    }
    const Activity activity = ActivityFrom(find);
    const std::int64_t now = NowMs();
    if (find.Int(8) == 0 || now < activity.beginMs || now >= activity.endMs) {
        outcome.refusal = DrawRefusal::NotRunning;
        return outcome;
    }
    const std::vector<Draw> earlier = DrawsLocked(accountId, activityId);
    // Filled in before the limit test so that a LimitReached answer carries both numbers.
    outcome.drawLimit = activity.targetRepeatTimes;
    outcome.drawCount = static_cast<int>(earlier.size());
    if (outcome.drawCount >= activity.targetRepeatTimes) {
        outcome.refusal = DrawRefusal::LimitReached;
        return outcome;
    }
    // The number of earlier draws picks the prize: none gives "02" with 100, one "04" with 500,
    // two "05" with 50, and after three, if the limit allows, 3 % 3 = 0 starts again at "02".
    const Prize& prize = kPrizes[earlier.size() % kPrizes.size()];
    const bool stored =
        Statement(mDb, "INSERT INTO draws (accountId, activityId, obtainingMethod, prizeCode, "
                       "prizeValue, claimed, createdMs) VALUES (?, ?, ?, ?, ?, 0, ?)")
            .Bind(1, accountId)
            .Bind(2, activityId)
            .Bind(3, obtainingMethod)
            .Bind(4, std::string_view(prize.code))
            .Bind(5, prize.value)
            .Bind(6, now)
            .Run();
    if (!stored) {
        // A store that fails refuses like a spent activity: the game simply asks again later.
        outcome.refusal = DrawRefusal::LimitReached;
        return outcome;
    }
    // The row id belongs to the last insert on this connection, so it has to be read before the
    // lock is let go.
    outcome.draw.number = DrawNumber(sqlite3_last_insert_rowid(mDb));
    outcome.draw.activityId = activityId;
    outcome.draw.prizeCode = prize.code;
    outcome.draw.prizeValue = prize.value;
    outcome.drawCount += 1;
    return outcome;
}

std::vector<Draw> DevStore::Draws(const std::string& accountId, const std::string& activityId) const {
    std::lock_guard lock(mMutex);
    return DrawsLocked(accountId, activityId);
}

// The caller holds mMutex. An empty activityId switches the second condition off and lists the
// account's draws of every activity. Ordering by id puts the oldest first.
std::vector<Draw> DevStore::DrawsLocked(const std::string& accountId, const std::string& activityId) const {
    std::vector<Draw> draws;
    if (mDb == nullptr) {
        return draws;
    }
    Statement list(
        mDb, "SELECT id, activityId, prizeCode, prizeValue, claimed FROM draws WHERE accountId = ?1 AND "
             "(?2 = '' OR activityId = ?2) ORDER BY id");
    list.Bind(1, accountId).Bind(2, activityId);
    while (list.Row()) {
        draws.push_back(DrawFrom(list));
    }
    return draws;
}

// `claimed` is filled in once the draw is found, for AlreadyClaimed too, and left alone on
// NotFound.
ClaimResult DevStore::Claim(const std::string& accountId, const std::string& number, Draw& claimed) {
    std::lock_guard lock(mMutex);
    const std::optional<std::int64_t> id = DrawId(number);
    if (mDb == nullptr || !id) {
        return ClaimResult::NotFound;
    }
    Statement find(mDb, "SELECT id, activityId, prizeCode, prizeValue, claimed FROM draws WHERE id = ? AND "
                        "accountId = ?");
    // The account is part of the search, so another account's draw number is answered like one
    // that does not exist.
    find.Bind(1, *id).Bind(2, accountId);
    if (!find.Row()) {
        return ClaimResult::NotFound;
    }
    claimed = DrawFrom(find);
    if (claimed.claimed) {
        return ClaimResult::AlreadyClaimed;
    }
    // The condition on "claimed" makes the update itself the once-only check.
    Statement mark(mDb, "UPDATE draws SET claimed = 1 WHERE id = ? AND claimed = 0");
    mark.Bind(1, *id);
    // sqlite3_changes tells how many rows the update touched: 1 when this call set the mark, 0
    // when another process on the same file set it after the select above. A failed update is
    // answered as AlreadyClaimed too.
    if (!mark.Run() || sqlite3_changes(mDb) != 1) {
        return ClaimResult::AlreadyClaimed;
    }
    claimed.claimed = true;
    return ClaimResult::Claimed;
}

std::optional<std::int64_t> DevStore::AddNotice(const std::string& content, int avatar) {
    if (avatar < 1 || avatar > kAvatarCount) {
        engine::Log::Warning("devserver: a notice needs an avatar from 1 to " + std::to_string(kAvatarCount) +
                             ", not " + std::to_string(avatar));
        return std::nullopt;
    }
    std::lock_guard lock(mMutex);
    if (mDb == nullptr || !Statement(mDb, "INSERT INTO notices (content, avatar) VALUES (?, ?)")
                               .Bind(1, content)
                               .Bind(2, avatar)
                               .Run()) {
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(mDb);
}

void DevStore::ClearNotices() {
    std::lock_guard lock(mMutex);
    if (mDb != nullptr) {
        // With the table empty, SQLite numbers from 1 again, so ids of notices from before can
        // come back.
        Statement(mDb, "DELETE FROM notices").Run();
    }
}

std::vector<Notice> DevStore::Notices() const {
    std::lock_guard lock(mMutex);
    std::vector<Notice> notices;
    if (mDb == nullptr) {
        return notices;
    }
    Statement list(mDb, "SELECT id, content, avatar FROM notices ORDER BY id");
    while (list.Row()) {
        notices.push_back({list.Int64(0), list.Text(1), list.Int(2)});
    }
    return notices;
}

// Keeps one binding per account and type: a second one of the same type overwrites the first and
// its time. The account is not looked up here; a caller that needs it to exist has to ask
// HasAccount.
bool DevStore::Bind(const std::string& accountId, const Binding& binding) {
    std::lock_guard lock(mMutex);
    return mDb != nullptr &&
           Statement(
               mDb,
               "INSERT INTO bindings VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (accountId, type) DO UPDATE "
               "SET appId = excluded.appId, userId = excluded.userId, boundDevice = excluded.boundDevice, "
               "updatedMs = excluded.updatedMs")
               .Bind(1, accountId)
               .Bind(2, binding.type)
               .Bind(3, binding.appId)
               .Bind(4, binding.userId)
               .Bind(5, binding.boundDevice)
               .Bind(6, NowMs())
               .Run();
}

std::vector<Binding> DevStore::Bindings(const std::string& accountId) const {
    std::lock_guard lock(mMutex);
    std::vector<Binding> bindings;
    if (mDb == nullptr) {
        return bindings;
    }
    Statement list(mDb,
                   "SELECT type, appId, userId, boundDevice FROM bindings WHERE accountId = ? ORDER BY type");
    list.Bind(1, accountId);
    while (list.Row()) {
        bindings.push_back({list.Text(0), list.Text(1), list.Text(2), list.Text(3)});
    }
    return bindings;
}

// Stores the numbers as given, without a range check. No id means that the store is not open or
// the insert failed.
std::optional<std::int64_t> DevStore::AddRedemption(int type, double value, double total, int dollar) {
    std::lock_guard lock(mMutex);
    if (mDb == nullptr ||
        !Statement(mDb, "INSERT INTO redemptions (type, value, total, dollar, createdMs) VALUES "
                        "(?, ?, ?, ?, ?)")
             .Bind(1, type)
             .Bind(2, value)
             .Bind(3, total)
             .Bind(4, dollar)
             .Bind(5, NowMs())
             .Run()) {
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(mDb);
}

std::vector<Redemption> DevStore::Redemptions() const {
    std::lock_guard lock(mMutex);
    std::vector<Redemption> redemptions;
    if (mDb == nullptr) {
        return redemptions;
    }
    Statement list(mDb, "SELECT id, type, value, total, dollar, createdMs FROM redemptions ORDER BY id");
    while (list.Row()) {
        // Filled by position, so the columns selected must stay in the order of Redemption's
        // fields.
        redemptions.push_back(
            {list.Int64(0), list.Int(1), list.Real(2), list.Real(3), list.Int(4), list.Int64(5)});
    }
    return redemptions;
}

} // namespace devserver
