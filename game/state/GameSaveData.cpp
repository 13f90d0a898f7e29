/*
 * Moves the game's progress between GameData's static fields and the engine's settings store, and
 * reports milestones as statistics. Saving copies fields out to string keys; restoring clamps or
 * parses each stored value before it reaches a field. SaveData also drives the daily reset through
 * CheckToday, and SaveSmallBall runs it before writing the table. Order matters at scene start:
 * CheckOffineState measures from the stored time stamp, so it must run before the first SaveData
 * replaces that stamp, and CreditOfflineBalls then consumes the credit it worked out.
 */
#include "game/state/GameSaveData.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/store/SettingsStore.h"
#include "framework/core/TimeUtil.h"
#include "framework/share/StatisticSpeaker.h"
#include "game/state/DownData.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/ZodiacData.h"
#include "game/table/BigBall.h"
#include "game/table/EventConst.h"
#include "game/table/SmallBall.h"
#include "game/table/Velmoor.h"
#include "game/ui/ActivityManager.h"
#include "game/ui/EffTipsAnim.h"
#include "game/ui/PopManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

// These texts are the storage format: after a change to one, progress saved under the old text is
// no longer found. Some also serve as the value's name in cap warnings.
constexpr const char* kDollarKey = "DollarAmount";
constexpr const char* kGCKey = "GCAmount";
constexpr const char* kLotteryKey = "LotteryAmount";
constexpr const char* kTimeStampKey = "curUTCTimeStamp";
constexpr const char* kFirstIntoGameKey = "firstIntoGame";
constexpr const char* kLastLoginDateKey = "lastLoginDate";
constexpr const char* kSurplusAddBallKey = "surplusAddBallCount";
constexpr const char* kTotalSlotsKey = "totalSlotsCount";
constexpr const char* kDropBallKey = "dropNormalBallCount";
constexpr const char* kWheelWinKey = "wheelTotalwinTotalCount";
constexpr const char* kPartyTimeKey = "partytimeStartTotalCount";
constexpr const char* kBallCountKey = "SurlusNormalBall";
constexpr const char* kLightCountKey = "PartyTimeLightCount";
constexpr const char* kMarqueeKey = "curMarqueeCount";
constexpr const char* kZodiacCollectKey = "zodiacCollectList";
constexpr const char* kZodiacAwardListKey = "zodiacCollectAwardList";
constexpr const char* kZodiacAwardDictionaryKey = "zodiacCollectAwardDictionary";
constexpr const char* kReportResult = "success";
// The highest lamp count that a stored value may hold; 9 only exists while party time runs.
constexpr int kMaxStoredLightCount = 8;
// Upper end of the ball counter's range, applied to the stored count before any offline arithmetic
// uses it.
constexpr int kMaxBallCount = 9999;
// Length required of every stored sign list, and the exclusive upper bound of a big ball's sign
// kind, so valid signs are 0 to 11.
constexpr int kSignCount = 12;

// Looks the engine up on each call, so no store pointer is kept beyond one operation. Callers must
// handle null: some return at once, others still update GameData and skip only the write.
engine::SettingsStore* Store() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        engine::Log::Error("GameSaveData: no engine is running; progress is neither saved nor read");
        return nullptr;
    }
    return &engine->Settings();
}

void Report(const std::string& eventName) {
    Corvane::Share::StatisticSpeaker::Report(eventName, "", kReportResult);
}

// The shortest decimal text that reads back as exactly this float, never in exponent form (so that
// any decimal reader takes it) and with "." whatever the locale.
std::string FormatCoordinate(float value) {
    // Fixed notation of a finite float needs at most about 50 characters, reached by tiny values
    // with many leading zeros, so 64 suffice and the result's error code needs no check.
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the end pointer has to bound the string.
    return std::string(buffer, result.ptr);
}

