#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(QuaternionTest, EulerFollowsTheWorldConventions) {
    // Left-handed, y up: a quarter turn about y takes forward (+z) to +x; about x takes forward down.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), {0, 1, 0});
    // Order z, then x, then y.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) *
                          Quaternion::AngleAxis(30, Vector3::Right()) *
                          Quaternion::AngleAxis(50, Vector3::Forward());
    EXPECT_NEAR(std::fabs(Quaternion::Dot(q, composed)), 1.0f, 1e-6f);
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{7.88f, 180.0f, 0}, {7.88f, 171.3f, 0}, {10, 20, 30}, {-45, 0, 0}, {0, 0, 359}};
    for (const Vector3& e : cases) {
        Quaternion q = Quaternion::Euler(e);
        // Comparing rotations instead of angles lets -45 come back as 315.
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    // Here the angles themselves count: -10 + 360 = 350 and -188.7 + 360 = 171.3.
    ExpectNear(Quaternion::Euler(-10, -188.7f, 0).EulerAngles(), {350, 171.3f, 0}, 1e-3f);
}

TEST(QuaternionTest, AngleOfNearAndEqualRotationsIsExact) {
    struct Case {
        const char* name;
        Quaternion a;
        Quaternion b;
        float degrees;
        float tolerance;
    };
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion r = Quaternion::Euler(-47.3f, 171.3f, 7.88f);
    const Quaternion minus(-q.x, -q.y, -q.z, -q.w);
    // A tolerance of 0 demands exactly 0 degrees. For a turn of 0.001 degrees the dot product
    // differs from 1 by about 4e-11, which a float cannot hold, so an angle taken from its arc
    // cosine would be lost.
    const Case cases[] = {
        {"a rotation with itself", q, q, 0.0f, 0.0f},
        {"another with itself", r, r, 0.0f, 0.0f},
        {"with its negative (the same rotation)", q, minus, 0.0f, 0.0f},
        {"a thousandth of a degree away", q, q * Quaternion::AngleAxis(0.001f, Vector3::Up()), 0.001f, 1e-4f},
        {"a hundredth", r, Quaternion::AngleAxis(0.01f, Vector3::Right()) * r, 0.01f, 1e-4f},
        {"a quarter turn", q, q * Quaternion::AngleAxis(90, Vector3::Forward()), 90.0f, 1e-3f},
        {"a half turn", Quaternion(), Quaternion::AngleAxis(180, Vector3::Up()), 180.0f, 1e-3f},
        {"not normalised", Quaternion(0, 0, 0, 2), Quaternion(0, 0, 0, 0.5f), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, c.tolerance) << c.name;
    }
}
