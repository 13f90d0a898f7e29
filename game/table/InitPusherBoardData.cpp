/*
 * At scene start this code fills the table, then turns one scene object a little every frame. Each
 * of the two ball kinds is handled separately: its saved string is split at commas into entries
 * and at ampersands into parts, each entry is validated, and the accepted ones become prefab
 * instances listed in GameData. Whether that list grew decides if the fixed starting layout is
 * built instead. The nails are never stored and are rebuilt on each start. The lists in GameData
 * outlive a scene, so dead handles are purged before anything is counted.
 */
#include "game/table/InitPusherBoardData.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/store/SettingsStore.h"
#include "game/state/DownData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "game/table/BigBall.h"
#include "game/table/SmallBall.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// The starting layout: rows of small balls towards the back of the shelf, and a line of big balls.
constexpr float kFirstSmallX = 1.443f;
constexpr float kSmallRowShiftX = 0.043f;
// Balls run towards negative x, so the first row of 12 spans 1.443 down to 1.443 - 11 * 0.27 =
// -1.527.
constexpr float kSmallBallSpacing = 0.27f;
constexpr float kSmallFirstZ = 5.2f;
constexpr float kSmallRowSpacing = 0.264f;
constexpr float kShelfBallY = 0.5f;
constexpr float kFirstBigX = 1.056f;
constexpr float kBigBallSpacing = 0.45f;
constexpr float kBigBallZ = 3.3f;
constexpr float kSmallBallTilt = 90.0f;
constexpr int kBigBallTiltLimit = 45; // whole degrees 0..44

// The nail field: five rows in a vertical plane above the shelf, alternately 8 and 7 nails.
constexpr int kNailRows = 5;
// Even rows span x 1.45 to -1.56 with 8 nails and odd rows 1.2 to -1.38 with 7, so an odd row's
// nails sit roughly midway between those of its neighbours.
constexpr float kNailEvenRowX = 1.45f;
constexpr float kNailOddRowX = 1.2f;
constexpr float kNailSpacing = 0.43f;
constexpr float kNailTopY = 4.0f;
constexpr float kNailRowSpacing = 0.4f;
constexpr float kNailZ = 2.7f;

