#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// How a skeleton is drawn: a rig of flat bones in the skeleton object's xy plane, read from the optional
/// "bones" and "motion" keys of its skeleton data file (the animation player reads only "animations"):
///   "bones": [{"name": "arm", "parent": "body", "position": [x, y], "rotation": degrees, "size": [w, h],
///              "scale": s, "color": [r, g, b, a], "picture": "resource/path"}, ...]   parents before
///              children
///   "motion": {"animation": {"arm": [degrees, ...]}}   rotation keys spread evenly over the animation
///   "motion": {"animation": {"arm": {"rotation": [degrees, ...], "scale": [...], "alpha": [...]}}}
/// Rotation keys turn a bone from its rest rotation; scale and alpha keys replace its rest scale and alpha
/// (1), so a bone at rest scale 0 shows only while an animation of it plays. Each bone is a quad of its
/// size centred on its origin, placed by its parent's pose, its offset, its rotation about the object's
/// forward axis and its scale (which carries over to its children, as does its alpha). The 3D pass draws the
/// units as world units at the object's transform; an interface graphic draws them as reference pixels at its
/// rectangle's pivot.
class SkeletonRig {
public:
    struct Bone {
        std::string name;
        int parent = -1;
        Vector2 position;
        float rotation = 0.0f;
        float scale = 1.0f;
        Vector2 size{0.1f, 0.1f};
        Color color = Color::White();
        std::string picture;
    };

    /// Where a bone's quad lies in the object's plane: the unit square centred on the origin maps to
    /// origin + axisX * x + axisY * y (the bone's size included), with the alpha that multiplies its colour.
    struct Placement {
        Vector2 origin;
        Vector2 axisX{1.0f, 0.0f};
        Vector2 axisY{0.0f, 1.0f};
        float alpha = 1.0f;

        /// The object-plane point of a point of the bone's unit square.
        Vector2 Apply(Vector2 local) const { return origin + axisX * local.x + axisY * local.y; }
    };

    /// The rig of a skeleton data file's text; nullopt (logged) for malformed rig keys, an empty rig for a
    /// file without them.
    static std::optional<SkeletonRig> Parse(const std::string& name, const std::string& text);

    const std::vector<Bone>& Bones() const { return mBones; }
    /// Each bone's placement for the animations running from the lowest track up, each with the fraction
    /// [0, 1] of its length played; a higher track's motion of a bone's channel wins.
    std::vector<Placement> Pose(const std::vector<std::pair<std::string, float>>& tracks) const;

private:
    /// Keys of one bone in one animation; an empty list leaves that channel at rest.
    struct Motion {
        std::vector<float> rotation;
        std::vector<float> scale;
        std::vector<float> alpha;
    };

    std::vector<Bone> mBones;
    /// Motion by animation, then by bone index.
    std::map<std::string, std::map<int, Motion>, std::less<>> mMotion;
};

} // namespace engine
