#include "engine/base/Random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(mEngine);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    return minInclusive +
           (maxInclusive - minInclusive) * static_cast<float>((mEngine() >> 40) / double(1 << 24));
}

float Random::Value() {
    // 24 random bits give every float in [0, 1) with an exact step and never 1.0.
    return static_cast<float>(mEngine() >> 40) / static_cast<float>(1 << 24);
}

Random& Random::Global() {
    static Random sGlobal;
    return sGlobal;
}

} // namespace engine
