// The whole game headless as a player plays it: the autoplay's player (the one `velmoor
// --autoplay` uses) starts from a fresh data directory in the build tree, on the ordinary disk rather than
// a memory file system, so that the store's commits write as they do on a player's machine. It
// drops balls, the boxes spray, the reels spin, the wheel turns and popups are answered during the
// measured minutes; a measured play that drops no ball or hits no box measures a sleeping table and fails
// the run. The frames (all game logic, the interface tree, timers, the store's commits) are timed against
// the part of them that Bullet's own work on the same bodies takes, and against a plain Bullet replay of the
// world's trace (every object and every change the engine made to it, step for step, written by an equal
// play in a process of its own and replayed at the end by the same code as bullet_replay), and the store's
// commits against a 60 Hz frame. VELMOOR_BENCH_MINUTES (default 2) sets how many minutes of play come
// before the memory reading; an hour is the figure worth watching.

#include "bench/LiveTable.h"
#include "engine/core/Clock.h"
#include "engine/physics/PhysicsTraceReplay.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/SettingsStore.h"
#include "game/state/GameData.h"
#include "game/table/PlayLog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// Game seconds of play before the measured part, so that the table is full and busy.
constexpr double kWarmUpSeconds = 60.0;
/// Game seconds of the measured play.
constexpr double kPlaySeconds = 180.0;

/// What the frames of one stretch of play took.
struct Stretch {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    /// Seconds each frame spent committing the store.
    std::vector<double> storeSeconds;
};

/// Plays `seconds` of game time at 60 frames per second.
Stretch Play(bench::LiveTable& table, double seconds) {
    engine::Engine& engine = table.GetEngine();
    const engine::SettingsStore& store = engine.Settings();
    const int frames = static_cast<int>(seconds / bench::LiveTable::kFrame + 0.5);
    Stretch stretch;
    stretch.storeSeconds.reserve(static_cast<size_t>(frames));
    const double gameStart = engine.GetClock().GameTime();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        const double storeBefore = store.CommitSeconds();
        table.Frame();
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

int BoxHits(const PlayLog::Tally& tally) {
    return std::accumulate(tally.boxHits.begin(), tally.boxHits.end(), 0);
}

/// What a play of the warm-up and the measured minutes did in the measured part.
struct Counts {
    int drops = 0;
    int boxHits = 0;
    int spins = 0;
    size_t prizes = 0;
};

/// Opens the table, plays the warm-up and then the measured stretch, and counts what the measured part did.
bool PlayMeasured(bench::LiveTable& table, Stretch& play, Counts& counts, double& bulletWall) {
    if (!table.Open()) {
        return false;
    }
    Play(table, kWarmUpSeconds);
    engine::PhysicsWorld& physics = table.GetEngine().Service<engine::PhysicsWorld>();
    const PlayLog::Tally before = PlayLog::Instance().Counts();
    const double bulletBefore = physics.BulletSeconds();
    physics.MarkTrace();
    play = Play(table, kPlaySeconds);
    physics.MarkTrace();
    bulletWall = physics.BulletSeconds() - bulletBefore;
    const PlayLog::Tally& after = PlayLog::Instance().Counts();
    counts.drops = after.drops - before.drops;
    counts.boxHits = BoxHits(after) - BoxHits(before);
    counts.spins = after.spins - before.spins;
    counts.prizes = after.prizes.size() - before.prizes.size();
    return true;
}

/// Plays the same seeded game from an equal fresh data directory with the physics trace written, in a
/// process of its own so that the timed play runs without the trace's writes and nothing of this play
/// stays in the game's singletons; false, with the reason printed, when it could not. The child leaves
/// its measured counts beside the trace, for the timed play to show it played the same world.
bool WriteTrace(const std::string& trace, Counts& counts) {
    const std::string countsFile = trace + ".counts";
    std::remove(countsFile.c_str());
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("bench_game: fork");
        return false;
    }
    if (child == 0) {
        int status = 1;
        {
            bench::LiveTable table("game-trace-data");
            engine::PhysicsWorld* physics =
                table.Ready() ? &table.GetEngine().Service<engine::PhysicsWorld>() : nullptr;
            // The trace starts with the empty world, so that its replay is the game's world bit for bit.
            Stretch play;
            Counts traced;
            double bulletWall = 0.0;
            if (physics != nullptr && physics->StartTrace(trace) &&
                PlayMeasured(table, play, traced, bulletWall)) {
                physics->StopTrace();
                std::ofstream(countsFile) << traced.drops << " " << traced.boxHits << " " << traced.spins
                                          << " " << traced.prizes << "\n";
                status = 0;
            }
        }
        std::fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_game: FAILED: the traced play did not finish\n");
        return false;
    }
    std::ifstream in(countsFile);
    if (!(in >> counts.drops >> counts.boxHits >> counts.spins >> counts.prizes)) {
        std::fprintf(stderr, "bench_game: FAILED: the traced play left no counts in %s\n",
                     countsFile.c_str());
        return false;
    }
    std::remove(countsFile.c_str());
    return true;
}

