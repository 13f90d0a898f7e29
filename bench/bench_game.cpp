// The whole game headless against its bare physics, in one run: the loading scene opens the table, a
// player taps every half second, and the game's frames (all game logic, the interface tree, timers, the
// store's commits) are timed against the part of them that Bullet's own work on the same bodies takes:
// its stepping, and the bounds updates of the static colliders that turn with the wheel, which a bare
// Bullet loop moving them would make as well. Then the once-a-second save with its end-of-frame commit
// at the full table, and the resident memory after the play. VELMOOR_BENCH_MINUTES (default 2) sets how
// many minutes of play come before the memory reading; an hour is the figure worth watching.

#include "engine/all/EngineTypes.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/SettingsStore.h"
#include "game/GameTypes.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/state/GameSaveData.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr engine::Vector2 kTap{360.0f, 560.0f};
/// Game seconds of the measured play.
constexpr double kPlaySeconds = 180.0;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Plays `seconds` of game time at 60 frames per second, tapping the table every 30 frames.
void Play(engine::Engine& engine, double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
        const int64_t frame = engine.GetClock().FrameCount();
        if (frame % 30 == 0) {
            engine.QueueInput(engine::InputEventType::Press, kTap);
        } else if (frame % 30 == 1) {
            engine.QueueInput(engine::InputEventType::Release, kTap);
        }
        engine.RunFrame(kFrame);
    }
}

long ResidentPeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

} // namespace

int main() {
    // The game logs a line for many events; a terminal full of them would weigh on the figures.
    engine::Log::SetStderr(std::getenv("VELMOOR_BENCH_LOG") != nullptr);
    testsupport::TempDir dir;
    const std::string assets = engine::Resources::DefaultRoot();
    auto& settings = engine::DeploymentSettings::Instance();
    settings.LoadDefaults(assets);
    GameConstData::ApplySettings(settings);
    engine::Engine engine(engine::EngineOptions{
        dir.Path().string(), assets, 7, {engine::RegisterEngineTypes, RegisterGameTypes}});
    // A returning player: no first-run guide covers the table, so the taps drop balls from the start.
    for (const char* key :
         {"firstRedeemClick", "firstGive", "firstIntoGame", "firstTiggerPartyTime", "firstTiggerJackpot"}) {
        engine.Settings().SetInt(key, 1);
    }
    engine.Settings().SetInt("SurlusNormalBall", 9000);
    engine.Settings().Commit();
    if (!engine.LoadScene("Loading")) {
        std::fprintf(stderr, "bench_game: cannot load the loading scene\n");
        return 1;
    }
    // The loading scene, the opening camera move, then a little play so that the table is busy.
    for (int i = 0; i < 60 * 30 && !(GameData::FormalStart && engine.ActiveScene().Name() == "Velmoor");
         ++i) {
        engine.RunFrame(kFrame);
    }
    if (engine.ActiveScene().Name() != "Velmoor") {
        std::fprintf(stderr, "bench_game: the table did not open\n");
        return 1;
    }
    Play(engine, 60.0);

    // Bullet's own work is timed inside the same frames, so both sides step the same bodies in the same
    // state: the game's figure is its frames' wall time, the physics' the part of it spent in Bullet.
    engine::PhysicsWorld& physics = engine.Service<engine::PhysicsWorld>();
    const double bulletBefore = physics.BulletSeconds();
    const auto start = std::chrono::steady_clock::now();
    Play(engine, kPlaySeconds);
    const double gameWall = Seconds(start);
    const double bulletWall = physics.BulletSeconds() - bulletBefore;
    const double gameFactor = kPlaySeconds / gameWall;
    const double rawFactor = kPlaySeconds / bulletWall;
    std::printf("bodies in the world: %d (%zu small and %zu big balls in play)\n", physics.ObjectCount(),
                GameData::smallBallList.size(), GameData::bigBallList.size());
    std::printf("game real-time factor: %.1f (raw physics: %.1f)\n", gameFactor, rawFactor);
    std::printf("game real-time factor vs raw physics: %.3f\n", gameFactor / rawFactor);

    constexpr int kSaves = 200;
    engine::SettingsStore& store = engine.Settings();
    const auto saveStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kSaves; ++i) {
        GameSaveData::Instance().SaveData();
        GameSaveData::Instance().SaveSmallBall();
        GameSaveData::Instance().SaveBigBall();
        store.Commit();
    }
    const double save = Seconds(saveStart) / kSaves;
    std::printf("one save at the full table with its commit: %.3f ms\n", save * 1000.0);
    std::printf("save share of a 60 Hz frame: %.4f\n", save / (1.0 / 60.0));

    const char* minutesText = std::getenv("VELMOOR_BENCH_MINUTES");
    const double minutes = minutesText != nullptr ? std::strtod(minutesText, nullptr) : 2.0;
    Play(engine, minutes * 60.0);
    std::printf("peak resident memory after %.0f more minutes of play: %.1f MB\n", minutes,
                static_cast<double>(ResidentPeakKb()) / 1024.0);
    return 0;
}