/// A finite decimal number that fills the whole text.
std::optional<float> ReadCoordinate(std::string_view text) {
    float value = 0.0f;
    // from_chars ignores the locale, takes no leading blank or plus sign, and stops at the first
    // character it cannot use. Comparing end with the end of the text therefore rejects "1.5x". It
    // does accept "inf" and "nan", which is why the finite check is needed as well.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

/// A ball's stored position: the first three parts of an entry.
std::optional<engine::Vector3> ReadPosition(const std::vector<std::string_view>& parts) {
    // Indexes without checking, so callers must first make sure that there are at least three
    // parts.
    const std::optional<float> x = ReadCoordinate(parts[0]);
    const std::optional<float> y = ReadCoordinate(parts[1]);
    const std::optional<float> z = ReadCoordinate(parts[2]);
    if (!x || !y || !z) {
        return std::nullopt;
    }
    return engine::Vector3(*x, *y, *z);
}

/// No part of the table lies further than this from the scene's origin along any axis; a stored ball
/// beyond it is not on the table (and a far one would strain the physics' bounds).
constexpr float kTableReach = 20.0f;

// The limit itself still counts as on the table: a coordinate of 20.0 passes, 20.1 does not. The
// test is on each axis separately, so the accepted space is a cube.
bool OnTheTable(const engine::Vector3& p) {
    return std::fabs(p.x) <= kTableReach && std::fabs(p.y) <= kTableReach && std::fabs(p.z) <= kTableReach;
}

/// A big ball's stored kind: -1 plain, 0..11 a zodiac sign.
std::optional<int> ReadKind(std::string_view text) {
    const std::optional<int> kind = DownData::ParseInt(text);
    if (!kind || *kind < -1 || *kind > 11) {
        return std::nullopt;
    }
    return kind;
}

/// Logs the stored balls a restore skips: the first few each with its reason, the rest as one count, so
/// that a damaged string of any length costs a few lines.
class SkipLog {
public:
    // Only the pointer is kept, so the key's text must outlive this object.
    explicit SkipLog(const char* key) : mKey(key) {}
    // A copy would write the closing summary a second time from its own destructor.
    SkipLog(const SkipLog&) = delete;
    SkipLog& operator=(const SkipLog&) = delete;
    ~SkipLog() {
        // The summary appears when the restore function returns, by whichever path. With 13
        // skipped entries, ten are logged one by one and this line reports 3 more.
        if (mCount > kShown) {
            engine::Log::Warning(std::string(mKey) + ": skipped " + std::to_string(mCount - kShown) +
                                 " more stored balls");
        }
    }
    void Skip(std::string_view entry, const char* why) {
        // The count rises even for entries that are not logged, because the destructor derives the
        // remainder from it.
        if (++mCount > kShown) {
            return;
        }
        // Cuts the entry so that one huge piece without a comma cannot flood the log.
        const std::string shown = entry.size() > kShownLength
                                      ? std::string(entry.substr(0, kShownLength)) + "..."
                                      : std::string(entry);
        engine::Log::Warning(std::string(mKey) + ": skipped the stored ball \"" + shown + "\" (" + why + ")");
    }

private:
    static constexpr int kShown = 10;
    static constexpr size_t kShownLength = 60;
    const char* mKey;
    int mCount = 0;
};

/// A copy of the prefab `name` at the root of the active scene, with the component T (added when the
/// prefab has none); nullptr when the prefab cannot be loaded.
template <class T>
T* MakeBall(const char* name, const engine::Vector3& position, const engine::Quaternion& rotation) {
    engine::SceneObject* ball = engine::Engine::Current().InstantiatePrefab(name);
    if (ball == nullptr) {
        return nullptr;
    }
    ball->GetTransform().SetPosition(position);
    ball->GetTransform().SetRotation(rotation);
    T* component = ball->GetComponent<T>();
    return component != nullptr ? component : ball->AddComponent<T>();
}

// The tilt is drawn anew for each big ball, restored ones included, since a stored entry holds a
// position and a kind but no rotation.
engine::Quaternion BigBallTilt() {
    const int angle = engine::Random::Global().Range(0, kBigBallTiltLimit);
    return engine::Quaternion::Euler(static_cast<float>(angle), 0.0f, 0.0f);
}

} // namespace

void InitPusherBoardData::Start() {
    InitCheckerBoard();
    InitNail();
    // When the lookup fails the handle stays null and LoopWayRotate returns early each frame, so
    // the error is logged once and the rest of the table still works.
    way = engine::SceneObject::Find("way");
    if (!way) {
        engine::Log::Error("InitPusherBoardData: no scene object \"way\"; the chute does not swing");
    }
}

void InitPusherBoardData::Update() {
    LoopWayRotate();
}

