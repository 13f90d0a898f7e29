#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The one seedable generator behind every uniformly drawn number of the game. Main thread only.
class Random {
public:
    explicit Random(uint64_t seed = 1) : mEngine(seed) {}

    /// Restarts the sequence from a seed.
    void Seed(uint64_t seed) { mEngine.seed(seed); }
    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1).
    float Value();

    /// The process-wide generator (seeded by the application's --seed, by tests directly).
    static Random& Global();

private:
    std::mt19937_64 mEngine;
};

} // namespace engine
