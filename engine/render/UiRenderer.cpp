/*
 * Draws the frame's interface in one pass. Draw sorts the widgets, lets them fill a UiDrawList,
 * finds a place in the atlas for its glyphs, then flattens triangles and glyph quads into one
 * vertex array cut into DrawCall ranges. Only then does it touch GL drawing state: atlas pixels
 * and vertices are uploaded once and the ranges drawn in order. Until Create has succeeded, Draw
 * does nothing.
 */
#include "engine/render/UiRenderer.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/UiDrawable.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/GlTextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Maps the reference frame onto clip space: (0, 0) goes to (-1, -1) and (360, 640) to the centre
// (0, 0). Both have y up, so nothing is flipped, and glViewport does the scaling to framebuffer
// pixels.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / vec2(720.0, 1280.0) * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The glyph atlas is a one-channel texture swizzled to (1, 1, 1, coverage), so one shader serves
// pictures, plain colour (a white texel) and glyphs alike.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

/// How far italic glyphs lean: horizontal shift per unit of height above the baseline.
constexpr float kItalicSlant = 0.2f;
/// The atlas's largest side, when the GPU allows it.
constexpr int kMaxAtlasSize = 4096;

// A range of the shared vertex array drawn with one texture and one scissor. The clip stays in
// reference pixels until Draw converts it.
struct DrawCall {
    GLuint texture = 0;
    std::optional<UiClip> clip;
    GLint first = 0;
    GLsizei count = 0;
};

// A glyph's place in the atlas with the size it was rasterised at, which AddGlyphQuads needs to
// scale the bitmap back to local units.
struct PlacedEntry {
    GlyphAtlas::Entry entry;
    int pixelSize = 0;
};

} // namespace

struct UiRenderer::Gl {
    GlProgram program;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint atlasTexture = 0;
    // The atlas version the texture holds; empty before the first upload, so the first comparison
    // in UploadAtlas fails and the pixels are sent.
    std::optional<std::uint64_t> atlasVersion;
    std::optional<GlyphAtlas> atlas;
    GlTextureCache textures;
    UiDrawList list;
    std::vector<UiVertex> vertices;
    std::vector<DrawCall> calls;
    bool loggedAtlasFull = false;

    // Also runs when Create gives up early: the names are then still 0, which GL's delete calls
    // ignore.
    ~Gl() {
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteTextures(1, &atlasTexture);
    }

    GLuint TextureFor(const std::shared_ptr<const RgbaImage>& picture);
    /// Every glyph of the list placed in the atlas (an empty entry for one that found no room).
    std::vector<PlacedEntry> PlaceGlyphs(float pixelsPerUnit);
    void AddGlyphQuads(const UiDrawList::Item& item, const std::vector<PlacedEntry>& placed);
    void AddCall(GLuint texture, const std::optional<UiClip>& clip, size_t first);
    void UploadAtlas();
};

// A null picture and one that cannot be uploaded both end at the white texel, so the vertex colour
// alone shows. Find sets failedNow only for a non-null picture, so the message may read its size.
GLuint UiRenderer::Gl::TextureFor(const std::shared_ptr<const RgbaImage>& picture) {
    const GlTextureCache::Found found = textures.Find(picture);
    if (found.failedNow) {
        Log::Warning("a " + std::to_string(picture->width) + " x " + std::to_string(picture->height) +
                     " interface picture has inconsistent pixels; drawn as plain colour");
    }
    return found.texture != nullptr ? found.texture->Id() : textures.White().Id();
}

// The result runs parallel to list.Glyphs(). With an axisY of length 1.5 and a 1080 pixel wide
// viewport (1.5 pixels per unit), a glyph of size 40 covers 40 * 1.5 * 1.5 = 90 pixels.
std::vector<PlacedEntry> UiRenderer::Gl::PlaceGlyphs(float pixelsPerUnit) {
    const std::vector<UiGlyph>& glyphs = list.Glyphs();
    std::vector<PlacedEntry> placed(glyphs.size());
    // A full atlas starts again once; what still finds no room this frame is left out.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool full = false;
        for (const UiDrawList::Item& item : list.Items()) {
            if (!item.glyphs) {
                continue;
            }
            // Rendered at the size the glyph covers in framebuffer pixels, so scaled texts stay sharp.
            const float scale = item.transform.axisY.Length() * pixelsPerUnit;
            for (size_t i = item.first; i < item.first + item.count; ++i) {
                const UiGlyph& g = glyphs[i];
                // Glyphs under half a pixel are not drawn; the rest come from the atlas's few raster sizes.
                const float cover = g.size * scale;
                const int pixels = cover < 0.5f ? 0 : GlyphAtlas::RasterSize(cover);
                std::optional<GlyphAtlas::Entry> entry;
                if (g.face != nullptr && pixels > 0) {
                    entry = atlas->Find(*g.face, g.glyph, pixels);
                    // Only a glyph that was looked up can mark the atlas as full; one without a
                    // face or too small to draw must not cause a reset.
                    full = full || !entry;
                }
                placed[i] = {entry.value_or(GlyphAtlas::Entry{}), pixels};
            }
        }
        if (!full) {
            break;
        }
        // After the reset the second round looks up every glyph again and overwrites the entries
        // of the first, which no longer hold. A second failure does not reset, because this
        // frame's quads use what did fit.
        if (attempt == 0) {
            atlas->Reset();
        } else if (!loggedAtlasFull) {
            loggedAtlasFull = true;
            Log::Warning("the glyph atlas (" + std::to_string(atlas->Size()) +
                         " pixels square) cannot hold one frame's texts; some glyphs are not drawn");
        }
    }
    return placed;
}