void InitPusherBoardData::InitCheckerBoard() {
    engine::SettingsStore& settings = GetEngine().Settings();
    // Balls of an earlier run of the scene are gone; their handles read null and must not count.
    std::erase_if(GameData::smallBallList, [](const engine::Handle<SmallBall>& ball) { return !ball; });
    std::erase_if(GameData::bigBallList, [](const engine::Handle<BigBall>& ball) { return !ball; });
    GameData::smallBallString = settings.GetString(GameSaveData::kSmallBallKey);
    // Taken after the purge and before the restore, so that only balls added by this restore make
    // the sizes differ. Purging later could shrink the list and hide a successful restore.
    const size_t smallBefore = GameData::smallBallList.size();
    if (!GameData::smallBallString.empty()) {
        RestoreSmallBalls(GameData::smallBallString);
    }
    // Covers both an empty string and one whose entries were all skipped. A single restored ball
    // is enough to suppress the starting layout.
    if (GameData::smallBallList.size() == smallBefore) {
        if (!GameData::smallBallString.empty()) {
            engine::Log::Warning(
                "smallBallString: no stored ball could be read; the starting layout is used");
        }
        // Builds 61 balls in six rows. For r = 1, k = 2 the ball lies at x = 1.443 - 0.043 - 0.54
        // = 0.86 and z = 5.2 - 0.264 = 4.936.
        for (int r = 0; r < static_cast<int>(std::size(kStartRows)); ++r) {
            for (int k = 0; k < kStartRows[r]; ++k) {
                AddSmallBall(engine::Vector3(kFirstSmallX - kSmallRowShiftX * r - kSmallBallSpacing * k,
                                             kShelfBallY, kSmallFirstZ - kSmallRowSpacing * r));
            }
        }
    }

    GameData::bigBallString = settings.GetString(GameSaveData::kBigBallKey);
    const size_t bigBefore = GameData::bigBallList.size();
    if (!GameData::bigBallString.empty()) {
        RestoreBigBalls(GameData::bigBallString);
    }
    if (GameData::bigBallList.size() == bigBefore) {
        if (!GameData::bigBallString.empty()) {
            engine::Log::Warning("bigBallString: no stored ball could be read; the starting layout is used");
        }
        // Six plain balls from x = 1.056 down to -1.194. Unlike restored balls, those of a
        // starting layout are not passed to MarkRestored.
        for (int i = 0; i < kStartBigBalls; ++i) {
            AddBigBall(engine::Vector3(kFirstBigX - kBigBallSpacing * i, kShelfBallY, kBigBallZ), -1);
        }
    }
}

void InitPusherBoardData::RestoreSmallBalls(std::string_view stored) {
    SkipLog skipped(GameSaveData::kSmallBallKey);
    for (std::string_view entry : DownData::Split(stored, ',')) {
        const std::vector<std::string_view> parts = DownData::Split(entry, '&');
        // Must come before ReadPosition, which reads parts 0 to 2 unchecked. An entry such as
        // "0.5&0.5&4.2" passes.
        if (parts.size() != 3) {
            skipped.Skip(entry, "not three numbers");
            continue;
        }
        const std::optional<engine::Vector3> position = ReadPosition(parts);
        if (!position) {
            skipped.Skip(entry, "not a finite number");
            continue;
        }
        if (!OnTheTable(*position)) {
            skipped.Skip(entry, "not on the table");
            continue;
        }
        // Tested only once an entry has proved valid, so damaged entries use up none of the limit
        // and the warning means that a usable ball was left out. The list size also includes live
        // balls listed before the restore.
        if (GameData::smallBallList.size() >= kMaxRestoredSmallBalls) {
            engine::Log::Warning(std::string(GameSaveData::kSmallBallKey) + ": more than " +
                                 std::to_string(kMaxRestoredSmallBalls) +
                                 " stored balls; the rest are not restored");
            break;
        }
        // A null result means that no instance was made; nothing was listed either, and the loop
        // goes on with the next entry.
        if (SmallBall* ball = AddSmallBall(*position)) {
            ball->MarkRestored();
        }
    }
}

void InitPusherBoardData::RestoreBigBalls(std::string_view stored) {
    SkipLog skipped(GameSaveData::kBigBallKey);
    for (std::string_view entry : DownData::Split(stored, ',')) {
        const std::vector<std::string_view> parts = DownData::Split(entry, '&');
        if (parts.size() != 4) {
            skipped.Skip(entry, "not three numbers and a kind");
            continue;
        }
        const std::optional<engine::Vector3> position = ReadPosition(parts);
        if (!position) {
            skipped.Skip(entry, "not a finite number");
            continue;
        }
        if (!OnTheTable(*position)) {
            skipped.Skip(entry, "not on the table");
            continue;
        }
        // Read last, so an entry with several faults is logged with its position fault. A bad kind
        // drops the whole ball rather than turning it into a plain one.
        const std::optional<int> kind = ReadKind(parts[3]);
        if (!kind) {
            skipped.Skip(entry, "kind is not -1..11");
            continue;
        }
        if (GameData::bigBallList.size() >= kMaxRestoredBigBalls) {
            engine::Log::Warning(std::string(GameSaveData::kBigBallKey) + ": more than " +
                                 std::to_string(kMaxRestoredBigBalls) +
                                 " stored balls; the rest are not restored");
            break;
        }
        if (BigBall* ball = AddBigBall(*position, *kind)) {
            ball->MarkRestored();
        }
    }
}

