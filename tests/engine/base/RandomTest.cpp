#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

using engine::Random;

// The draws are pinned: std::mt19937_64's output is fixed by the standard and the bounded draw is the
// engine's own, so these numbers must come out with every standard library. A change here changes every
// seeded session a studio has recorded.
TEST(RandomTest, ASeedGivesTheSameNumbersWithAnyStandardLibrary) {
    struct Case {
        const char* label;
        uint64_t seed;
        int min;
        int max;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"a small range", 1, 0, 10, {1, 1, 4, 0, 3, 9, 4, 0}},
        {"a range across zero", 42, -1000, 1000000, {754910, 638670, 751897, 135408, 903172, 93162}},
        {"the widest range", 7, INT_MIN, INT_MAX, {1092576560, 1929733971, -1643193152, 1683254275}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Random random(c.seed);
        std::vector<int> drawn;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            drawn.push_back(random.Range(c.min, c.max));
        }
        EXPECT_EQ(drawn, c.expected);
    }
    Random floats(3);
    for (float expected : {2.47012806f, -0.433890224f, 2.7219305f, 0.770951509f}) {
        EXPECT_FLOAT_EQ(floats.Range(-2.0f, 6.0f), expected);
    }
}

TEST(RandomTest, BoundedDrawsStayInTheirRangeAndCoverItEvenly) {
    Random random(11);
    constexpr int kDraws = 70000;
    std::array<int, 7> counts{};
    for (int i = 0; i < kDraws; ++i) {
        const int v = random.Range(3, 10);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 10);
        counts[static_cast<size_t>(v - 3)]++;
    }
    // Chi-square with 6 degrees of freedom: 22.5 is exceeded by chance once in a thousand seeds.
    double chiSquare = 0.0;
    for (int n : counts) {
        const double expected = kDraws / 7.0;
        chiSquare += (n - expected) * (n - expected) / expected;
    }
    EXPECT_LT(chiSquare, 22.5);

    for (int i = 0; i < 1000; ++i) {
        const int wide = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        const float f = random.Range(-1.5f, 2.5f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 2.5f);
        const float unit = random.Value();
        EXPECT_GE(unit, 0.0f);
        EXPECT_LT(unit, 1.0f);
    }
}

TEST(RandomTest, AnEmptyRangeAnswersItsLowerEndAndDrawsNothing) {
    Random random(5);
    Random twin(5);
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(random.Range(3.0f, -3.0f), 3.0f);
    EXPECT_EQ(random.Range(0, 1000), twin.Range(0, 1000)) << "an empty range must not use up a draw";
}
