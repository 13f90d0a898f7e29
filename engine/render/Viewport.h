#pragma once

namespace engine {

/// Where the game's picture goes in the bound framebuffer: the letterboxed rectangle, in framebuffer pixels
/// from the bottom left, that shows the 720 x 1280 reference frame (the UI's canvas and the 3D view alike).
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 720;
    int height = 1280;

    /// Framebuffer pixels per reference pixel.
    float Scale() const { return static_cast<float>(width) / 720.0f; }
};

} // namespace engine
