#pragma once

#include "engine/render/RenderPass.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

class Engine;
class ScreenEffect;

/// Redraws the picture drawn so far through the ScreenEffect on the first listed camera's object (see
/// ScreenEffect for what its shader gets): the view is copied (multisampled targets resolved) into a
/// texture of the viewport's size, and a full-screen triangle draws it back through the effect's shader.
/// Without a visible, enabled effect it draws nothing. A shader that cannot be read or built is logged
/// once and its effect left out. Runs after the 3D view and before the interface, so the interface stays
/// crisp.
class ScreenEffectPass : public RenderPass {
public:
    /// The engine must outlive the pass.
    explicit ScreenEffectPass(Engine& engine);
    ~ScreenEffectPass() override;
    ScreenEffectPass(const ScreenEffectPass&) = delete;
    ScreenEffectPass& operator=(const ScreenEffectPass&) = delete;

    bool Create() override;
    void Draw(const Viewport& viewport) override;

    /// Frames the pass has redrawn the picture in, for tests.
    long DrawnFrames() const { return mDrawnFrames; }

private:
    struct Gl;

    /// The effect to draw this frame, or null.
    const ScreenEffect* CurrentEffect() const;
    /// Copies the view into the frame texture; false (logged once) when the target cannot be read.
    bool CopyView(const Viewport& viewport, unsigned target);

    Engine& mEngine;
    std::unique_ptr<Gl> mGl;
    std::set<std::string> mWarned;
    long mDrawnFrames = 0;
};

} // namespace engine
