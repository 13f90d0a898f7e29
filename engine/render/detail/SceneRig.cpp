/*
 * Turns the rig keys of a skeleton data file into bones and rotation keys, then computes one quad
 * matrix per bone for a set of running animations. Parse resolves bone names to indices into
 * mBones once, so Pose works with indices alone. A parent has a lower index than its children,
 * which lets Pose build the hierarchy in one forward pass. Pose changes nothing in the rig: it
 * starts from the rest rotations at each call.
 */
#include "engine/render/detail/SceneRig.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentFields.h"
#include "engine/math/Mathf.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// The keyed rotation at fraction t of the animation, linear between evenly spread keys.
float Sample(const std::vector<float>& keys, float t) {
    // A lone key has no neighbour to blend with, and keys.size() - 2 below would wrap around.
    // Parse refuses empty lists, so there is at least one key here.
    if (keys.size() == 1) {
        return keys.front();
    }
    // With keys {0, 90, 0} and t = 0.75, at is 1.5 and i is 1, so the result lies halfway between
    // 90 and 0: 45 degrees.
    const float at = Mathf::Clamp01(t) * static_cast<float>(keys.size() - 1);
    // At t = 1, at is the index of the last key; the limit keeps i + 1 in range and the blend
    // fraction becomes 1.
    const size_t i = std::min(static_cast<size_t>(at), keys.size() - 2);
    return Mathf::LerpUnclamped(keys[i], keys[i + 1], at - static_cast<float>(i));
}

} // namespace

std::optional<SceneRig> SceneRig::Parse(const std::string& name, const std::string& text) {
    // With exceptions off, text that is not JSON gives a discarded value, which is no object, so
    // it ends as an empty rig and not as a failure.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    SceneRig rig;
    if (!doc.is_object()) {
        return rig;
    }
    const auto fail = [&](const std::string& why) {
        Log::Error("skeleton \"" + name + "\" has a malformed rig (" + why + "); it is not drawn");
        return std::nullopt;
    };
    std::map<std::string, int, std::less<>> indices;
    if (doc.contains("bones")) {
        if (!doc["bones"].is_array()) {
            return fail("\"bones\" is not a list");
        }
        for (const nlohmann::json& entry : doc["bones"]) {
            if (!entry.is_object()) {
                return fail("a bone is not an object");
            }
            std::vector<std::string> errors;
            const ComponentFields f(entry, errors);
            Bone bone;
            bone.name = f.String("name");
            const std::string parent = f.String("parent");
            bone.position = f.Vec2("position");
            bone.rotation = f.Float("rotation");
            bone.size = f.Vec2("size", bone.size);
            bone.color = f.Col("color", bone.color);
            bone.picture = f.String("picture");
            if (!errors.empty()) {
                return fail("bone \"" + bone.name + "\": " + errors.front());
            }
            if (bone.name.empty() || indices.count(bone.name) != 0) {
                return fail("bone names must be given and unique");
            }
            if (!parent.empty()) {
                // Only bones already read are in the map, so this refuses unknown parents, later
                // ones and the bone itself, which also rules out cycles.
                auto it = indices.find(parent);
                if (it == indices.end()) {
                    return fail("bone \"" + bone.name + "\" comes before its parent \"" + parent + "\"");
                }
                bone.parent = it->second;
            }
            // The index must be taken before the push, while size() is still the new bone's
            // position, and the name before the bone is moved from.
            indices.emplace(bone.name, static_cast<int>(rig.mBones.size()));
            rig.mBones.push_back(std::move(bone));
        }
    }
    if (doc.contains("motion")) {
        if (!doc["motion"].is_object()) {
            return fail("\"motion\" is not an object");
        }
        for (const auto& [animation, bones] : doc["motion"].items()) {
            if (!bones.is_object()) {
                return fail("motion of \"" + animation + "\" is not an object");
            }
            for (const auto& [bone, keys] : bones.items()) {
                auto it = indices.find(bone);
                if (it == indices.end() || !keys.is_array() || keys.empty() ||
                    !std::all_of(keys.begin(), keys.end(),
                                 [](const nlohmann::json& k) { return k.is_number(); })) {
                    return fail("motion of \"" + animation + "\" needs known bones with lists of degrees");
                }
                // The animation's entry appears with its first bone, so an animation with an empty
                // object leaves none and Pose skips it.
                rig.mMotion[animation][it->second] = keys.get<std::vector<float>>();
            }
        }
    }
    return rig;
}

std::vector<SceneMatrix> SceneRig::Pose(const std::vector<std::pair<std::string, float>>& tracks) const {
    std::vector<float> rotations;
    rotations.reserve(mBones.size());
    for (const Bone& bone : mBones) {
        rotations.push_back(bone.rotation);
    }
    for (const auto& [animation, fraction] : tracks) {
        auto it = mMotion.find(animation);
        if (it == mMotion.end()) {
            continue;
        }
        for (const auto& [bone, keys] : it->second) {
            // Keys are offsets from the rest rotation, and a later track replaces an earlier one.
            // With rest 10, a lower track at 20 and a higher one at 5, the result is 15, not 35.
            rotations[static_cast<size_t>(bone)] =
                mBones[static_cast<size_t>(bone)].rotation + Sample(keys, fraction);
        }
    }
    std::vector<SceneMatrix> joints;
    std::vector<SceneMatrix> quads;
    joints.reserve(mBones.size());
    quads.reserve(mBones.size());
    for (size_t i = 0; i < mBones.size(); ++i) {
        const Bone& bone = mBones[i];
        const SceneMatrix local =
            SceneMatrix::Pose({bone.position.x, bone.position.y, 0.0f},
                              Quaternion::AngleAxis(rotations[i], Vector3::Forward()), Vector3::One());
        // Joints leave the size out, because children build on them and would otherwise be scaled
        // by their parent's quad.
        joints.push_back(bone.parent < 0 ? local : joints[static_cast<size_t>(bone.parent)] * local);
        quads.push_back(joints.back() * SceneMatrix::Pose(Vector3::Zero(), Quaternion::Identity(),
                                                          {bone.size.x, bone.size.y, 1.0f}));
    }
    return quads;
}

} // namespace engine
