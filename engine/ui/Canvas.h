#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

/// The root of a UI tree, drawn over the 3D view. A root canvas covers the screen at the reference
/// resolution: canvas units are reference pixels, origin at the bottom left, y up, whatever its object's
/// Transform says. A canvas below another one is laid out like any rectangle; with override sorting it
/// is drawn, and hit, in its own sorting order. Higher sorting orders are drawn later (on top).
class Canvas : public ComponentOf<Canvas> {
public:
    /// The UI families this type belongs to (see Component::FamilyBits).
    static constexpr uint32_t kCanvasFamily = 1u;
    uint32_t FamilyBits() const override { return kCanvasFamily; }

    static constexpr float kReferenceWidth = 720.0f;
    static constexpr float kReferenceHeight = 1280.0f;
    static constexpr Vector2 kReferenceResolution{kReferenceWidth, kReferenceHeight};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    int SortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }
    /// Whether a nested canvas sorts by its own order (a root canvas always does).
    bool OverrideSorting() const { return mOverrideSorting; }
    void SetOverrideSorting(bool value) { mOverrideSorting = value; }
    /// True when no canvas lies above this one.
    bool IsRootCanvas() const;

private:
    int mSortingOrder = 0;
    bool mOverrideSorting = false;
};

} // namespace engine
