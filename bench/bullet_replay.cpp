// Plays a physics trace (written by PhysicsWorld::StartTrace, as bench_game does) in plain Bullet with the
// engine's world settings, and times only Bullet's stepping: the bare Bullet figure that the game's own
// frame loop is weighed against. It fails on a trace it cannot read.
//
//   bullet_replay TRACE

#include "engine/physics/PhysicsTraceReplay.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TRACE\n", argv[0]);
        return 2;
    }
    const engine::PhysicsReplayResult replay = engine::PhysicsTraceReplay::Run(argv[1]);
    if (!replay.ok) {
        std::fprintf(stderr, "bullet_replay: FAILED: %s\n", replay.error.c_str());
        return 1;
    }
    std::printf(
        "bare Bullet replay: %d steps, %d timed (%.1f game seconds) in %.3f s: real-time factor %.1f\n",
        replay.steps, replay.timedSteps, replay.timedGameSeconds, replay.stepSeconds,
        replay.stepSeconds > 0.0 ? replay.timedGameSeconds / replay.stepSeconds : 0.0);
    std::printf("final poses of %d of %d objects compared: largest difference %.3g m, %.3g in rotation\n",
                replay.comparedPoses, replay.objects, static_cast<double>(replay.maxPositionError),
                static_cast<double>(replay.maxRotationError));
    return 0;
}
