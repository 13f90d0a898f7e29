/*
 * Adjusts a rectangle once at start-up, by growing, shifting or stretching it according to `type`,
 * when the display is full-screen.
 */
#include "framework/ui/IphoneXAdapter.h"

#include "framework/core/GameConfig.h"

#include <cmath>

namespace Corvane {

void IphoneXAdapter::Start() {
    engine::RectTransform& rt = engine::RectTransform::Of(Object());
    // Set before the full-screen check, so mRt is filled on ordinary displays too.
    mRt = &rt;
    if (!GameConfig::isFullScreen) {
        return;
    }
    const auto moveUp = [&rt, this] {
        rt.SetAnchoredPosition(rt.AnchoredPosition() + engine::Vector2{0.0f, pos});
    };
    switch (type) {
    case 1:
        rt.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, rt.Size().y + height);
        break;
    case 2:
        moveUp();
        break;
    case 3:
        if (pos != 0.0f) {
            moveUp();
        } else if (engine::RectTransform* target = targetTransform.Get(Object())) {
            // The distance between the two centres becomes the whole height, whichever lies
            // higher: centres at 900 and 300 give 600.
            const float distance = std::fabs(rt.WorldRect().Center().y - target->WorldRect().Center().y);
            rt.SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, distance);
        }
        break;
    default:
        break;
    }
}

} // namespace Corvane
