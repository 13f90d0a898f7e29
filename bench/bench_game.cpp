// The whole game headless as a player plays it, in one run: the autoplay's player (the one `velmoor
// --autoplay` uses) starts from a fresh data directory in the build tree, on the ordinary disk rather than
// a memory file system, so that the store's commits write and sync as they do on a player's machine. It
// drops balls, the boxes spray, the reels spin, the wheel turns and popups are answered during the
// measured minutes; a measured play that drops no ball or hits no box measures a sleeping table and fails
// the run. The frames (all game logic, the interface tree, timers, the store's commits) are timed against
// the part of them that Bullet's own work on the same bodies takes, and the store's commits against a
// 60 Hz frame. VELMOOR_BENCH_MINUTES (default 2) sets how many minutes of play come before the memory
// reading; an hour is the figure worth watching.

#include "app/Autoplay.h"
#include "engine/all/EngineTypes.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/DeploymentSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/device/DesktopDevice.h"
#include "engine/device/DeviceServices.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/SettingsStore.h"
#include "engine/webview/WebViews.h"
#include "framework/sdk/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "game/state/GameConstData.h"
#include "game/state/GameData.h"
#include "game/table/PlayLog.h"

#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint64_t kSeed = 7;
/// Game seconds of play before the measured part, so that the table is full and busy.
constexpr double kWarmUpSeconds = 60.0;
/// Game seconds of the measured play.
constexpr double kPlaySeconds = 180.0;
/// statfs's magic number of tmpfs.
constexpr long kTmpfsMagic = 0x01021994;

/// What the frames of one stretch of play took.
struct Stretch {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    /// Seconds each frame spent committing the store.
    std::vector<double> storeSeconds;
};

/// Plays `seconds` of game time at 60 frames per second, the autoplay deciding each frame's touches.
Stretch Play(engine::Engine& engine, app::Autoplay& player, double seconds) {
    const engine::SettingsStore& store = engine.Settings();
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    Stretch stretch;
    stretch.storeSeconds.reserve(static_cast<size_t>(frames));
    const double gameStart = engine.GetClock().GameTime();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        player.Step();
        const double storeBefore = store.CommitSeconds();
        engine.RunFrame(kFrame);
        stretch.storeSeconds.push_back(store.CommitSeconds() - storeBefore);
    }
    stretch.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stretch.gameSeconds = engine.GetClock().GameTime() - gameStart;
    return stretch;
}

/// The mean of the largest hundredth of `values` (at least one of them).
double WorstHundredthMean(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const size_t count = std::max<size_t>(1, values.size() / 100);
    std::partial_sort(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count), values.end(),
                      std::greater<>());
    return std::accumulate(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count), 0.0) /
           static_cast<double>(count);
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

bool OnTmpfs(const std::string& path) {
    struct statfs info {};
    return statfs(path.c_str(), &info) == 0 && info.f_type == kTmpfsMagic;
}

int BoxHits(const PlayLog::Tally& tally) {
    return std::accumulate(tally.boxHits.begin(), tally.boxHits.end(), 0);
}