// Guards the stored form: a NaN or infinity would otherwise be written as a word such as "nan" in
// place of a number.
bool IsFinite(const engine::Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The position (1.5, 0, -2) becomes "1.5&0&-2". "&" separates the parts of one ball because ","
// already separates the balls.
std::string JoinPosition(const engine::Vector3& p) {
    return FormatCoordinate(p.x) + "&" + FormatCoordinate(p.y) + "&" + FormatCoordinate(p.z);
}

// Twelve non-negative integers joined by ","; nullopt for anything else.
std::optional<std::vector<int>> ParseSignList(std::string_view text) {
    std::vector<int> values;
    for (std::string_view item : DownData::Split(text, ',')) {
        const std::optional<int> value = DownData::ParseInt(item);
        // One bad item rejects the whole list, so callers never receive a partly filled one.
        if (!value || *value < 0) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    // Checked after parsing, because "1,2,3" consists of valid numbers and still is no sign list.
    if (values.size() != kSignCount) {
        return std::nullopt;
    }
    return values;
}

// The stored sign list under `key`: nullopt when it is empty (nothing stored yet) or damaged (logged).
std::optional<std::vector<int>> ReadSignList(const engine::SettingsStore& store, const char* key) {
    const std::string text = store.GetString(key);
    // Empty text is the normal state before the first save, so it returns without a warning.
    if (text.empty()) {
        return std::nullopt;
    }
    std::optional<std::vector<int>> values = ParseSignList(text);
    if (!values) {
        engine::Log::Warning(std::string("stored \"") + key + "\" \"" + text +
                             "\" is not twelve non-negative integers joined by \",\"; it is ignored");
    }
    return values;
}

} // namespace

// The values 3, 0, 12 give "3,0,12". An empty list gives an empty text, which ReadSignList takes
// as nothing stored.
std::string GameSaveData::StoredList(const std::vector<int>& values) {
    std::string joined;
    for (size_t i = 0; i < values.size(); ++i) {
        joined += (i == 0 ? "" : ",") + std::to_string(values[i]);
    }
    return joined;
}

int GameSaveData::AddCapped(int value, int64_t amount, int cap, std::string_view what) {
    const int64_t sum = int64_t{value} + amount;
    // Warns only on the step that reaches the cap. With a cap of 2,000,000,000, adding 1 to
    // 1,999,999,999 logs once; later additions start at the cap and stay silent.
    if (sum >= cap && value < cap) {
        engine::Log::Warning(std::string(what) + " " + std::to_string(value) + " + " +
                             std::to_string(amount) + " reaches its cap " + std::to_string(cap) +
                             "; it stays there");
    }
    // The lower bound matters for negative amounts: 5 plus -8 gives 0. After the clamp the 64-bit
    // sum fits an int again.
    return static_cast<int>(std::clamp<int64_t>(sum, 0, cap));
}

// Corrects only the returned value. The store is const here, so an out-of-range entry stays in it,
// and is logged again on each read, until something writes the key.
int GameSaveData::ReadCapped(const engine::SettingsStore& store, std::string_view key, int cap) {
    const int stored = store.GetInt(key);
    if (stored < 0) {
        engine::Log::Warning("stored \"" + std::string(key) + "\" " + std::to_string(stored) +
                             " is below 0; it reads as 0");
        return 0;
    }
    if (stored > cap) {
        engine::Log::Warning("stored \"" + std::string(key) + "\" " + std::to_string(stored) +
                             " is above its cap; it reads as " + std::to_string(cap));
        return cap;
    }
    return stored;
}

int GameSaveData::ZodiacTotal(std::span<const int> points) {
    int64_t total = 0;
    for (int value : points) {
        // A negative entry counts as 0 and does not reduce the other signs' points: 3, -1, 5 total
        // 8. The 64-bit total keeps the sum from wrapping before it is capped.
        total += std::max(0, value);
    }
    return static_cast<int>(std::min<int64_t>(total, kMaxZodiacPoints));
}

GameSaveData& GameSaveData::Instance() {
    static GameSaveData instance;
    return instance;
}

void GameSaveData::SetClock(Clock clock) {
    mClock = std::move(clock);
}

std::chrono::system_clock::time_point GameSaveData::Now() const {
    // An empty std::function tests false, which is how an unset clock falls back to the system
    // clock.
    return mClock ? mClock() : std::chrono::system_clock::now();
}

// ---- Periodic save ----------------------------------------------------------------------------------

void GameSaveData::SaveData() {
    engine::SettingsStore* store = Store();
    if (store == nullptr) {
        return;
    }
    store->SetInt(kDollarKey, GameData::DollarAmount);
    store->SetInt(kGCKey, GameData::GCAmount);
    store->SetInt(kLotteryKey, GameData::LotteryAmount);
    // Once the store holds 1 the key is left alone, so a run whose field is still 0 cannot undo
    // it. CheckOffineState relies on this value to tell a first start from a later one.
    if (store->GetInt(kFirstIntoGameKey) != 1) {
        store->SetInt(kFirstIntoGameKey, GameData::firstIntoGame);
    }
    // Each save moves the point from which the next CheckOffineState counts closed time.
    GameData::curUTCTimeStamp = Corvane::TimeUtil::GetUTCTimeStamp(Now());
    store->SetInt(kTimeStampKey, GameData::curUTCTimeStamp);
    CheckToday();
}

bool GameSaveData::CheckToday() {
    const std::string text = Corvane::TimeUtil::GetToday(Now());
    const std::optional<int> parsed = DownData::ParseInt(text);
    if (!parsed) {
        engine::Log::Error("GameSaveData: today's date \"" + text + "\" is not a number; no day change");
        return false;
    }
    const int today = *parsed;
    // Any difference counts as a new day, not just a later date, so setting the clock back a day
    // also triggers the reset.
    if (today == GameData::lastLoginDate) {
        return false;
    }
    // The store is fetched before lastLoginDate changes. Without a store the day stays unhandled
    // and a later call can still perform the reset.
    engine::SettingsStore* store = Store();
    if (store == nullptr) {
        return false;
    }
    GameData::lastLoginDate = today;
    store->SetInt(kLastLoginDateKey, today);
    // A negative configured allowance becomes 0, which keeps the rule that the uses left are never
    // negative.
    GameData::surplusAddBallCount = std::max(0, GameConstData::SurplusAddBallCount);
    store->SetInt(kSurplusAddBallKey, GameData::surplusAddBallCount);
    RecoverData();
    return true;
}

void GameSaveData::RecoverData() {
    // The field is reset even when no store is available; only the write depends on it.
    GameData::totalSlotsCount = 0;
    if (engine::SettingsStore* store = Store()) {
        store->SetInt(kTotalSlotsKey, 0);
    }
}

void GameSaveData::SaveSmallBall() {
    // Stores balances and time stamp along with the small balls. SaveBigBall does not do this, so
    // calling it alone leaves the stamp untouched.
    SaveData();
    std::string text;
    for (const engine::Handle<SmallBall>& ball : GameData::smallBallList) {
        // A handle reads null once its ball is destroyed. Such entries are skipped here but stay
        // in the list.
        if (!ball) {
            continue;
        }
        const engine::Vector3 position = ball->GetTransform().Position();
        if (!IsFinite(position)) {
            engine::Log::Warning(
                "GameSaveData: a small ball off the table's numbers (not finite) is not saved");
            continue;
        }
        // Tests the text and not the loop index, because skipped balls would otherwise leave a
        // leading separator.
        if (!text.empty()) {
            text += ",";
        }
        text += JoinPosition(position);
    }
    // Assigned and stored even when empty, so a cleared table replaces the balls of the previous
    // save.
    GameData::smallBallString = text;
    if (engine::SettingsStore* store = Store()) {
        store->SetString(kSmallBallKey, text);
    }
}

void GameSaveData::SaveBigBall() {
    std::string text;
    for (const engine::Handle<BigBall>& ball : GameData::bigBallList) {
        if (!ball) {
            continue;
        }
        const engine::Vector3 position = ball->GetTransform().Position();
        if (!IsFinite(position)) {
            engine::Log::Warning(
                "GameSaveData: a big ball off the table's numbers (not finite) is not saved");
            continue;
        }
        // A copy, so correcting the kind for storage does not change the ball on the table.
        int kind = ball->ballType;
        // -1 marks a plain big ball and 0 to 11 a sign; a 12 would be saved as -1. The ball keeps
        // its position either way.
        if (kind < -1 || kind >= kSignCount) {
            engine::Log::Warning("GameSaveData: big ball kind " + std::to_string(kind) +
                                 " is no sign; it is saved as a plain big ball");
            kind = -1;
        }
        if (!text.empty()) {
            text += ",";
        }
        // A ball of kind 3 at (1.5, 0, -2) is stored as "1.5&0&-2&3".
        text += JoinPosition(position) + "&" + std::to_string(kind);
    }
    GameData::bigBallString = text;
    if (engine::SettingsStore* store = Store()) {
        store->SetString(kBigBallKey, text);
    }
}

// ---- Restore at scene start -------------------------------------------------------------------------

void GameSaveData::ReadGameSoreData() {
    engine::SettingsStore* store = Store();
    if (store == nullptr) {
        return;
    }
    GameData::DollarAmount = ReadCapped(*store, kDollarKey, kMaxDollarAmount);
    GameData::GCAmount = ReadCapped(*store, kGCKey, kMaxGCAmount);
    GameData::LotteryAmount = ReadCapped(*store, kLotteryKey, kMaxLotteryAmount);
    // Runs after all three balances are set, since it writes them into the balance buttons.
    if (PopManager* popManager = Velmoor::popManager.Get()) {
        popManager->GameDataRecovery();
    }
}

void GameSaveData::CheckOffineState() {
    engine::SettingsStore* store = Store();
    if (store == nullptr) {
        return;
    }
    const int last = store->GetInt(kTimeStampKey);
    // Negative when the clock was set back since the last save. The displayed time then reads
    // 00:00:00 and the check below grants no balls.
    const int64_t elapsed = int64_t{Corvane::TimeUtil::GetUTCTimeStamp(Now())} - last;
    GameData::offlineTime = FormatTime(static_cast<int>(std::clamp<int64_t>(elapsed, 0, INT32_MAX)));
    engine::Log::Info("curUTCTimeStamp:" + std::to_string(last));

    // The table restores the ball count only after its opening second, so the count held is the stored
    // one. Before the first start has finished ("firstIntoGame" still 0) the table hands out its
    // starting balls instead, and a credit would be overwritten.
    const int held = std::clamp(store->GetInt(kBallCountKey), 0, kMaxBallCount);
    // Cleared first so that a credit from an earlier call cannot survive when the conditions below
    // fail.
    GameData::offlineAddBall = 0;
    // A credit needs a stored stamp, time that moved forward, a finished first start and room
    // below InitBall. The interval test also prevents a division by zero.
    if (last != 0 && elapsed > 0 && store->GetInt(kFirstIntoGameKey) != 0 && held < GameConstData::InitBall &&
        GameConstData::RecoverBallTime > 0) {
        // Offline time refills like the in-game recovery: a ball per interval, up to InitBall. The popup
        // shows exactly the balls that the confirmation hands over.
        const int64_t earned =
            std::min<int64_t>(elapsed / GameConstData::RecoverBallTime, GameConstData::RecoverBallCount);
        // With an interval of 30 seconds, a limit of 20 balls, InitBall 50 and 45 held, 300
        // seconds earn 10 balls, but only 5 fit and are credited.
        GameData::offlineAddBall =
            static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(earned, GameConstData::InitBall - held)));
    }
    if (GameData::offlineAddBall > 0) {
        if (PopManager* popManager = Velmoor::popManager.Get()) {
            popManager->PopOffline();
        }
    }
}

