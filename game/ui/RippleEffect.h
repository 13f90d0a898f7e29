#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/RgbaImage.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class ScreenEffect;
} // namespace engine

/// One ring of the ripple: where it fell (screen fractions, 0 ... 1 from the bottom left) and how long ago,
/// in wave-time units.
class Droplet {
public:
    /// A droplet that fell long ago, so its ring has left the screen.
    static constexpr float kCalmTime = 1000.0f;

    /// Lets the droplet fall anew at `position`.
    void Reset(engine::Vector2 position);
    /// Ages the droplet by `delta` wave-time units.
    void Update(float delta) { time += delta; }
    /// The shader's view of the droplet on a screen of width / height `aspect`: x scaled by the aspect so
    /// that rings stay round, y, the time, and 0.
    std::array<float, 4> MakeShaderParameter(float aspect) const;

    engine::Vector2 position;
    float time = kCalmTime;
};

/// What the full-screen ripple pass reads each frame.
struct RippleMaterial {
    std::vector<std::array<float, 4>> drops;
    engine::Color reflectionColor;
    float refractionStrength = 0.0f;
    float reflectionStrength = 0.0f;
    float aspect = 1.0f;
};

/// A screen-space water ripple on the camera's picture: droplets fall every dropInterval seconds at random
/// places (or where Emit puts them) and spread rings whose profile is the waveform curve, baked into a
/// gradient texture. It feeds the engine's ScreenEffect on its object (added when missing) with `shader`,
/// the droplets, `gradTexture` and the strengths, and shows it only while a ring is on the screen.
class RippleEffect : public engine::ComponentOf<RippleEffect> {
public:
    /// Pixels of the baked waveform.
    static constexpr int kGradientWidth = 2048;

    /// The ripple on the first listed camera's object, or null.
    static RippleEffect* OnCamera(engine::Engine& engine);

    void Start() override;
    void Update() override;

    /// Lets droplets fall every `interval` seconds at random places, the first at once.
    void Play(float interval);
    /// Whether a droplet's ring is still on the screen.
    bool IsRippling() const;

    /// Lets the next droplet (the oldest of the ring buffer) fall at `position` (screen fractions).
    void Emit(engine::Vector2 position);
    /// Calms the water: every droplet is put out and no more fall on their own (Emit still works).
    void Stop();
    /// Copies the droplets and settings into `material` for the pass.
    void UpdateShaderParameters();
    /// The waveform's value at `t` (0 ... 1), linear between its keys, flat beyond the ends; 0 without keys.
    float SampleWaveform(float t) const;

    /// The ring's profile as (t, value) keys with t ascending in 0 ... 1 and values in -1 ... 1.
    std::vector<engine::Vector2> waveform = {{0.0f, 0.0f},  {0.05f, 0.0f}, {0.1f, 1.0f},
                                             {0.2f, -1.0f}, {0.3f, 0.0f},  {1.0f, 0.0f}};
    float refractionStrength = 0.5f;
    engine::Color reflectionColor = engine::Color(0.04f, 0.04f, 0.04f, 1.0f);
    float reflectionStrength = 0.7f;
    float waveSpeed = 1.25f;
    /// Seconds between droplets falling on their own; 0 or less: none fall.
    float dropInterval = 0.5f;
    /// Resource name of the pass's shader.
    std::string shader = "shader/RippleEffect.frag";
    std::array<Droplet, 3> droplets{};
    std::shared_ptr<engine::RgbaImage> gradTexture;
    RippleMaterial material;
    float timer = 0.0f;
    int dropCount = 0;

private:
    void BakeGradient();

    engine::Handle<engine::ScreenEffect> mScreenEffect;
};
