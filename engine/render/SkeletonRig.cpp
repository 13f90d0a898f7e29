/*
 * Turns the rig text of a skeleton data file into bones with keyed motion, then places those bones
 * for a set of running animations. Parse resolves the bone names used by parents and motion to
 * indices into the bone list, so Pose works on indices alone. A parent must stand before its
 * children in that list, because Pose places the bones in a single forward pass. A channel's key
 * list is either empty, meaning not keyed, or holds numbers that Sample blends.
 */
#include "engine/render/SkeletonRig.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentFields.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// The keyed value at fraction t of the animation, linear between evenly spread keys.
float Sample(const std::vector<float>& keys, float t) {
    // A single key has no neighbour to blend with, and the size() - 2 below would wrap around.
    if (keys.size() == 1) {
        return keys.front();
    }
    // With 3 keys, t = 0.75 gives 1.5: halfway between keys[1] and keys[2].
    const float at = Mathf::Clamp01(t) * static_cast<float>(keys.size() - 1);
    // At t = 1 the position is the last key itself; stepping back to the last pair keeps keys[i +
    // 1] in range and blends fully to it.
    const size_t i = std::min(static_cast<size_t>(at), keys.size() - 2);
    return Mathf::LerpUnclamped(keys[i], keys[i + 1], at - static_cast<float>(i));
}

/// A non-empty list of numbers, read into `keys`.
bool ReadKeys(const nlohmann::json& list, std::vector<float>& keys) {
    // The elements are checked first because converting a list that holds a string would throw.
    if (!list.is_array() || list.empty() ||
        !std::all_of(list.begin(), list.end(), [](const nlohmann::json& k) { return k.is_number(); })) {
        return false;
    }
    keys = list.get<std::vector<float>>();
    return true;
}

} // namespace

std::optional<SkeletonRig> SkeletonRig::Parse(const std::string& name, const std::string& text) {
    // Parsing without exceptions yields a discarded value for broken text. That is no object, so
    // it takes the empty-rig exit below without a log entry here.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    SkeletonRig rig;
    if (!doc.is_object()) {
        return rig;
    }
    // Every failure abandons the whole rig, so a half-read one never reaches the caller.
    const auto fail = [&](const std::string& why) {
        Log::Error("skeleton \"" + name + "\" has a malformed rig (" + why + "); it is not drawn");
        return std::nullopt;
    };
    // Filled while the bones are read, so during that loop a lookup finds only bones earlier in
    // the list.
    std::map<std::string, int, std::less<>> indices;
    // The key is tested first because indexing a const json object with a missing key is not
    // allowed.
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
            bone.scale = f.Float("scale", bone.scale);
            bone.size = f.Vec2("size", bone.size);
            bone.color = f.Col("color", bone.color);
            bone.picture = f.String("picture");
            if (!errors.empty()) {
                return fail("bone \"" + bone.name + "\": " + errors.front());
            }
            // Parents and motion refer to bones by name, so an empty or repeated name could not be
            // resolved to one bone.
            if (bone.name.empty() || indices.count(bone.name) != 0) {
                return fail("bone names must be given and unique");
            }
            // An unknown parent, a later one and the bone itself all fail this lookup. That rules
            // out cycles and keeps each parent index below its child's.
            if (!parent.empty()) {
                auto it = indices.find(parent);
                if (it == indices.end()) {
                    return fail("bone \"" + bone.name + "\" comes before its parent \"" + parent + "\"");
                }
                bone.parent = it->second;
            }
            // The list's size before the push is the index this bone gets; the name must be copied
            // here, before the bone is moved away.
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
                const std::string why = "motion of \"" + animation + "\" needs known bones with lists of " +
                                        "degrees or {\"rotation\", \"scale\", \"alpha\"} lists";
                auto it = indices.find(bone);
                if (it == indices.end()) {
                    return fail(why);
                }
                Motion motion;
                if (keys.is_object()) {
                    bool any = false;
                    for (const auto& [channel, list] : keys.items()) {
                        // An unknown channel name gives a null target and fails the rig, as a bad
                        // list does.
                        std::vector<float>* target = channel == "rotation" ? &motion.rotation
                                                     : channel == "scale"  ? &motion.scale
                                                     : channel == "alpha"  ? &motion.alpha
                                                                           : nullptr;
                        if (target == nullptr || !ReadKeys(list, *target)) {
                            return fail(why);
                        }
                        any = true;
                    }
                    // An empty object passes the loop without an error, so it is refused here.
                    if (!any) {
                        return fail(why);
                    }
                } else if (!ReadKeys(keys, motion.rotation)) {
                    return fail(why);
                }
                rig.mMotion[animation][it->second] = std::move(motion);
            }
        }
    }
    return rig;
}