int GameSaveData::CreditOfflineBalls() {
    engine::SettingsStore* store = Store();
    // Reads the same stored count as CheckOffineState, so the result matches the credit shown.
    // GameData's count serves only when there is no store.
    const int held = store == nullptr ? GameData::SurlusNormalBall
                                      : std::clamp(store->GetInt(kBallCountKey), 0, kMaxBallCount);
    const int added = std::max(0, GameData::offlineAddBall);
    GameData::offlineAddBall = 0;
    // Without this early return the minimum below would take balls away: 80 held with InitBall 50
    // would come back as 50. The credit has already been used up at this point.
    if (held >= GameConstData::InitBall) {
        return held;
    }
    return std::min(held + added, GameConstData::InitBall);
}

int GameSaveData::UseSurplusAddBall() {
    // Stops at 0, and CheckToday refills the count on a new day.
    GameData::surplusAddBallCount = std::max(0, GameData::surplusAddBallCount - 1);
    if (engine::SettingsStore* store = Store()) {
        store->SetInt(kSurplusAddBallKey, GameData::surplusAddBallCount);
    }
    return GameData::surplusAddBallCount;
}

int GameSaveData::ReadPartyTimeLightCount() {
    engine::SettingsStore* store = Store();
    if (store == nullptr) {
        return 0;
    }
    const int stored = store->GetInt(kLightCountKey);
    if (stored >= 0 && stored <= kMaxStoredLightCount) {
        return stored;
    }
    engine::Log::Info("stored \"PartyTimeLightCount\" " + std::to_string(stored) + " reads as 0");
    // Writing 0 back means the next read finds a valid value and logs nothing.
    store->SetInt(kLightCountKey, 0);
    return 0;
}

