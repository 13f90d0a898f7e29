#pragma once

#include "engine/math/Color.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

/// Base of the widgets that draw something (images, raw images, texts): a tint colour and whether the
/// widget catches taps. Only graphics are hit by the event system; controls receive the taps of the
/// graphics on and below their object.
class Graphic : public UIBehaviour {
public:
    const Color& GetColor() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    /// Sets only the alpha channel.
    void SetAlpha(float alpha) { mColor.a = alpha; }
    bool RaycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool value) { mRaycastTarget = value; }

protected:
    Color mColor = Color::White();
    bool mRaycastTarget = true;
};

} // namespace engine
