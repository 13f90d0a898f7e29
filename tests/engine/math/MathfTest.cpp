/*
 * Checks DeltaAngle against a table of angle pairs, some of them more than a full circle apart.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

using engine::Mathf;

TEST(MathfTest, DeltaAngleIsTheShortestTurnInTheHalfOpenRangeUpTo180) {
    struct Case {
        float from;
        float to;
        float delta;
    };
    // A half turn in either direction gives +180, while 0 to 181 wraps to 181 - 360 = -179.
    const Case cases[] = {
        {0, 180, 180},  {180, 0, 180},  {0, -180, 180}, {90, -90, 180}, {-90, 90, 180},
        {0, 540, 180},  {10, 350, -20}, {350, 10, 20},  {0, 0, 0},      {-180, 180, 0},
        {0, -190, 170}, {0, 181, -179}, {0, 179, 179},  {720, 0, 0},    {0, -1e-5f, -1e-5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
    }
}