void GameSaveData::RestoreZodiacCollect() {
    engine::SettingsStore* store = Store();
    if (store == nullptr) {
        return;
    }
    const std::vector<std::string>& names = GameConstData::ZodiacNameList;
    if (std::optional<std::vector<int>> points = ReadSignList(*store, kZodiacCollectKey)) {
        // May still be empty. No sign is then found in it and the points are taken as stored.
        const std::map<std::string, int>& needed = ZodiacData::Instance().zodaicPointDictionary;
        for (int i = 0; i < kSignCount && i < static_cast<int>(names.size()); ++i) {
            const auto target = needed.find(names[i]);
            // With a target of 5, a stored 7 becomes 5. Only GameData gets the corrected value
            // here; the stored text is not rewritten.
            if (target != needed.end() && (*points)[i] > target->second) {
                engine::Log::Warning("stored \"zodiacCollectList\": " + names[i] + " holds " +
                                     std::to_string((*points)[i]) + " points of " +
                                     std::to_string(target->second) + "; it keeps " +
                                     std::to_string(target->second));
                (*points)[i] = target->second;
            }
        }
        GameData::zodiacCollectList = *points;
    }
    if (std::optional<std::vector<int>> awards = ReadSignList(*store, kZodiacAwardListKey)) {
        GameData::zodiacCollectAwardList = *awards;
    }
    // Prize states by name are a separate key, holding values in sign order without the names.
    // They are restored independently of the award list, so one can be damaged while the other
    // loads.
    const std::optional<std::vector<int>> awardsByName = ReadSignList(*store, kZodiacAwardDictionaryKey);
    // Runs after the lists are settled. The points map is filled from GameData's list, so it
    // matches that list even when the stored points were empty or damaged.
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (i < static_cast<int>(GameData::zodiacCollectList.size())) {
            GameData::zodiacCollectDictionary[names[i]] = GameData::zodiacCollectList[i];
        }
        if (awardsByName && i < kSignCount) {
            GameData::zodiacCollectAwardDictionary[names[i]] = (*awardsByName)[i];
        }
    }
    // Computed last, from the points already held at their targets, because this total selects the
    // zodiac weight group.
    GameData::zodiacBallCount = ZodiacTotal(GameData::zodiacCollectList);
}

