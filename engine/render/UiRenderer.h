#pragma once

#include "engine/render/RenderPass.h"

#include <memory>

namespace engine {

class Engine;

/// The interface over the 3D view: the render world's UI graphics in draw order (canvas sorting order,
/// then tree order, as the event system hit-tests them), in the 720 x 1280 reference frame mapped onto
/// the viewport. Pictures come from Textures (or a widget's own picture data) and texts from the glyph
/// atlas, rendered at the raster size nearest above the pixel size they cover on screen; scroll views clip
/// their content with the scissor. Draw calls are batched by texture and clip.
class UiRenderer : public RenderPass {
public:
    /// The engine must outlive the pass.
    explicit UiRenderer(Engine& engine);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Create() override;
    void Draw(const Viewport& viewport) override;

    /// Draw calls of the last Draw, for benchmarks and tests of the batching.
    int LastDrawCalls() const;
    /// Glyph renderings its atlas holds (0 before Create), for tests of how often texts are rendered.
    size_t GlyphRenderings() const;

private:
    struct Gl;
    Engine& mEngine;
    std::unique_ptr<Gl> mGl;
};

} // namespace engine
