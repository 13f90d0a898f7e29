#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RgbaImage.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A full-screen effect on a camera's picture, fed by the component that owns the look (a ripple, a
/// flash): the fragment shader of resource path `Shader()` redraws the 3D view through the values set
/// here. ScreenEffectPass draws the effect of the first listed camera's object while it is enabled and
/// Visible; headless nothing is drawn and the values stay readable.
///
/// The shader is GLSL 330 core and gets: `in vec2 vUv` (0 ... 1 across the view, from the bottom left),
/// `uniform sampler2D uFrame` (the view as drawn so far), `uniform sampler2D uLookup` (the lookup picture,
/// v = 0 its top row), `uniform vec4 uPoints[kMaxPoints]` with `uniform int uPointCount`, `uniform float
/// uAspect` (width / height of the view), and one uniform per named float (`float`) and colour (`vec4`).
class ScreenEffect : public ComponentOf<ScreenEffect> {
public:
    /// Points the shader sees at most; later ones are left out.
    static constexpr int kMaxPoints = 16;

    /// Resource path of the fragment shader's source, such as "shader/RippleEffect.frag".
    const std::string& Shader() const { return mShader; }
    void SetShader(std::string resourcePath) { mShader = std::move(resourcePath); }
    /// Whether there is anything to draw; when not, the pass leaves the picture as it is.
    bool Visible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }
    /// The shader's point list (for example droplets: place, age, spare).
    const std::vector<std::array<float, 4>>& Points() const { return mPoints; }
    void SetPoints(std::vector<std::array<float, 4>> points) { mPoints = std::move(points); }
    /// Named float and colour uniforms.
    const std::map<std::string, float>& Floats() const { return mFloats; }
    void SetFloat(const std::string& name, float value) { mFloats[name] = value; }
    const std::map<std::string, Color>& Colors() const { return mColors; }
    void SetColor(const std::string& name, const Color& value) { mColors[name] = value; }
    /// The lookup picture (a baked curve, a gradient); uploaded again whenever another one is set.
    const std::shared_ptr<const RgbaImage>& Lookup() const { return mLookup; }
    void SetLookup(std::shared_ptr<const RgbaImage> image) { mLookup = std::move(image); }

private:
    std::string mShader;
    bool mVisible = false;
    std::vector<std::array<float, 4>> mPoints;
    std::map<std::string, float> mFloats;
    std::map<std::string, Color> mColors;
    std::shared_ptr<const RgbaImage> mLookup;
};

} // namespace engine
