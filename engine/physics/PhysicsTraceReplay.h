#pragma once

#include <string>

namespace engine {

/// What a replay of a physics trace did and found.
struct PhysicsReplayResult {
    /// False when the trace could not be read; `error` then says where and why.
    bool ok = false;
    std::string error;
    /// Steps in the whole trace.
    int steps = 0;
    /// The timed steps (between the trace's first two marks, or all), their game seconds and the wall
    /// seconds Bullet's stepSimulation took for them.
    int timedSteps = 0;
    double timedGameSeconds = 0.0;
    double stepSeconds = 0.0;
    /// Objects whose final pose the trace recorded and the replay compared, and objects in the replay's
    /// world at the end.
    int comparedPoses = 0;
    int objects = 0;
    /// The largest difference between a recorded final pose and the replay's: origin distance in m, and
    /// the largest difference of a rotation matrix entry.
    float maxPositionError = 0.0f;
    float maxRotationError = 0.0f;
};

/// Plays a trace written by PhysicsWorld::StartTrace in a plain Bullet world built with the engine's
/// world settings, doing to the objects exactly what the engine did, and times only Bullet's stepping.
/// The trace's final poses are compared with the replay's, which shows whether the replay is the game's
/// world.
class PhysicsTraceReplay {
public:
    /// Replays the trace at `path`; a trace that cannot be read (missing, damaged, cut short, from another
    /// format version) gives ok false.
    static PhysicsReplayResult Run(const std::string& path);
};

} // namespace engine
