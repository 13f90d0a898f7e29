#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonAnimation;

/// Draws the SkeletonAnimation of its object on the interface: the rig's bones (see SkeletonRig) in the
/// rectangle's local space, one unit a reference pixel, with the rig's origin at the pivot, in canvas
/// order and clipped by scroll views and masks like the other graphics. The colour tints every bone. The
/// 3D pass leaves a skeleton drawn this way out. Taps are caught by its rectangle, as for any graphic.
class SkeletonGraphic : public ComponentOf<SkeletonGraphic, Graphic> {
public:
    /// Its object's skeleton animation while that is enabled, else null.
    const SkeletonAnimation* DrawnSkeleton() const override;

protected:
    void AddGeometry(UiDrawList& list, const UiTransform& toScreen, float alpha) const override;
};

} // namespace engine
