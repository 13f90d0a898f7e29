#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace devserver {

/// A lottery activity: drops counted by the game earn draws, each draw a prize the activity page credits.
struct Activity {
    std::string activityId;
    std::string name;
    /// Milliseconds since 1970-01-01 UTC; the activity runs from beginMs (included) to endMs (excluded).
    std::int64_t beginMs = 0;
    std::int64_t endMs = 0;
    /// Drops per draw.
    int targetValue = 100;
    /// Most draws one account can earn in the activity.
    int targetRepeatTimes = 3;
    /// Shown once by the game when it first sees the activity; "" for none.
    std::string tips;
    /// Path of the activity page on this server.
    std::string urlPath = "/activity.html";
};

/// One message of the marquee.
struct Notice {
    std::int64_t id = 0;
    /// May carry <size=N> and <color=#RRGGBB> rich-text tags.
    std::string content;
    /// Which generated avatar goes with it, 1 .. DevStore::kAvatarCount.
    int avatar = 1;
};

/// An identifier of an outside service bound to an account (one per account and type, the latest wins).
struct Binding {
    std::string type;
    std::string appId;
    std::string userId;
    std::string boundDevice;
};

/// One draw an account earned, with its prize.
struct Draw {
    std::string activityId;
    /// The draw number the server answered, unique on this server.
    std::string number;
    /// The balance the prize goes to: "02" dollars (cents), "04" lottery points, "05" GC.
    std::string prizeCode;
    int prizeValue = 0;
    bool claimed = false;
};

/// A redemption the redemption page asked for.
struct Redemption {
    std::int64_t id = 0;
    /// 0 lottery points, 1 dollars, 2 GC.
    int type = 0;
    /// The amount and the target as the page had them (dollars with two decimals).
    double value = 0;
    double total = 0;
    /// Cash in dollars paid at the target.
    int dollar = 0;
    std::int64_t createdMs = 0;
};

/// How the ids of a request relate to the accounts.
enum class AccountCheck {
    /// No account id was given (the game asks before its login has answered).
    Anonymous,
    Known,
    Unknown,
    /// The account belongs to another app or device.
    Foreign,
};

/// Why a draw was refused.
enum class DrawRefusal { None, UnknownAccount, ForeignAccount, UnknownActivity, NotRunning, LimitReached };

/// What recording a draw did.
struct DrawOutcome {
    DrawRefusal refusal = DrawRefusal::None;
    Draw draw;
    /// Draws the account has in the activity now, and the most it can have.
    int drawCount = 0;
    int drawLimit = 0;
};

/// What claiming a prize did.
enum class ClaimResult { Claimed, NotFound, AlreadyClaimed };

/// The server's state in one SQLite file (or in memory): accounts, the activity, draws and prizes, notices,
/// bindings and redemption requests. Every operation is one locked step, so the server's worker threads
/// share one connection; statements take request values as bound parameters only.
class DevStore {
public:
    /// Number of generated avatars notices can use.
    static constexpr int kAvatarCount = 8;

    DevStore() = default;
    ~DevStore();
    DevStore(const DevStore&) = delete;
    DevStore& operator=(const DevStore&) = delete;

    /// Opens (creating) the file at `path`, "" for a store in memory. A new store starts with one running
    /// activity and a few notices. False, with a log line, when the file cannot be used.
    bool Open(const std::string& path);
    bool IsOpen() const;

    /// The server's clock: milliseconds since 1970-01-01 UTC.
    static std::int64_t NowMs();

    /// The account of this app and device, created on first sight; the other values are updated each time.
    /// Nothing when the store fails.
    std::optional<std::string> Login(const std::string& appId, const std::string& deviceId,
                                     const std::string& platform, const std::string& appsflyerId,
                                     bool nonOrganic);
    /// The account of this app and device, if it has logged in.
    std::optional<std::string> FindAccount(const std::string& appId, const std::string& deviceId) const;
    /// Whether the account exists.
    bool HasAccount(const std::string& accountId) const;
    /// Whether `accountId` exists and belongs to this app and device.
    AccountCheck CheckAccount(const std::string& appId, const std::string& accountId,
                              const std::string& deviceId) const;

    /// Makes `activity` the running one (replacing it when its id exists; draws already earned in it stay).
    /// False, with a log line, when it is invalid (empty id, end before begin, a draw target below 1, a
    /// negative draw limit, or a page path that is not a path of this server).
    bool SetActivity(const Activity& activity);
    /// Leaves the server without a running activity.
    void ClearActivity();
    /// The activity set last, whether its time has come or not.
    std::optional<Activity> CurrentActivity() const;
    /// The activity set last when `nowMs` lies in its time.
    std::optional<Activity> RunningActivity(std::int64_t nowMs) const;

    /// Records a draw of the account in the activity, refused past its limit, for an unknown or foreign
    /// account and for an activity that is not the running one.
    DrawOutcome AddDraw(const std::string& appId, const std::string& accountId, const std::string& deviceId,
                        const std::string& activityId, const std::string& obtainingMethod);
    /// The account's draws, oldest first; with `activityId` only those of that activity.
    std::vector<Draw> Draws(const std::string& accountId, const std::string& activityId = "") const;
    /// Marks the prize of the account's draw `number` claimed, once only; `claimed` gets the draw.
    ClaimResult Claim(const std::string& accountId, const std::string& number, Draw& claimed);

    /// Adds a notice; its id, or nothing when the avatar is not 1 .. kAvatarCount or the store fails.
    std::optional<std::int64_t> AddNotice(const std::string& content, int avatar);
    void ClearNotices();
    /// The notices, oldest first.
    std::vector<Notice> Notices() const;

    /// Stores the binding of the account's `type`, replacing the previous one of that type.
    bool Bind(const std::string& accountId, const Binding& binding);
    /// The account's bindings, by type.
    std::vector<Binding> Bindings(const std::string& accountId) const;

    /// Records a redemption request; its id, or nothing when the store fails.
    std::optional<std::int64_t> AddRedemption(int type, double value, double total, int dollar);
    /// The redemption requests, oldest first.
    std::vector<Redemption> Redemptions() const;

private:
    /// Whether the file is new or one of this server's stores.
    bool IsOwnOrEmpty();
    bool CreateSchema();
    bool Seed();
    bool Execute(const char* sql);
    /// The first activity matching the SQL condition, whose parameter ?1 (if any) is `nowMs`.
    std::optional<Activity> ReadActivity(const std::string& condition,
                                         std::optional<std::int64_t> nowMs) const;
    std::vector<Draw> DrawsLocked(const std::string& accountId, const std::string& activityId) const;
    AccountCheck CheckAccountLocked(const std::string& appId, const std::string& accountId,
                                    const std::string& deviceId) const;

    mutable std::mutex mMutex;
    sqlite3* mDb = nullptr;
};

} // namespace devserver
