#pragma once

#include "engine/math/Color.h"
#include "engine/render/UiDrawable.h"
#include "engine/ui/UIBehaviour.h"

#include <optional>

namespace engine {

class SceneObject;
struct UiTransform;

/// Base of the widgets that draw something (images, raw images, texts): a tint colour and whether the
/// widget catches taps. Only graphics are hit by the event system; controls receive the taps of the
/// graphics on and below their object. While active and enabled a graphic is listed in the render world
/// (subclasses that override OnEnable or OnDisable call these).
class Graphic : public UIBehaviour, public UiDrawable {
public:
    /// The UI families this type belongs to (see Component::FamilyBits).
    static constexpr uint32_t kGraphicFamily = 4u;
    uint32_t FamilyBits() const override { return kGraphicFamily; }

    const Color& GetColor() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    /// Sets only the alpha channel.
    void SetAlpha(float alpha) { mColor.a = alpha; }
    bool RaycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool value) { mRaycastTarget = value; }

    const Component& DrawnComponent() const override { return *this; }
    int DrawSortingOrder() const override;
    void BuildDraw(UiDrawList& list) const final;
    void OnEnable() override;
    void OnDisable() override;

    /// The sorting order of the canvas `object` is drawn in (the nearest one that overrides sorting, else
    /// the root canvas); nullopt when it is on no canvas or a disabled canvas hides it, as the event
    /// system sees it.
    static std::optional<int> CanvasSortingOrder(const SceneObject& object);
    /// Clips what is added next to the viewports of the scroll views whose content holds `object`;
    /// returns how many clips it pushed, for the caller to pop.
    static int PushScrollClips(const SceneObject& object, UiDrawList& list);
    /// The map from a rectangle's local space (relative to its pivot) to the screen.
    static UiTransform ScreenTransform(const RectTransform& rect);

protected:
    /// Appends the widget's shapes; `alpha` is the group alpha that multiplies its colours.
    virtual void AddGeometry(UiDrawList& list, const UiTransform& toScreen, float alpha) const = 0;

    Color mColor = Color::White();
    bool mRaycastTarget = true;
};

} // namespace engine