SmallBall* InitPusherBoardData::AddSmallBall(const engine::Vector3& position) {
    SmallBall* ball =
        MakeBall<SmallBall>("smallball", position, engine::Quaternion::Euler(kSmallBallTilt, 0.0f, 0.0f));
    // Listing only balls that were really made lets InitCheckerBoard use the growth of the list as
    // its sign of success.
    if (ball != nullptr) {
        GameData::smallBallList.emplace_back(ball);
    }
    return ball;
}

BigBall* InitPusherBoardData::AddBigBall(const engine::Vector3& position, int sign) {
    BigBall* ball = MakeBall<BigBall>("bigball", position, BigBallTilt());
    if (ball != nullptr) {
        // -1 must not reach ShowZodiacSign; a plain ball simply keeps the prefab's look.
        if (sign != -1) {
            ball->ShowZodiacSign(sign);
        }
        GameData::bigBallList.emplace_back(ball);
    }
    return ball;
}

void InitPusherBoardData::InitNail() {
    engine::Engine& engine = GetEngine();
    for (int r = 0; r < kNailRows; ++r) {
        const bool even = r % 2 == 0;
        const int count = even ? 8 : 7;
        const float x0 = even ? kNailEvenRowX : kNailOddRowX;
        for (int k = 0; k < count; ++k) {
            engine::SceneObject* nail = engine.InstantiatePrefab("nail");
            if (nail == nullptr) {
                // Gives up on the whole field, since every further nail would ask for the same
                // prefab.
                return; // the loader has said why; one line is enough
            }
            // Rows go downwards from y = 4.0 to 4.0 - 4 * 0.4 = 2.4, all at the same z.
            nail->GetTransform().SetPosition(
                engine::Vector3(x0 - kNailSpacing * k, kNailTopY - kNailRowSpacing * r, kNailZ));
            nail->GetTransform().SetRotation(engine::Quaternion::Identity());
        }
    }
}

void InitPusherBoardData::LoopWayRotate() {
    engine::SceneObject* chute = way.Get();
    if (chute == nullptr) {
        return;
    }
    engine::Transform& transform = chute->GetTransform();
    // This is the y component of the world rotation's quaternion, not an angle. For a pure turn
    // about y it equals the sine of half the angle, which is why it is compared with 0.35 and not
    // with degrees.
    const float q = transform.Rotation().y;
    float turn = 0.0f;
    // Past a limit the direction is set outright, not toggled, so a chute that stays beyond it for
    // several frames keeps turning back instead of jittering. At one degree per frame from zero,
    // 40 degrees gives 0.342 and the turn goes on; 41 gives 0.3502 and it reverses.
    if (q > kSwingLimit) {
        rotationLeft = true;
        turn = -rotationSpeed;
    } else if (q < -kSwingLimit) {
        rotationLeft = false;
        turn = rotationSpeed;
    } else {
        // Between the limits only rotationLeft remembers which way the chute is going, as the
        // angle alone cannot tell.
        turn = rotationLeft ? -rotationSpeed : rotationSpeed;
    }
    // The small turn is multiplied on the right, so it acts about the chute's own y axis even if
    // the chute is mounted at a tilt.
    transform.SetLocalRotation(transform.LocalRotation() *
                               engine::Quaternion::AngleAxis(turn, engine::Vector3::Up()));
}