// ---- Milestones -------------------------------------------------------------------------------------

void GameSaveData::RequestGameData(const std::vector<int>& list, int count, std::string_view events,
                                   std::string_view saveDataName) {
    if (engine::SettingsStore* store = Store()) {
        store->SetInt(saveDataName, count);
    }
    // Matches by equality and keeps no record of what was reported. Counts must therefore rise one
    // at a time, as a jump from 9 to 11 misses a milestone at 10, and a repeated call with the
    // same count reports again.
    for (int milestone : list) {
        if (milestone == count) {
            Report(std::string(events) + std::to_string(milestone));
        }
    }
}

void GameSaveData::RequestTotalDropBall() {
    GameData::dropNormalBallCount =
        AddCapped(GameData::dropNormalBallCount, 1, kMaxDropBallCount, kDropBallKey);
    // Equality lets the rating popup appear as the count arrives at this number and not on the
    // drops after it.
    if (GameData::dropNormalBallCount == GameConstData::ShowScoreDropBall) {
        if (PopManager* popManager = Velmoor::popManager.Get();
            popManager != nullptr && popManager->pop_score) {
            popManager->pop_score->PlayInAnim();
        }
    }
    RequestGameData(EventConst::DropBallList, GameData::dropNormalBallCount, EventConst::DropBall,
                    kDropBallKey);
    // Raised before the activity manager is told, so its update can see this drop.
    GameData::curMarqueeCount += 1.0f;
    if (engine::SettingsStore* store = Store()) {
        store->SetFloat(kMarqueeKey, GameData::curMarqueeCount);
    }
    if (ActivityManager* activityManager = Velmoor::activityManager.Get()) {
        activityManager->UpdateProessData();
    }
}