// Works in three steps: every channel starts at rest, the tracks overwrite the channels they key,
// then the bones are chained from parent to child. The result has one placement per bone, in the
// order of Bones().
std::vector<SkeletonRig::Placement>
SkeletonRig::Pose(const std::vector<std::pair<std::string, float>>& tracks) const {
    struct Channels {
        float rotation;
        float scale;
        float alpha;
    };
    std::vector<Channels> channels;
    channels.reserve(mBones.size());
    for (const Bone& bone : mBones) {
        channels.push_back({bone.rotation, bone.scale, 1.0f});
    }
    // Later tracks overwrite earlier ones channel by channel: if the higher track keys only scale,
    // the rotation set by a lower one stays.
    for (const auto& [animation, fraction] : tracks) {
        auto it = mMotion.find(animation);
        if (it == mMotion.end()) {
            continue;
        }
        for (const auto& [index, motion] : it->second) {
            const Bone& bone = mBones[static_cast<size_t>(index)];
            Channels& c = channels[static_cast<size_t>(index)];
            if (!motion.rotation.empty()) {
                // Added to the rest rotation, not to a lower track's result: rest 30 with a key of
                // 15 gives 45 whatever ran below.
                c.rotation = bone.rotation + Sample(motion.rotation, fraction);
            }
            if (!motion.scale.empty()) {
                c.scale = Sample(motion.scale, fraction);
            }
            if (!motion.alpha.empty()) {
                // Only alpha is held to [0, 1]; rotation and scale keys are used as given.
                c.alpha = Mathf::Clamp01(Sample(motion.alpha, fraction));
            }
        }
    }
    // Joints carry position, rotation, scale and alpha down to the children; the quads add each size.
    std::vector<Placement> joints;
    // Kept apart from the joints because a bone's size must stretch only its own quad, not its
    // children.
    std::vector<Placement> quads;
    joints.reserve(mBones.size());
    quads.reserve(mBones.size());
    for (size_t i = 0; i < mBones.size(); ++i) {
        const Bone& bone = mBones[i];
        const Channels& c = channels[i];
        const Quaternion turn = Quaternion::AngleAxis(c.rotation, Vector3::Forward());
        const Vector3 x = turn * Vector3::Right();
        const Vector3 y = turn * Vector3::Up();
        Placement local{bone.position, Vector2(x.x, x.y) * c.scale, Vector2(y.x, y.y) * c.scale, c.alpha};
        // The parent's joint is already final, since its index is lower. The origin is mapped as a
        // point, the axes as directions without the parent's origin. With a parent at (1, 0)
        // turned 90 degrees at scale 2, its axisX is (0, 2), so a child at (1, 0) lands on (1, 2).
        if (bone.parent >= 0) {
            const Placement& parent = joints[static_cast<size_t>(bone.parent)];
            local = {parent.Apply(local.origin), parent.axisX * local.axisX.x + parent.axisY * local.axisX.y,
                     parent.axisX * local.axisY.x + parent.axisY * local.axisY.y, parent.alpha * local.alpha};
        }
        joints.push_back(local);
        quads.push_back({local.origin, local.axisX * bone.size.x, local.axisY * bone.size.y, local.alpha});
    }
    return quads;
}

} // namespace engine