void UiRenderer::Gl::AddGlyphQuads(const UiDrawList::Item& item, const std::vector<PlacedEntry>& placed) {
    const float atlasSize = static_cast<float>(atlas->Size());
    for (size_t i = item.first; i < item.first + item.count; ++i) {
        const UiGlyph& g = list.Glyphs()[i];
        const GlyphAtlas::Entry& e = placed[i].entry;
        // Skipping here also keeps glyphs with a pixelSize of 0 away from the division below.
        if (e.width == 0 || e.height == 0) {
            continue;
        }
        // A glyph of size 30 rasterised at 60 gives 0.5, so a bitmap 40 pixels wide covers 20
        // local units.
        const float unit = g.size / static_cast<float>(placed[i].pixelSize); // local units per glyph pixel
        const float x0 = g.origin.x + static_cast<float>(e.left) * unit;
        const float x1 = x0 + static_cast<float>(e.width) * unit;
        // The entry's top counts upwards from the origin, so the quad hangs down from y1 by the
        // bitmap's height.
        const float y1 = g.origin.y + static_cast<float>(e.top) * unit;
        const float y0 = y1 - static_cast<float>(e.height) * unit;
        const float slant = g.italic ? kItalicSlant : 0.0f;
        // Leans in local space, before the transform, so the slant turns with the text. A corner
        // 10 units above the origin moves 2 to the right, one below it moves left.
        const auto corner = [&](float x, float y) {
            return item.transform.Apply({x + (y - g.origin.y) * slant, y});
        };
        const Vector2 uv0{static_cast<float>(e.x) / atlasSize, static_cast<float>(e.y) / atlasSize};
        const Vector2 uv1{static_cast<float>(e.x + e.width) / atlasSize,
                          static_cast<float>(e.y + e.height) / atlasSize};
        const UiVertex bl{corner(x0, y0), {uv0.x, uv1.y}, g.color};
        const UiVertex tl{corner(x0, y1), {uv0.x, uv0.y}, g.color};
        const UiVertex tr{corner(x1, y1), {uv1.x, uv0.y}, g.color};
        const UiVertex br{corner(x1, y0), {uv1.x, uv1.y}, g.color};
        vertices.insert(vertices.end(), {bl, tl, tr, bl, tr, br});
    }
}

// Expects `first` to be the vertex count before the item was appended. Merging only with the last
// call keeps the drawing order: textures A, A, B, A under one clip become three calls, not two.
void UiRenderer::Gl::AddCall(GLuint texture, const std::optional<UiClip>& clip, size_t first) {
    const auto count = static_cast<GLsizei>(vertices.size() - first);
    if (count == 0) {
        return;
    }
    // Growing the count is enough, because the last call's vertices end exactly where the new ones
    // begin.
    if (!calls.empty() && calls.back().texture == texture && calls.back().clip == clip) {
        calls.back().count += count;
        return;
    }
    calls.push_back({texture, clip, static_cast<GLint>(first), count});
}

