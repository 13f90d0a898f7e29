#include "engine/base/Random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The span of two ints always fits 32 unsigned bits.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t product = (mEngine() >> 32) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        // 2^32 mod span: the draws below it would make the low results likelier than the high ones.
        const uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (low < threshold) {
            product = (mEngine() >> 32) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(product >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    // Divided by 2^24 - 1, the top draw lands on the upper end itself.
    const double unit = static_cast<double>(mEngine() >> 40) / static_cast<double>((1 << 24) - 1);
    const float value = minInclusive + (maxInclusive - minInclusive) * static_cast<float>(unit);
    // Rounding of the product may step one ulp past the end.
    return value > maxInclusive ? maxInclusive : value;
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
