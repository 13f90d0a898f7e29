#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/detail/SceneMatrix.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// How the 3D pass draws a skeleton: a rig of flat bones in the skeleton object's xy plane, read from the
/// optional "bones" and "motion" keys of its skeleton data file (which the animation player ignores):
///   "bones": [{"name": "arm", "parent": "body", "position": [x, y], "rotation": degrees, "size": [w, h],
///              "color": [r, g, b, a], "picture": "resource/path"}, ...]   parents before children
///   "motion": {"animation": {"arm": [degrees, ...]}}   rotation keys spread evenly over the animation
/// Each bone is a quad of its size centred on its origin, placed by its parent's pose, its offset and its
/// rotation about the object's forward axis.
class SceneRig {
public:
    struct Bone {
        std::string name;
        int parent = -1;
        Vector2 position;
        float rotation = 0.0f;
        Vector2 size{0.1f, 0.1f};
        Color color = Color::White();
        std::string picture;
    };

    /// The rig of a skeleton data file's text; nullopt (logged) for malformed rig keys, an empty rig for a
    /// file without them.
    static std::optional<SceneRig> Parse(const std::string& name, const std::string& text);

    const std::vector<Bone>& Bones() const { return mBones; }
    /// Each bone's matrix in the object's space (its quad's size included) for the animations running
    /// from the lowest track up, each with the fraction [0, 1] of its length played; a higher track's
    /// motion of a bone wins.
    std::vector<SceneMatrix> Pose(const std::vector<std::pair<std::string, float>>& tracks) const;

private:
    std::vector<Bone> mBones;
    /// Rotation keys by animation, then by bone index.
    std::map<std::string, std::map<int, std::vector<float>>, std::less<>> mMotion;
};

} // namespace engine