void UiRenderer::Gl::UploadAtlas() {
    if (atlasVersion == atlas->Version()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // Rows are tightly packed single bytes, while GL by default expects each row to start on a
    // four-byte boundary.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->Size(), atlas->Size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas->Pixels().data());
    atlasVersion = atlas->Version();
}

UiRenderer::UiRenderer(Engine& engine) : mEngine(engine) {}

UiRenderer::~UiRenderer() = default;

// Builds everything in a local Gl and hands it to mGl last, so a shader failure leaves the pass
// without GL state and the other methods see null.
bool UiRenderer::Create() {
    auto gl = std::make_unique<Gl>();
    if (!gl->program.Create("ui", kVertexShader, kFragmentShader)) {
        return false;
    }
    glGenVertexArrays(1, &gl->vertexArray);
    glGenBuffers(1, &gl->vertexBuffer);
    glBindVertexArray(gl->vertexArray);
    // Must be bound before the attribute pointers are set: each one records the buffer bound at
    // that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, gl->vertexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    gl->textures.Create();

    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    gl->atlas.emplace(std::min(static_cast<int>(maxTexture), kMaxAtlasSize));
    glGenTextures(1, &gl->atlasTexture);
    glBindTexture(GL_TEXTURE_2D, gl->atlasTexture);
    // The default minifying filter needs mipmaps; without them the texture would be incomplete and
    // not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    mGl = std::move(gl);
    return true;
}

int UiRenderer::LastDrawCalls() const {
    return mGl != nullptr ? static_cast<int>(mGl->calls.size()) : 0;
}

size_t UiRenderer::GlyphRenderings() const {
    return mGl != nullptr && mGl->atlas ? mGl->atlas->Count() : 0;
}

void UiRenderer::Draw(const Viewport& viewport) {
    const RenderWorld* world = mEngine.FindService<RenderWorld>();
    if (mGl == nullptr || world == nullptr || viewport.width <= 0 || viewport.height <= 0) {
        return;
    }
    Gl& gl = *mGl;
    gl.list.Clear();
    gl.vertices.clear();
    gl.calls.clear();

    std::vector<UiDrawable*> drawables = world->UiGraphicsInDrawOrder();
    // Must be stable: widgets of equal sorting order keep the tree order they arrive in.
    std::stable_sort(drawables.begin(), drawables.end(), [](const UiDrawable* a, const UiDrawable* b) {
        return a->DrawSortingOrder() < b->DrawSortingOrder();
    });
    for (const UiDrawable* drawable : drawables) {
        drawable->BuildDraw(gl.list);
    }

    // All glyphs are placed before the first quad is built, since a reset halfway would leave
    // earlier quads pointing at replaced atlas areas.
    const std::vector<PlacedEntry> placed = gl.PlaceGlyphs(viewport.Scale());
    for (const UiDrawList::Item& item : gl.list.Items()) {
        const size_t first = gl.vertices.size();
        if (item.glyphs) {
            gl.AddGlyphQuads(item, placed);
            gl.AddCall(gl.atlasTexture, item.clip, first);
        } else {
            const auto begin = gl.list.Vertices().begin() + static_cast<std::ptrdiff_t>(item.first);
            gl.vertices.insert(gl.vertices.end(), begin, begin + static_cast<std::ptrdiff_t>(item.count));
            gl.AddCall(gl.TextureFor(item.picture), item.clip, first);
        }
    }
    // The list still holds this frame's pictures, so their copies survive and the texture names in
    // the calls stay valid. Running before the early return lets copies go even when nothing is
    // drawn.
    gl.textures.DropUnused();
    if (gl.calls.empty()) {
        return;
    }
    gl.UploadAtlas();

    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that coverage adds up: 0.5 over 0.5 gives 0.75,
    // where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.program.Use();
    glUniform1i(gl.program.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gl.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.vertices.size() * sizeof(UiVertex)),
                 gl.vertices.data(), GL_STREAM_DRAW);
    const float sx = static_cast<float>(viewport.width) / 720.0f;
    const float sy = static_cast<float>(viewport.height) / 1280.0f;
    for (const DrawCall& call : gl.calls) {
        if (call.clip) {
            // Edges are rounded, not sizes, so neighbouring clips meet without a gap: at a scale
            // of 1.5 an edge shared at 101 becomes 152 for both.
            const long x0 = std::lround(call.clip->min.x * sx);
            const long y0 = std::lround(call.clip->min.y * sy);
            const long x1 = std::lround(call.clip->max.x * sx);
            const long y1 = std::lround(call.clip->max.y * sy);
            glEnable(GL_SCISSOR_TEST);
            // The scissor counts from the framebuffer's corner, hence the viewport offset. GL
            // rejects negative sizes, which would leave the previous box in force; zero hides the
            // call.
            glScissor(viewport.x + static_cast<GLint>(x0), viewport.y + static_cast<GLint>(y0),
                      static_cast<GLsizei>(std::max(x1 - x0, 0L)),
                      static_cast<GLsizei>(std::max(y1 - y0, 0L)));
        } else {
            // Undoes the scissor of an earlier call; the viewport still bounds what is drawn.
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, call.texture);
        glDrawArrays(GL_TRIANGLES, call.first, call.count);
    }
    // A scissor left on would also restrict later clears. Depth test and face culling stay off for
    // whatever draws next.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace engine