int Run(const std::string& dataDir) {
    const std::string assets = engine::Resources::DefaultRoot();
    auto& settings = engine::DeploymentSettings::Instance();
    settings.LoadDefaults(assets);
    GameConstData::ApplySettings(settings);
    // The game writes its log to the data directory as it does for a player; the terminal stays quiet.
    engine::Log::SetStderr(std::getenv("VELMOOR_BENCH_LOG") != nullptr);
    if (!engine::Log::OpenFile(dataDir + "/velmoor.log")) {
        std::fprintf(stderr, "bench_game: cannot write the log file in %s\n", dataDir.c_str());
    }
    engine::Engine engine(engine::EngineOptions{
        dataDir,
        assets,
        kSeed,
        {engine::RegisterEngineTypes, Corvane::RegisterFrameworkTypes, RegisterGameTypes}});
    if (!engine.LoadScene("Loading")) {
        std::fprintf(stderr, "bench_game: cannot load the loading scene\n");
        return 1;
    }
    // Headless as `velmoor --autoplay` runs: no web view windows, and pages meant for a browser are kept in
    // a file.
    engine.Service<engine::WebViews>().SetEnabled(false);
    if (auto* device =
            dynamic_cast<engine::DesktopDevice*>(&engine.Service<engine::DeviceServices>().Get())) {
        device->SetLauncher(engine::DesktopDevice::KeepInFile(dataDir + "/sdk/browser_opened.jsonl"));
    }
    app::Autoplay player(engine, kSeed);
    for (int i = 0; i < 60 * 30 && !(GameData::FormalStart && engine.ActiveScene().Name() == "Velmoor");
         ++i) {
        player.Step();
        engine.RunFrame(kFrame);
    }
    if (engine.ActiveScene().Name() != "Velmoor") {
        std::fprintf(stderr, "bench_game: the table did not open\n");
        return 1;
    }
    Play(engine, player, kWarmUpSeconds);

    engine::PhysicsWorld& physics = engine.Service<engine::PhysicsWorld>();
    const PlayLog::Tally before = PlayLog::Instance().Counts();
    const double bulletBefore = physics.BulletSeconds();
    const Stretch play = Play(engine, player, kPlaySeconds);
    const double bulletWall = physics.BulletSeconds() - bulletBefore;
    const PlayLog::Tally& after = PlayLog::Instance().Counts();
    const int drops = after.drops - before.drops;
    const int boxHits = BoxHits(after) - BoxHits(before);

    std::printf(
        "measured play: %.0f game seconds, %d balls dropped, %d box hits, %d slot spins, %zu prizes\n",
        play.gameSeconds, drops, boxHits, after.spins - before.spins,
        after.prizes.size() - before.prizes.size());
    std::printf("bodies in the world: %d (%zu small and %zu big balls in play)\n", physics.ObjectCount(),
                GameData::smallBallList.size(), GameData::bigBallList.size());
    const double gameFactor = play.gameSeconds / play.wallSeconds;
    const double rawFactor = play.gameSeconds / bulletWall;
    std::printf("game real-time factor: %.1f (raw physics: %.1f)\n", gameFactor, rawFactor);
    std::printf("game real-time factor vs raw physics: %.3f\n", gameFactor / rawFactor);

    std::vector<double> commits;
    std::copy_if(play.storeSeconds.begin(), play.storeSeconds.end(), std::back_inserter(commits),
                 [](double s) { return s > 0.0; });
    std::sort(commits.begin(), commits.end());
    std::printf("store commits in the measured play: %zu in %zu frames, median %.3f ms, slowest %.3f ms\n",
                commits.size(), play.storeSeconds.size(),
                commits.empty() ? 0.0 : commits[commits.size() / 2] * 1000.0,
                commits.empty() ? 0.0 : commits.back() * 1000.0);
    std::printf("save share of a 60 Hz frame: %.4f\n", WorstHundredthMean(play.storeSeconds) / (1.0 / 60.0));

    if (drops == 0 || boxHits == 0) {
        std::fprintf(stderr,
                     "bench_game: FAILED: the measured play dropped %d balls and hit %d boxes; its figures "
                     "would time a sleeping table\n",
                     drops, boxHits);
        return 1;
    }

    const char* minutesText = std::getenv("VELMOOR_BENCH_MINUTES");
    const double minutes = minutesText != nullptr ? std::strtod(minutesText, nullptr) : 2.0;
    Play(engine, player, minutes * 60.0);
    std::printf("peak resident memory after %.0f more minutes of play: %.1f MB\n", minutes,
                static_cast<double>(ResidentPeakKb()) / 1024.0);
    // Leaving like a player closing the game: to the background first (saved records flush), then quit.
    engine.NotifyApplicationPause(true);
    engine.NotifyApplicationQuit();
    return 0;
}

} // namespace

int main() {
    const std::string dataDir = std::string(VELMOOR_BINARY_DIR) + "/bench/game-data";
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "bench_game: cannot make the data directory %s: %s\n", dataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    std::printf("data directory: %s%s\n", dataDir.c_str(),
                OnTmpfs(dataDir) ? " (on tmpfs: the store's figures do not count the disk)" : "");
    const int status = Run(dataDir);
    engine::Log::CloseFile();
    std::filesystem::remove_all(dataDir, ec);
    return status;
}
