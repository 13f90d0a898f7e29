#include "game/ui/UIMaskLayer.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

using namespace engine;

namespace {

constexpr float kReferenceAspect = Canvas::kReferenceWidth / Canvas::kReferenceHeight;

} // namespace

void UIMaskLayer::Start() {
    // The picture is letterboxed into the reference frame, so the screen the canvas shows has its shape.
    RectTransform::Of(Object()).SetSizeDelta(MaskSize(kReferenceAspect));
}

Vector2 UIMaskLayer::MaskSize(float aspect) {
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
        return Canvas::kReferenceResolution;
    }
    if (aspect > kReferenceAspect) {
        return Vector2(std::floor(aspect * Canvas::kReferenceHeight), Canvas::kReferenceHeight);
    }
    if (aspect < kReferenceAspect) {
        return Vector2(Canvas::kReferenceWidth, std::floor(Canvas::kReferenceWidth / aspect));
    }
    return Canvas::kReferenceResolution;
}
