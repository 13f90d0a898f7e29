#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

// The pixel tests of the renderer stand on this: a core context on the virtual display, drawing offscreen.
TEST(GlContextTest, ClearsTheOffscreenFramebuffer) {
    testsupport::GlTestContext gl(64, 32);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<uint8_t> pixels = gl.ReadPixels();
    const uint8_t* p = testsupport::GlTestContext::At(pixels, gl.Width(), 63, 31);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}
