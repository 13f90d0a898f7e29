#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The one seedable generator behind every uniformly drawn number of the game. Main thread only.
///
/// Every draw is specified here, not left to the standard library, so that a seed gives the same numbers
/// with any C++ library on any machine: the engine is std::mt19937_64 (whose output the standard fixes).
/// Bounded integers use Lemire's multiply-and-reject method ("Fast Random Integer Generation in an
/// Interval", 2019) on the engine's high 32 bits; floats take its high 24 bits.
class Random {
public:
    explicit Random(uint64_t seed = 1) : mEngine(seed) {}

    /// Restarts the sequence from a seed.
    void Seed(uint64_t seed) { mEngine.seed(seed); }
    /// Uniform integer in [minInclusive, maxExclusive), by Lemire's method; returns minInclusive when the
    /// range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive]: 2^24 evenly spaced values, both ends among them.
    float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1).
    float Value();

    /// The process-wide generator (seeded by the application's --seed, by tests directly).
    static Random& Global();

private:
    std::mt19937_64 mEngine;
};

} // namespace engine
