/*
 * Shows rings spreading over the camera's picture by feeding a ScreenEffect on the same object.
 * Droplets sit in a fixed array used as a ring: Emit restarts the next slot, Update moves them all
 * on in time, and UpdateShaderParameters passes their positions and times to the effect with the
 * colour and strengths. The shape of the wave is baked in Start into a lookup image one pixel
 * high. The effect is visible only while IsRippling finds a live droplet.
 */
#include "game/ui/RippleEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ScreenEffect.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void Droplet::Reset(Vector2 pPosition) {
    position = pPosition;
    time = 0.0f;
}

// Scaling x by the aspect puts both axes in units of the screen height, so that rings come out
// round.
std::array<float, 4> Droplet::MakeShaderParameter(float aspect) const {
    return {position.x * aspect, position.y, time, 0.0f};
}

RippleEffect* RippleEffect::OnCamera(Engine& engine) {
    const auto& cameras = engine.Service<RenderWorld>().Cameras();
    return cameras.empty() ? nullptr : cameras.front()->Object().GetComponent<RippleEffect>();
}

void RippleEffect::Start() {
    mScreenEffect = Object().GetComponent<ScreenEffect>();
    if (!mScreenEffect) {
        mScreenEffect = Object().AddComponent<ScreenEffect>();
    }
    // Must precede the parameter update, which hands gradTexture to the effect.
    BakeGradient();
    UpdateShaderParameters();
}

void RippleEffect::Update() {
    const float delta = GetEngine().GetClock().DeltaTime();
    if (dropInterval > 0.0f) {
        timer += delta;
        Random& random = GetEngine().GetRandom();
        // A long frame can owe several drops: with an interval of 0.5 and a timer of 1.2, two are
        // emitted and 0.2 carries over. The check above keeps an interval of 0 from looping
        // forever.
        while (timer > dropInterval) {
            Emit(Vector2(random.Value(), random.Value()));
            timer -= dropInterval;
        }
    }
    for (Droplet& droplet : droplets) {
        droplet.Update(delta * waveSpeed);
    }
    UpdateShaderParameters();
}

void RippleEffect::Emit(Vector2 position) {
    // With all slots in use, the longest-running droplet is overwritten.
    droplets[static_cast<size_t>(dropCount) % droplets.size()].Reset(position);
    dropCount = (dropCount + 1) % static_cast<int>(droplets.size());
}

void RippleEffect::Play(float interval) {
    dropInterval = interval;
    timer = 0.0f;
    Random& random = GetEngine().GetRandom();
    // The first drop falls at once instead of after one interval; an interval of 0 gives just this
    // one.
    Emit(Vector2(random.Value(), random.Value()));
    UpdateShaderParameters();
}

bool RippleEffect::IsRippling() const {
    // A ring has gone when its waveform has run out (age 1) at the screen's farthest point.
    const float aspect = Canvas::kReferenceWidth / Canvas::kReferenceHeight;
    const float farthest = std::sqrt(aspect * aspect + 1.0f);
    for (const Droplet& droplet : droplets) {
        if (droplet.time < 1.0f + farthest) {
            return true;
        }
    }
    return false;
}

void RippleEffect::Stop() {
    dropInterval = 0.0f;
    timer = 0.0f;
    for (Droplet& droplet : droplets) {
        // The effect is hidden only if this time reaches the limit in IsRippling.
        droplet.time = Droplet::kCalmTime;
    }
    UpdateShaderParameters();
}

void RippleEffect::UpdateShaderParameters() {
    material.aspect = Canvas::kReferenceWidth / Canvas::kReferenceHeight;
    material.drops.clear();
    for (const Droplet& droplet : droplets) {
        material.drops.push_back(droplet.MakeShaderParameter(material.aspect));
    }
    material.reflectionColor = reflectionColor;
    material.refractionStrength = refractionStrength;
    material.reflectionStrength = reflectionStrength;
    if (ScreenEffect* effect = mScreenEffect.Get()) {
        effect->SetShader(shader);
        effect->SetPoints(material.drops);
        effect->SetFloat("uRefraction", refractionStrength);
        effect->SetFloat("uReflection", reflectionStrength);
        effect->SetColor("uReflectionColor", reflectionColor);
        effect->SetLookup(gradTexture);
        effect->SetVisible(IsRippling());
    }
}

// Keys must ascend in x; outside their range the end values hold. Between (0, 0) and (0.1, 1), t =
// 0.05 gives 0.5.
float RippleEffect::SampleWaveform(float t) const {
    if (waveform.empty()) {
        return 0.0f;
    }
    if (t <= waveform.front().x) {
        return waveform.front().y;
    }
    for (size_t i = 1; i < waveform.size(); ++i) {
        const Vector2& a = waveform[i - 1];
        const Vector2& b = waveform[i];
        if (t <= b.x) {
            const float span = b.x - a.x;
            return span > 0.0f ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
        }
    }
    return waveform.back().y;
}

void RippleEffect::BakeGradient() {
    auto image = std::make_shared<RgbaImage>();
    image->width = kGradientWidth;
    image->height = 1;
    image->pixels.resize(static_cast<size_t>(kGradientWidth) * 4);
    for (int i = 0; i < kGradientWidth; ++i) {
        const float value = SampleWaveform(static_cast<float>(i) / (kGradientWidth - 1));
        // Maps -1 to 1 onto 0 to 1, so a flat wave is stored as 128; alpha holds the wave's
        // strength without its sign.
        const float height = std::clamp(value * 0.5f + 0.5f, 0.0f, 1.0f);
        const auto level = static_cast<uint8_t>(std::lround(height * 255.0f));
        uint8_t* pixel = &image->pixels[static_cast<size_t>(i) * 4];
        pixel[0] = level;
        pixel[1] = level;
        pixel[2] = level;
        pixel[3] = static_cast<uint8_t>(std::lround(std::clamp(std::fabs(value), 0.0f, 1.0f) * 255.0f));
    }
    gradTexture = std::move(image);
}
