#pragma once

#include "engine/math/Color.h"
#include "engine/render/UiDrawable.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

/// Base of the widgets that draw something (images, raw images, texts): a tint colour and whether the
/// widget catches taps. Only graphics are hit by the event system; controls receive the taps of the
/// graphics on and below their object. While active and enabled a graphic is listed in the render world
/// (subclasses that override OnEnable or OnDisable call these).
class Graphic : public UIBehaviour, public UiDrawable {
public:
    const Color& GetColor() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    /// Sets only the alpha channel.
    void SetAlpha(float alpha) { mColor.a = alpha; }
    bool RaycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool value) { mRaycastTarget = value; }

    const Component& DrawnComponent() const override { return *this; }
    void OnEnable() override;
    void OnDisable() override;

protected:
    Color mColor = Color::White();
    bool mRaycastTarget = true;
};

} // namespace engine
