#pragma once

#include "engine/core/EngineModule.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/Viewport.h"

#include <memory>
#include <vector>

namespace engine {

class Engine;

/// Draws the frame in the engine's Render phase: clears the whole target to black (the letterbox bars),
/// then runs its passes in the order they were added, each inside the viewport. It draws into the
/// framebuffer bound when the phase starts and gives every pass that binding and viewport back, so a
/// pass that renders elsewhere first (a shadow map) cannot spoil the next one. The scissor test is left to
/// the passes (it would clip their own offscreen targets): a pass that clears should scissor its clear to
/// the viewport, or it paints over the bars. Lives on the GL context
/// of the window that made it: construct, add passes, render and destroy it with that context current.
class Renderer : public EngineModule {
public:
    /// Joins the engine's Render phase until destroyed; the engine must outlive it.
    explicit Renderer(Engine& engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Creates the pass and puts it after the others; a pass whose Create fails is left out (false).
    bool AddPass(std::unique_ptr<RenderPass> pass);
    /// Number of passes that run each frame.
    size_t PassCount() const { return mPasses.size(); }

    /// Size of the target in pixels and where the reference frame goes in it (Letterbox::Fit).
    void SetTarget(int width, int height, const Viewport& viewport);
    const Viewport& GetViewport() const { return mViewport; }

    FramePhases Phases() const override { return {FramePhase::Render}; }
    void OnRender() override;

    /// The target as last drawn, rows top to bottom (an image file's order); empty before the first frame.
    /// Read it before the buffers are swapped.
    RgbaImage ReadFrame() const;

private:
    Engine& mEngine;
    std::vector<std::unique_ptr<RenderPass>> mPasses;
    int mWidth = 0;
    int mHeight = 0;
    Viewport mViewport;
    bool mDrawn = false;
    unsigned mFramebuffer = 0; // the draw framebuffer bound when the last frame started
};

} // namespace engine
