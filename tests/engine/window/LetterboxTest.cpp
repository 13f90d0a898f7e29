#include "engine/window/Letterbox.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using engine::Letterbox;
using engine::Vector2;
using engine::Viewport;

TEST(LetterboxTest, FitsTheReferenceFrameCentredInAnyDrawable) {
    struct Case {
        int width;
        int height;
        Viewport expected;
    };
    const std::vector<Case> cases = {
        {720, 1280, {0, 0, 720, 1280}},   // exact
        {1440, 2560, {0, 0, 1440, 2560}}, // exact, HiDPI
        {540, 960, {0, 0, 540, 960}},     // the default window
        {1280, 720, {437, 0, 405, 720}},  // wider: bars left and right
        {800, 600, {231, 0, 338, 600}},   // wider, odd offset
        {720, 1600, {0, 160, 720, 1280}}, // taller: bars top and bottom
        {99, 1001, {0, 412, 99, 176}},    // taller, odd sizes
        {541, 961, {0, 0, 541, 961}},     // within rounding of the shape: no bar
        {1, 1, {0, 0, 1, 1}},             // tiny, never empty
        {0, 0, {0, 0, 0, 0}},             // minimised
        {540, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Viewport v = Letterbox::Fit(c.width, c.height);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
    }
}

TEST(LetterboxTest, MapsWindowPointsToReferencePixels) {
    struct Case {
        const char* name;
        Letterbox box;
        Vector2 point;
        std::optional<Vector2> reference; // nothing: outside the picture
        Vector2 clamped;
    };
    const std::vector<Case> cases = {
        {"centre of a wide window", {800, 600, 800, 600}, {400, 300}, Vector2(360, 640), {360, 640}},
        {"top left of an exact window", {720, 1280, 720, 1280}, {0, 0}, Vector2(0, 1280), {0, 1280}},
        {"bottom right of a half-size window", {360, 640, 360, 640}, {360, 640}, Vector2(720, 0), {720, 0}},
        // Window points are half the drawable's pixels on a 2x screen.
        {"HiDPI", {540, 960, 1080, 1920}, {135, 240}, Vector2(180, 960), {180, 960}},
        {"HiDPI, wide", {640, 360, 1280, 720}, {320, 90}, Vector2(360, 960), {360, 960}},
        {"left bar", {800, 600, 800, 600}, {100, 300}, std::nullopt, {0, 640}},
        {"right bar, low", {800, 600, 800, 600}, {700, 590}, std::nullopt, {720, 1280.0f * 10 / 600}},
        {"off the window above", {720, 1280, 720, 1280}, {360, -50}, std::nullopt, {360, 1280}},
        {"minimised", {0, 0, 0, 0}, {0, 0}, std::nullopt, {0, 0}},
    };
    // Within one drawable pixel: a viewport's size is rounded to whole pixels.
    constexpr float kTolerance = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Vector2> reference = c.box.ToReference(c.point);
        ASSERT_EQ(reference.has_value(), c.reference.has_value());
        if (reference) {
            EXPECT_NEAR(reference->x, c.reference->x, kTolerance);
            EXPECT_NEAR(reference->y, c.reference->y, kTolerance);
        }
        const Vector2 clamped = c.box.ToReferenceClamped(c.point);
        EXPECT_NEAR(clamped.x, c.clamped.x, kTolerance);
        EXPECT_NEAR(clamped.y, c.clamped.y, kTolerance);
    }
}
