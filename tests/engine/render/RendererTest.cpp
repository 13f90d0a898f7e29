/*
 * Draws frames through the renderer into an offscreen context and reads the pixels back. Passes
 * are created when added and then run in order within a viewport smaller than the target, while
 * the area around it must be black. The test passes fill the viewport with one colour, so the
 * colour found there tells which pass drew last and where.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using engine::Renderer;
using engine::RenderPass;
using engine::Viewport;

namespace {

/// Fills its viewport with one colour; optionally draws offscreen first and leaves that bound, as a
/// shadow pass would if it forgot to restore the binding.
class FillPass : public RenderPass {
public:
    FillPass(std::array<float, 3> color, bool createOk = true, bool strayBinding = false)
        : mColor(color), mCreateOk(createOk), mStrayBinding(strayBinding) {}
    // Deleting GL objects needs a live context, so the renderer that owns the passes has to be
    // destroyed before the context. Declaring it later in the test ensures that.
    ~FillPass() override {
        if (mStray != 0) {
            glDeleteFramebuffers(1, &mStray);
            glDeleteRenderbuffers(1, &mStrayColor);
        }
    }
    bool Create() override {
        // Counted before the result is known, so a pass that fails to create is counted too.
        ++creates;
        if (mStrayBinding) {
            glGenFramebuffers(1, &mStray);
            glBindFramebuffer(GL_FRAMEBUFFER, mStray);
            glGenRenderbuffers(1, &mStrayColor);
            glBindRenderbuffer(GL_RENDERBUFFER, mStrayColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 8, 8);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mStrayColor);
        }
        return mCreateOk;
    }
    void Draw(const Viewport& viewport) override {
        seen = viewport;
        glClearColor(mColor[0], mColor[1], mColor[2], 1.0f);
        // glClear ignores the GL viewport and obeys only the scissor box. The test is switched off
        // again because a later clear of the whole target would otherwise be cut to this box.
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        // Leaves both a foreign framebuffer and an 8 by 8 viewport behind, so the next pass draws
        // in the right place only if the renderer sets them again.
        if (mStrayBinding) {
            glBindFramebuffer(GL_FRAMEBUFFER, mStray);
            glViewport(0, 0, 8, 8);
        }
    }
    static inline int creates = 0;
    Viewport seen{0, 0, 0, 0};

private:
    std::array<float, 3> mColor;
    bool mCreateOk;
    bool mStrayBinding;
    GLuint mStray = 0;
    GLuint mStrayColor = 0;
};

} // namespace

TEST(RendererTest, ClearsTheBarsAndRunsThePassesInTheViewport) {
    testsupport::GlTestContext gl(100, 60);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    // Leftovers of an earlier frame must not show in the bars.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    engine::Engine engine;
    // The counter is shared by all instances and has to start from zero here.
    FillPass::creates = 0;
    Renderer renderer(engine);
    EXPECT_TRUE(renderer.AddPass(std::make_unique<FillPass>(std::array<float, 3>{1, 0, 0}, true, true)));
    EXPECT_FALSE(renderer.AddPass(std::make_unique<FillPass>(std::array<float, 3>{0, 0, 1}, false)));
    auto green = std::make_unique<FillPass>(std::array<float, 3>{0, 1, 0});
    // Taken before the move, since the unique pointer is empty afterwards; the renderer keeps the
    // pass alive.
    FillPass* greenPass = green.get();
    EXPECT_TRUE(renderer.AddPass(std::move(green)));
    EXPECT_EQ(renderer.PassCount(), 2u);
    // The first pass binds its own framebuffer in Create, so the context's one is bound again
    // before the frames run.
    glBindFramebuffer(GL_FRAMEBUFFER, gl.Framebuffer());

    const Viewport viewport{40, 0, 34, 40};
    renderer.SetTarget(gl.Width(), gl.Height(), viewport);
    engine.RunFrames(2);
    // Three calls for two kept passes: the blue one failed and was not added. Two frames did not
    // add any.
    EXPECT_EQ(FillPass::creates, 3) << "Create runs once per pass, when it is added";
    EXPECT_EQ(greenPass->seen.x, 40);
    EXPECT_EQ(greenPass->seen.width, 34);

    // The last pass wins inside the viewport although the first left another framebuffer bound.
    const std::vector<uint8_t> pixels = gl.ReadPixels();
    struct Probe {
        int x;
        int y;
        std::array<uint8_t, 3> rgb;
    };
    // The viewport covers columns 40 to 73 and rows 0 to 39. The probes sit on both sides of its
    // edges: 39 and 74 are black, 40 and 73 are green.
    const std::vector<Probe> probes = {
        {0, 0, {0, 0, 0}},   {39, 20, {0, 0, 0}},  {74, 20, {0, 0, 0}},   {56, 40, {0, 0, 0}},
        {99, 59, {0, 0, 0}}, {40, 0, {0, 255, 0}}, {56, 20, {0, 255, 0}}, {73, 39, {0, 255, 0}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        // Row 0 is the bottom one here, unlike in the picture from ReadFrame.
        const uint8_t* px = testsupport::GlTestContext::At(pixels, gl.Width(), p.x, p.y);
        EXPECT_EQ(px[0], p.rgb[0]);
        EXPECT_EQ(px[1], p.rgb[1]);
        EXPECT_EQ(px[2], p.rgb[2]);
    }

    // The read-back picture is top row first: the viewport sits at the bottom, so the top row is a bar.
    const engine::RgbaImage frame = renderer.ReadFrame();
    ASSERT_EQ(frame.width, 100);
    ASSERT_EQ(frame.height, 60);
    const auto rgba = [&frame](int x, int y) {
        // Rows are 100 pixels of four bytes with no padding, so (50, 59) starts at byte 23800.
        const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * 100 + x) * 4];
        return std::vector<uint8_t>(p, p + 4);
    };
    // Column 50 lies inside the viewport in both checks, so only the row decides between bar and
    // green.
    EXPECT_EQ(rgba(50, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(rgba(50, 59), (std::vector<uint8_t>{0, 255, 0, 255}));
}
