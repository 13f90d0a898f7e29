/*
 * Turns the pose of the skeleton animation on the same object into tinted quads for the
 * interface's draw list. DrawnSkeleton picks the animation, or none while it is disabled.
 * AddGeometry then pairs pose and bones by index and adds the quads in bone order.
 */
#include "engine/ui/SkeletonGraphic.h"

#include "engine/core/Engine.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SkeletonRig.h"
#include "engine/render/Textures.h"
#include "engine/render/UiDrawList.h"

#include <memory>
#include <vector>

namespace engine {

const SkeletonAnimation* SkeletonGraphic::DrawnSkeleton() const {
    const SkeletonAnimation* skeleton = GetComponent<SkeletonAnimation>();
    return skeleton != nullptr && skeleton->Enabled() ? skeleton : nullptr;
}

void SkeletonGraphic::AddGeometry(UiDrawList& list, const UiTransform& toScreen, float alpha) const {
    const SkeletonAnimation* skeleton = DrawnSkeleton();
    if (skeleton == nullptr) {
        return;
    }
    const std::vector<SkeletonRig::Placement> pose = skeleton->Pose();
    // An empty pose returns here, before Data() is dereferenced below.
    if (pose.empty()) {
        return;
    }
    const std::vector<SkeletonRig::Bone>& bones = skeleton->Data()->rig.Bones();
    for (size_t i = 0; i < pose.size(); ++i) {
        const SkeletonRig::Bone& bone = bones[i];
        const SkeletonRig::Placement& placed = pose[i];
        const Color color{bone.color.r * mColor.r, bone.color.g * mColor.g, bone.color.b * mColor.b,
                          bone.color.a * mColor.a * alpha * placed.alpha};
        // Bone alpha 1, tint 0.5, inherited alpha 0.5 and placement alpha 0.5 multiply to 0.125;
        // at 0 the bone is skipped before its picture is loaded.
        if (color.a <= 0.0f) {
            continue;
        }
        // A missing picture draws as plain colour; the Textures cache has logged it once.
        std::shared_ptr<const RgbaImage> picture =
            bone.picture.empty() ? nullptr : GetEngine().Service<Textures>().Load(bone.picture);
        // Corners of a unit square centred on 0 go through the bone's placement first, then to the
        // screen.
        const auto corner = [&](float x, float y) { return toScreen.Apply(placed.Apply({x, y})); };
        list.AddQuad({corner(-0.5f, -0.5f), corner(-0.5f, 0.5f), corner(0.5f, 0.5f), corner(0.5f, -0.5f)},
                     {0.0f, 0.0f}, {1.0f, 1.0f}, color, std::move(picture));
    }
}

} // namespace engine