void GameSaveData::RequestSlotStart() {
    // Does not count the spin itself; the caller must have raised totalSlotsCount, or the previous
    // count is stored and checked again.
    RequestGameData(EventConst::SlotStartList, GameData::totalSlotsCount, EventConst::SlotStart,
                    kTotalSlotsKey);
}

void GameSaveData::RequestPartyTime() {
    engine::SettingsStore* store = Store();
    // Counts on from the stored total, so the lifetime count continues across runs without the
    // field having been restored first. RequestGameData writes the new total back.
    const int before = store == nullptr ? GameData::partytimeStartTotalCount
                                        : ReadCapped(*store, kPartyTimeKey, kMaxPartyTimeCount);
    GameData::partytimeStartTotalCount = AddCapped(before, 1, kMaxPartyTimeCount, kPartyTimeKey);
    RequestGameData(EventConst::PartyTimeStartList, GameData::partytimeStartTotalCount,
                    EventConst::PartyTimeStart, kPartyTimeKey);
}

void GameSaveData::RequestWheelWinTotal() {
    engine::SettingsStore* store = Store();
    // Same scheme as RequestPartyTime: the stored total is the base, and the field is used only
    // without a store.
    const int before = store == nullptr ? GameData::wheelTotalwinTotalCount
                                        : ReadCapped(*store, kWheelWinKey, kMaxWheelWinCount);
    GameData::wheelTotalwinTotalCount = AddCapped(before, 1, kMaxWheelWinCount, kWheelWinKey);
    RequestGameData(EventConst::WheelWinList, GameData::wheelTotalwinTotalCount, EventConst::WheelWin,
                    kWheelWinKey);
}

void GameSaveData::RequestDollarCollect() {
    engine::SettingsStore* store = Store();
    // The store holds the record of what was already reported, so without it nothing is reported.
    if (store == nullptr) {
        return;
    }
    for (int milestone : EventConst::DollarCollectList) {
        const std::string key = std::string(EventConst::DollarCollect) + std::to_string(milestone);
        // Uses "at least" because the balance grows by whole prizes and can jump over a milestone:
        // going from 900 to 2500 reports both 1000 and 2000 in one call. The stored marker
        // prevents a repeat, also after the balance falls and rises again.
        if (GameData::DollarAmount >= milestone && store->GetInt(key) == 0) {
            engine::Log::Info("eventName:" + key);
            Report(key);
            // The event name doubles as the marker's key. The marker is the milestone itself, so
            // milestones must be non-zero for the test above to recognise them as reported.
            store->SetInt(key, milestone);
        }
    }
}

std::string GameSaveData::FormatTime(int totalSeconds) {
    const int seconds = std::max(0, totalSeconds);
    const int h = seconds / 3600;
    const int m = (seconds - 3600 * h) / 60;
    const int s = seconds - 3600 * h - 60 * m;
    char buffer[32];
    // Two digits is a minimum, so hours can grow: 360000 seconds give "100:00:00". The largest int
    // yields six hour digits, well within the buffer.
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", h, m, s);
    return buffer;
}