int Run() {
    const std::string trace = std::string(VELMOOR_BINARY_DIR) + "/bench/game-physics.trace";
    Counts traced;
    if (!WriteTrace(trace, traced)) {
        return 1;
    }
    bench::LiveTable table("game-data");
    if (!table.Ready()) {
        return 1;
    }
    engine::Engine& engine = table.GetEngine();
    engine::PhysicsWorld& physics = engine.Service<engine::PhysicsWorld>();
    Stretch play;
    Counts counts;
    double bulletWall = 0.0;
    if (!PlayMeasured(table, play, counts, bulletWall)) {
        return 1;
    }
    const int drops = counts.drops;
    const int boxHits = counts.boxHits;
    std::printf(
        "measured play: %.0f game seconds, %d balls dropped, %d box hits, %d slot spins, %zu prizes\n",
        play.gameSeconds, drops, boxHits, counts.spins, counts.prizes);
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

    // The replay stands for this play only if the traced one played the same world.
    if (traced.drops != drops || traced.boxHits != boxHits || traced.spins != counts.spins ||
        traced.prizes != counts.prizes) {
        std::fprintf(
            stderr,
            "bench_game: FAILED: the traced play (%d drops, %d box hits, %d spins, %zu prizes) and the "
            "timed one differ; the replay would time another world\n",
            traced.drops, traced.boxHits, traced.spins, traced.prizes);
        return 1;
    }
    if (drops == 0 || boxHits == 0) {
        std::fprintf(stderr,
                     "bench_game: FAILED: the measured play dropped %d balls and hit %d boxes; its figures "
                     "would time a sleeping table\n",
                     drops, boxHits);
        return 1;
    }

    const char* minutesText = std::getenv("VELMOOR_BENCH_MINUTES");
    const double minutes = minutesText != nullptr ? std::strtod(minutesText, nullptr) : 2.0;
    Play(table, minutes * 60.0);
    std::printf("peak resident memory after %.0f more minutes of play: %.1f MB\n", minutes,
                static_cast<double>(ResidentPeakKb()) / 1024.0);

    // After the memory reading, which is the game's alone.
    const engine::PhysicsReplayResult replay = engine::PhysicsTraceReplay::Run(trace);
    std::remove(trace.c_str());
    if (!replay.ok || replay.stepSeconds <= 0.0) {
        std::fprintf(stderr, "bench_game: FAILED: the physics trace could not be replayed: %s\n",
                     replay.error.c_str());
        return 1;
    }
    const double replayFactor = replay.timedGameSeconds / replay.stepSeconds;
    std::printf("bare Bullet replay: %d steps (%.0f game seconds), real-time factor %.1f; final poses differ "
                "by at most %.2g m\n",
                replay.timedSteps, replay.timedGameSeconds, replayFactor,
                static_cast<double>(replay.maxPositionError));
    std::printf("game real-time factor vs bare Bullet replay: %.3f\n", gameFactor / replayFactor);
    return 0;
}

} // namespace

int main() {
    return Run();
}
