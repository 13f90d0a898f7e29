#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SettingsStore;
}

/// The game's progress in the engine's settings store: the balances and a time stamp once a second, the
/// start of a new local day, the balls lying on the table, the balls earned while the game was closed, and
/// the lifetime milestones reported as statistics. The process-wide instance is created on first use and
/// reaches the store of the running engine; without a running engine every operation logs and does
/// nothing. Stored values are outside input: a damaged one is logged and read as its default, and the
/// other values are kept. Main thread only.
class GameSaveData {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    /// Where the table's balls are stored: entries "x&y&z" (small) and "x&y&z&kind" (big) joined by ",".
    static constexpr const char* kSmallBallKey = "smallBallString";
    static constexpr const char* kBigBallKey = "bigBallString";

    /// The most that each balance and lifetime counter holds: a credit or count beyond it stops there,
    /// and a stored value above it reads as it. Two thousand million is far beyond what play reaches and
    /// leaves room below INT_MAX for one more prize (the largest, a page credit or the zodiac grand prize,
    /// is a million), so the 32-bit sums, comparisons and conversions made with these values elsewhere
    /// never wrap.
    static constexpr int kMaxDollarAmount = 2'000'000'000; ///< cents: 20,000,000.00 dollars
    static constexpr int kMaxGCAmount = 2'000'000'000;
    static constexpr int kMaxLotteryAmount = 2'000'000'000;
    /// "dropNormalBallCount"
    static constexpr int kMaxDropBallCount = 2'000'000'000;
    /// "partytimeStartTotalCount"
    static constexpr int kMaxPartyTimeCount = 2'000'000'000;
    /// "wheelTotalwinTotalCount"
    static constexpr int kMaxWheelWinCount = 2'000'000'000;
    /// "slotTotalCount" (spins started) and "totalSlotsCount" (spins finished today)
    static constexpr int kMaxSlotCount = 2'000'000'000;
    /// GameData::zodiacBallCount, the points of all twelve signs together; the zodiac table's star counts
    /// must not add up to more (velmoor-tables lint checks).
    static constexpr int kMaxZodiacPoints = 2'000'000'000;

    /// `value` + `amount`, added in 64 bits and held within 0 ... `cap`; `what` names the value in the log
    /// line said when the sum reaches the cap from below.
    static int AddCapped(int value, int64_t amount, int cap, std::string_view what);
    /// The stored integer under `key` within 0 ... `cap`: a value below 0 is logged and read as 0, one
    /// above the cap logged and read as the cap.
    static int ReadCapped(const engine::SettingsStore& store, std::string_view key, int cap);
    /// The zodiac points total of these per-sign points, held within 0 ... kMaxZodiacPoints.
    static int ZodiacTotal(std::span<const int> points);

    /// The process-wide instance, created on first use.
    static GameSaveData& Instance();

    /// Where "now" comes from for time stamps, the local date and the offline time; the system clock
    /// unless set. An empty clock restores the system clock.
    void SetClock(Clock clock);

    /// Stores the three balances and the UTC time stamp (and "firstIntoGame" until it is 1), then runs the
    /// day check.
    void SaveData();
    /// SaveData(), then stores "smallBallString" from GameData::smallBallList.
    void SaveSmallBall();
    /// Stores "bigBallString" from GameData::bigBallList.
    void SaveBigBall();
    /// Restores the three balances from the store (each within 0 ... its cap) and writes them into the
    /// balance buttons (PopManager::GameDataRecovery).
    void ReadGameSoreData();
    /// Works out the balls earned while the game was closed (GameData::offlineAddBall, offlineTime) from the
    /// stored time stamp and the stored ball count, and opens the offline popup when there are any.
    void CheckOffineState();
    /// Hands over the offline credit: the ball count that the player now holds, the stored count plus
    /// GameData::offlineAddBall but not beyond GameConstData::InitBall, and never below the stored count.
    /// The credit is used up (offlineAddBall becomes 0), so a second call adds nothing. The caller sets the
    /// ball counter to the result.
    int CreditOfflineBalls();
    /// Counts one use of the free-balls popup: GameData::surplusAddBallCount goes down by 1, never below 0,
    /// and is stored. Returns the uses left today.
    int UseSurplusAddBall();
    /// The stored "PartyTimeLightCount"; a value outside 0..8 (9 is left over from an interrupted party
    /// time) is stored back as 0 and read as 0.
    int ReadPartyTimeLightCount();
    /// Restores GameData's zodiac points and prize states (lists and sign-name maps) from
    /// "zodiacCollectList", "zodiacCollectAwardList" and "zodiacCollectAwardDictionary", and rebuilds
    /// GameData::zodiacBallCount from the points. An empty key leaves its list as it is; a damaged one (not
    /// twelve non-negative integers) is logged and left as it is too. Points above a sign's target
    /// (ZodiacData::zodaicPointDictionary, when filled) are logged and held at the target.
    void RestoreZodiacCollect();
    /// A number list in its stored form, the values joined by "," (the form RestoreZodiacCollect and the
    /// wheel-colour restore read).
    static std::string StoredList(const std::vector<int>& values);

    /// Counts one ball dropped by the player outside jackpot time: the drop milestones, the rating popup at
    /// GameConstData::ShowScoreDropBall drops, and the activity progress.
    void RequestTotalDropBall();
    /// Stores today's finished spin count (GameData::totalSlotsCount, already counted up by the caller) and
    /// reports its milestones.
    void RequestSlotStart();
    /// Counts one party time since installation and reports its milestones.
    void RequestPartyTime();
    /// Counts one wheel prize since installation and reports its milestones.
    void RequestWheelWinTotal();
    /// Reports, once per installation, each dollar milestone (cents) that GameData::DollarAmount has
    /// reached.
    void RequestDollarCollect();
    /// Stores `count` under `saveDataName` and reports `events` followed by the milestone for every entry
    /// of `list` equal to `count`.
    void RequestGameData(const std::vector<int>& list, int count, std::string_view events,
                         std::string_view saveDataName);

    /// `totalSeconds` as hours:minutes:seconds, each part at least two digits (3725 -> "01:02:05").
    /// Negative times read as 0.
    static std::string FormatTime(int totalSeconds);

private:
    GameSaveData() = default;

    /// True, with the daily counts reset, when the local date differs from GameData::lastLoginDate.
    bool CheckToday();
    /// Resets today's finished spin count.
    void RecoverData();
    std::chrono::system_clock::time_point Now() const;

    Clock mClock;
};
