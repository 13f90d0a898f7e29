#pragma once

#include "engine/render/Viewport.h"

namespace engine {

/// One layer of the window's picture (the 3D view, the interface over it). The renderer runs its passes in
/// the order they were added, each drawing into the bound framebuffer inside the viewport. A pass lives
/// on the GL context of the window that made it: Create and Draw run with that context current.
class RenderPass {
public:
    virtual ~RenderPass() = default;

    /// Makes the pass's GL objects (shaders, buffers); false, after a log line, when the context cannot
    /// serve it, and the renderer then leaves the pass out.
    virtual bool Create() = 0;
    /// Draws this frame's state of the render world.
    virtual void Draw(const Viewport& viewport) = 0;
};

} // namespace engine
